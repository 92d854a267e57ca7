// MT19937 against the reference's published outputs and an independent
// implementation (the standard library's mt19937 for single-word seeds).
#include "framework/random/MersenneTwister.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace {

// Compares the generator's raw words, its conversions to reals and its string seeding with fixed
// published values and with std::mt19937. Where two ways of seeding should agree, two generators
// are drawn in step and their outputs compared one by one. A generator that was not seeded must
// behave as if seeded with 5489, which these five words pin down. The sequence depends on how many
// words were drawn before, so the order of calls on one object matters.
TEST(MersenneTwister, UnseededStartsFrom5489)
{
    MersenneTwister mt;
    const std::uint32_t first[] = {3499211612U, 581869302U, 3890346734U, 3586334585U, 545404204U};
    for (const std::uint32_t expected : first) {
        EXPECT_EQ(mt.genrandInt32(), expected);
    }
}

// The state holds 624 words, so 10000 draws run through sixteen full blocks and into a
// seventeenth, which covers regeneration as well as seeding.
TEST(MersenneTwister, MatchesTheStandardEngineOverManyRegenerations)
{
    struct Case {
        bool explicitSeed;
        std::uint32_t seed;
    };
    // The first case leaves the generator unseeded while the reference gets 5489; the others cover
    // zero and the largest seed.
    const Case cases[] = {{false, 5489U}, {true, 5489U}, {true, 0U}, {true, 1U}, {true, 0xFFFFFFFFU}};
    for (const Case& c : cases) {
        MersenneTwister mt;
        if (c.explicitSeed) {
            mt.initGenrand(c.seed);
        }
        std::mt19937 reference(c.seed);
        int differences = 0;
        for (int i = 0; i < 10000; ++i) {
            // Mismatches are counted, so a wrong seed gives one failure line instead of thousands.
            differences += mt.genrandInt32() != reference() ? 1 : 0;
        }
        EXPECT_EQ(differences, 0) << c.seed;
    }
    // The standard's own check value: the 10000th output for the default seed.
    MersenneTwister mt;
    std::uint32_t last = 0;
    for (int i = 0; i < 10000; ++i) {
        last = mt.genrandInt32();
    }
    EXPECT_EQ(last, 4123659995U);
}

TEST(MersenneTwister, InitByArrayGivesThePublishedOutputs)
{
    const std::uint32_t key[] = {0x123, 0x234, 0x345, 0x456};
    MersenneTwister mt;
    mt.initByArray(key, 4);
    const std::uint32_t expected[] = {1067595299U, 955945823U, 477289528U, 4107218783U, 4228976476U,
                                      3344332714U, 3355579695U, 227628506U, 810200273U, 2591290167U};
    for (const std::uint32_t value : expected) {
        EXPECT_EQ(mt.genrandInt32(), value);
    }
    std::uint32_t value = 0;
    // Ten words were drawn above, so counting from 10 makes the last one number 1000.
    for (int i = 10; i < 1000; ++i) {
        value = mt.genrandInt32();
    }
    EXPECT_EQ(value, 3460025646U); // the 1000th
}

TEST(MersenneTwister, Res53TakesTwoWordsInOrder)
{
    const std::uint32_t key[] = {0x123, 0x234, 0x345, 0x456};
    MersenneTwister mt;
    mt.initByArray(key, 4);
    // The first word supplies the high bits: 1067595299 / 2^32 is about 0.24857, which is this
    // value. Taken in the other order, the second word would give about 0.2226.
    EXPECT_EQ(mt.genrandRes53(), 0x1.fd11b138fa934p-3);
    EXPECT_EQ(mt.genrandRes53(), 0x1.c72dc3e99e5e8p-4);
    EXPECT_EQ(mt.genrandRes53(), 0x1.f8221eb1d59dep-1);
}

