// MT19937 after the reference mt19937ar with the improved initialisation.
#include "framework/random/MersenneTwister.h"

#include <vector>

namespace {
constexpr int M = 397;
constexpr std::uint32_t MATRIX_A = 0x9908b0dfU;
constexpr std::uint32_t UPPER_MASK = 0x80000000U;
constexpr std::uint32_t LOWER_MASK = 0x7fffffffU;

// Joins the top bit of one state word to the low 31 bits of the next, shifts right, and mixes in
// MATRIX_A when the bit shifted out was 1. With upper 0x80000000 and lower 1, y is 0x80000001 and
// the result is far ^ 0x40000000 ^ 0x9908b0df.
std::uint32_t twist(std::uint32_t upper, std::uint32_t lower, std::uint32_t far)
{
    const std::uint32_t y = (upper & UPPER_MASK) | (lower & LOWER_MASK);
    return far ^ (y >> 1) ^ ((y & 1U) != 0 ? MATRIX_A : 0U);
}
} // namespace

void MersenneTwister::initGenrand(std::uint32_t seed)
{
    state[0] = seed;
    for (int i = 1; i < N; ++i) {
        state[i] = 1812433253U * (state[i - 1] ^ (state[i - 1] >> 30)) + static_cast<std::uint32_t>(i);
    }
    // Marks all words as used, so the next draw regenerates the state first.
    index = N;
}

void MersenneTwister::initByArray(const std::uint32_t* key, int count)
{
    // The reference routine needs at least one key word.
    static constexpr std::uint32_t ZERO_KEY[1] = {0};
    if (key == nullptr || count <= 0) {
        key = ZERO_KEY;
        count = 1;
    }
    initGenrand(19650218U);
    int i = 1;
    int j = 0;
    // Takes the larger of the two lengths so that every key word is used and every state word is
    // changed; a shorter key is repeated.
    for (int k = N > count ? N : count; k > 0; --k) {
        state[i] = (state[i] ^ ((state[i - 1] ^ (state[i - 1] >> 30)) * 1664525U)) + key[j]
            + static_cast<std::uint32_t>(j);
        ++i;
        ++j;
        if (i >= N) {
            // Each step reads the word before its own, so on wrapping, word 0 must carry the last
            // word's new value.
            state[0] = state[N - 1];
            i = 1;
        }
        if (j >= count) {
            j = 0;
        }
    }
    // Continues at the i where the first pass stopped; i is deliberately not reset.
    for (int k = N - 1; k > 0; --k) {
        state[i] = (state[i] ^ ((state[i - 1] ^ (state[i - 1] >> 30)) * 1566083941U)) - static_cast<std::uint32_t>(i);
        ++i;
        if (i >= N) {
            state[0] = state[N - 1];
            i = 1;
        }
    }
    // The set top bit guarantees a state that is not all zero, from which the generator would
    // yield nothing but zeros.
    state[0] = 0x80000000U;
}

void MersenneTwister::seedFromString(std::string_view key)
{
    // The key's bytes and its terminating zero; whole words only.
    const std::size_t bytes = key.size() + 1;
    // "abc" with its zero makes 4 bytes and the word 0x00636261; "abcdefg" makes 8 bytes and two
    // words. An empty key has 1 byte, which rounds down to 0 and is raised to one word.
    const std::size_t count = bytes / 4 > 0 ? bytes / 4 : 1;
    std::vector<std::uint32_t> words(count, 0);
    for (std::size_t b = 0; b < count * 4 && b < bytes; ++b) {
        // The unsigned cast keeps bytes from 0x80 up from being sign-extended into the word's
        // higher bytes.
        const std::uint32_t byte = b < key.size() ? static_cast<unsigned char>(key[b]) : 0U;
        words[b / 4] |= byte << (8 * (b % 4));
    }
    initByArray(words.data(), static_cast<int>(words.size()));
}

void MersenneTwister::regenerate()
{
    int kk = 0;
    for (; kk < N - M; ++kk) {
        state[kk] = twist(state[kk], state[kk + 1], state[kk + M]);
    }
    for (; kk < N - 1; ++kk) {
        // M - N is -227, so this reads words already renewed by this pass; the ascending order of
        // the loops matters.
        state[kk] = twist(state[kk], state[kk + 1], state[kk + (M - N)]);
    }
    state[N - 1] = twist(state[N - 1], state[0], state[M - 1]);
    index = 0;
}

std::uint32_t MersenneTwister::genrandInt32()
{
    if (index >= N) {
        // N + 1 means never seeded, while N means seeded or used up.
        if (index == N + 1) {
            initGenrand(5489U);
        }
        regenerate();
    }
    std::uint32_t y = state[index++];
    y ^= y >> 11;
    y ^= (y << 7) & 0x9d2c5680U;
    y ^= (y << 15) & 0xefc60000U;
    y ^= y >> 18;
    return y;
}

std::int32_t MersenneTwister::genrandInt31()
{
    return static_cast<std::int32_t>(genrandInt32() >> 1);
}

double MersenneTwister::genrandReal1()
{
    return toReal1(genrandInt32());
}

double MersenneTwister::genrandReal2()
{
    return genrandInt32() * (1.0 / 4294967296.0);
}

double MersenneTwister::genrandReal3()
{
    // The half step keeps both ends out: word 0 gives 0.5 / 2^32, not 0.
    return (static_cast<double>(genrandInt32()) + 0.5) * (1.0 / 4294967296.0);
}

double MersenneTwister::genrandRes53()
{
    // 27 bits from the first draw and 26 from the second form a * 2^26 + b, a 53-bit integer,
    // which is then divided by 2^53.
    const std::uint32_t a = genrandInt32() >> 5;
    const std::uint32_t b = genrandInt32() >> 6;
    return (a * 67108864.0 + b) * (1.0 / 9007199254740992.0);
}