TEST(MersenneTwister, ConversionsOfOneWord)
{
    EXPECT_EQ(MersenneTwister::toReal1(0U), 0.0);
    // The divisor is 2^32 - 1, so the largest word reaches exactly 1.
    EXPECT_EQ(MersenneTwister::toReal1(0xFFFFFFFFU), 1.0);

    // Five unseeded generators start alike and use one word per call, so they stay in step and w
    // is the word behind each conversion.
    MersenneTwister words;
    MersenneTwister a;
    MersenneTwister b;
    MersenneTwister c;
    MersenneTwister d;
    for (int i = 0; i < 1000; ++i) {
        const std::uint32_t w = words.genrandInt32();
        ASSERT_EQ(a.genrandReal1(), w * (1.0 / 4294967295.0));
        // Dividing by 2^32 keeps the largest word just below 1; the half added in the next line
        // also keeps zero out.
        ASSERT_EQ(b.genrandReal2(), w * (1.0 / 4294967296.0));
        ASSERT_EQ(c.genrandReal3(), (w + 0.5) * (1.0 / 4294967296.0));
        ASSERT_EQ(d.genrandInt31(), static_cast<std::int32_t>(w >> 1));
    }
}

TEST(MersenneTwister, SeedFromStringFormsLittleEndianWholeWords)
{
    struct Case {
        std::string key;
        std::vector<std::uint32_t> words;
    };
    // The key's bytes plus one terminating zero are cut into groups of four, and an incomplete
    // last group is dropped unless it is the only one. "abcdefg" has 8 bytes with its zero and
    // gives two words; "abcde" has 6 and gives one.
    const Case cases[] = {
        {"abc", {0x00636261U}},                  // the terminating zero is the top byte
        {"abcd", {0x64636261U}},                 // the terminating zero is dropped
        {"abcde", {0x64636261U}},                // the same single word
        {"abcdefg", {0x64636261U, 0x00676665U}},
        {"abcdefgh", {0x64636261U, 0x68676665U}},
        {"ab", {0x00006261U}},                   // too short for a whole word: zero-padded
        {"", {0x00000000U}},
    };
    for (const Case& c : cases) {
        MersenneTwister fromString;
        fromString.seedFromString(c.key);
        MersenneTwister fromArray;
        fromArray.initByArray(c.words.data(), static_cast<int>(c.words.size()));
        int differences = 0;
        // 700 draws go past the first block of 624.
        for (int i = 0; i < 700; ++i) {
            differences += fromString.genrandInt32() != fromArray.genrandInt32() ? 1 : 0;
        }
        EXPECT_EQ(differences, 0) << c.key;
    }
}

TEST(MersenneTwister, SeedFromStringOutputsOfAnIndependentImplementation)
{
    // Array-seeded outputs of the one-word keys 0x00636261 and 0.
    MersenneTwister abc;
    // Fixed numbers catch an error that string and array seeding share, which comparing the two
    // would miss.
    abc.seedFromString("abc");
    EXPECT_EQ(abc.genrandInt32(), 2395995855U);
    EXPECT_EQ(abc.genrandInt32(), 839068221U);
    MersenneTwister empty;
    empty.seedFromString("");
    EXPECT_EQ(empty.genrandInt32(), 3626764237U);
    EXPECT_EQ(empty.genrandInt32(), 1654615998U);
}

TEST(MersenneTwister, EmptyArrayActsAsTheZeroWord)
{
    const std::uint32_t zero[] = {0};
    MersenneTwister a;
    // With length 0 the pointer may be null.
    a.initByArray(nullptr, 0);
    MersenneTwister b;
    b.initByArray(zero, 1);
    EXPECT_EQ(a.genrandInt32(), b.genrandInt32());
}

TEST(MersenneTwister, ReseedingRestartsTheSequence)
{
    MersenneTwister mt;
    mt.seedFromString("key");
    const std::uint32_t first = mt.genrandInt32();
    mt.genrandInt32();
    // Two words were drawn since the first seeding, so the position must be reset along with the
    // state.
    mt.seedFromString("key");
    EXPECT_EQ(mt.genrandInt32(), first);
    // Seeding by number must leave nothing of the string key: the result is the unseeded
    // generator's first word.
    mt.initGenrand(5489U);
    EXPECT_EQ(mt.genrandInt32(), 3499211612U);
}

} // namespace
