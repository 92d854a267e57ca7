// Resource packs: the format byte for byte, checksum, keystream, keys, and
// the bounds rule on damaged packs.
#include "framework/pack/ArchiveReader.h"
#include "framework/pack/ArchiveWriter.h"
#include "framework/random/MersenneTwister.h"

#include "support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

// Writes the value with its lowest byte first: 0x01020304 is stored as 04 03 02 01. The image must
// already hold four bytes from that position on, since nothing is appended.
void putWord(std::string& image, std::size_t at, std::uint32_t value)
{
    for (int b = 0; b < 4; ++b) {
        image[at + static_cast<std::size_t>(b)] = static_cast<char>(value >> (8 * b));
    }
}

std::uint32_t wordAt(const std::string& image, std::size_t at)
{
    std::uint32_t value = 0;
    for (int b = 0; b < 4; ++b) {
        // The cast to unsigned char comes first because char may be signed. A byte of 0xFF would
        // otherwise widen to 0xFFFFFFFF and fill the higher bytes of the word as well.
        value |= static_cast<std::uint32_t>(static_cast<unsigned char>(image[at + static_cast<std::size_t>(b)])) << (8 * b);
    }
    return value;
}

// The keystream over whole words, computed here on its own.
std::string scramble(std::string image, const std::string& key)
{
    MersenneTwister mt;
    mt.seedFromString(key);
    // Stops before a last group of one to three bytes, which stays as it is. The checksum word at
    // 0 is covered too. As this is an XOR, applying it twice with one key gives the plain image
    // back.
    for (std::size_t p = 0; p + 4 <= image.size(); p += 4) {
        putWord(image, p, wordAt(image, p) ^ mt.genrandInt32());
    }
    return image;
}

// A plain image with its checksum stored.
std::string withChecksum(std::string image)
{
    std::uint32_t sum = 0;
    // The sum starts after the checksum's own word, wraps at 32 bits and leaves out a trailing
    // partial word. It is taken over plain words, so withChecksum has to run before scramble.
    for (std::size_t p = 4; p + 4 <= image.size(); p += 4) {
        sum += wordAt(image, p);
    }
    putWord(image, 0, sum);
    return image;
}

// Returns four bytes, zeros included, so that packs can be put together by adding strings. The
// length is explicit, so a zero byte does not end the word early.
std::string word(std::uint32_t value)
{
    std::string w(4, '\0');
    putWord(w, 0, value);
    return w;
}

std::string entryData(const ArchiveEntry* e)
{
    // The size sets the end, so zero bytes inside the content survive and the 0 byte stored after
    // each block is left out. The entry must not be null.
    return std::string(reinterpret_cast<const char*>(e->data), e->size);
}

class ArchiveTest : public ::testing::Test {
protected:
    test::ScratchFolder dir;
};

TEST_F(ArchiveTest, WriterWithoutEntriesSavesNothing)
{
    ArchiveWriter writer;
    EXPECT_FALSE(writer.save(dir.file("p.pak")));
    EXPECT_FALSE(std::filesystem::exists(dir.file("p.pak")));
    // A file that cannot be read adds no entry, so the writer is still empty and the second save
    // fails like the first.
    writer.addFile(dir.file("missing.png"));
    EXPECT_TRUE(writer.getEntries().empty());
    EXPECT_FALSE(writer.save(dir.file("p.pak")));
}

TEST_F(ArchiveTest, SavedPackIsTheFormatByteForByte)
{
    dir.write("ab", "XYZ");
    dir.write("c", "");
    const std::string nameA = dir.file("ab");
    const std::string nameC = dir.file("c");
    ArchiveWriter writer;
    writer.setKey("secret");
    writer.addFile(nameA);
    writer.addFile(nameC);
    ASSERT_TRUE(writer.save(dir.file("p.pak")));

    // The first 8 bytes hold the checksum and the entry count. Each record is the name, its 0
    // byte, a 4-byte size and a 4-byte offset, which makes the name length plus 9.
    const std::uint32_t header = static_cast<std::uint32_t>(8 + (nameA.size() + 9) + (nameC.size() + 9));
    std::string plain = std::string(4, '\0') + word(2);
    plain += nameA + '\0' + word(3) + word(header);
    // The second block starts 4 bytes after the first, because XYZ is followed by a 0 byte. An
    // empty file still gets its own 0 byte, hence the second one at the end of the image.
    plain += nameC + '\0' + word(0) + word(header + 4);
    plain += std::string("XYZ") + '\0' + '\0';
    const std::string expected = scramble(withChecksum(plain), "secret");
    EXPECT_EQ(dir.read("p.pak"), expected);
    EXPECT_EQ(writer.getEntries()[0].offset, header);
    EXPECT_EQ(writer.getEntries()[1].offset, header + 4);

    // Saving again writes the same bytes: the keystream restarts each time.
    ASSERT_TRUE(writer.save(dir.file("q.pak")));
    EXPECT_EQ(dir.read("q.pak"), expected);
}

TEST_F(ArchiveTest, RoundTripWithEntriesByName)
{
    dir.write("a.x", "mesh bytes");
    // The length is given because the content holds a zero byte; without it the string would end
    // after PNG and the test would miss that case.
    dir.write("b.png", std::string("\x89PNG\0\x01", 6));
    dir.write("empty.wav", "");
    ArchiveWriter writer;
    writer.setKey("key!");
    for (const char* name : {"a.x", "b.png", "empty.wav"}) {
        writer.addFile(dir.file(name));
    }
    writer.addFile(dir.file("a.x")); // a second entry of one name
    ASSERT_TRUE(writer.save(dir.file("p.pak")));

    ArchiveReader reader;
    reader.setKey("key!");
    ASSERT_TRUE(reader.load(dir.file("p.pak")));
    // The repeated name is stored as a fourth entry, not merged. find returns the one added first.
    ASSERT_EQ(reader.getEntries().size(), 4u);
    const ArchiveEntry* a = reader.find(dir.file("a.x"));
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(entryData(a), "mesh bytes");
    EXPECT_EQ(a, &reader.getEntries()[0]); // the first added
    EXPECT_EQ(entryData(reader.find(dir.file("b.png"))), std::string("\x89PNG\0\x01", 6));
    const ArchiveEntry* empty = reader.find(dir.file("empty.wav"));
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->size, 0u);
    // Names match exactly as they were passed to addFile: another letter case or the bare file
    // name without its folder finds nothing.
    EXPECT_EQ(reader.find(dir.file("A.X")), nullptr);
    EXPECT_EQ(reader.find("a.x"), nullptr);
}

TEST_F(ArchiveTest, TrailingPartialWordIsPlainAndUnchecked)
{
    // A content length that leaves the pack two bytes past a whole word.
    const std::size_t nameLength = dir.file("f").size();
    // The pack takes name + 18 + content bytes: 8 for the start, 9 for the record and 1 after the
    // block. The remainder is then always 2. With a name of 20, 38 % 4 is 2, (34 - 2) % 4 is 0,
    // the content is 4 long and the pack 42. Adding 4 * 8 keeps the subtraction from going below
    // zero.
    const std::size_t contentLength = 4 + (2 + 4 * 8 - (nameLength + 18) % 4) % 4;
    const std::string content(contentLength, '5');
    dir.write("f", content);
    ArchiveWriter writer;
    writer.addFile(dir.file("f"));
    ASSERT_TRUE(writer.save(dir.file("p.pak")));
    std::string pack = dir.read("p.pak");
    ASSERT_EQ(pack.size() % 4, 2u);
    // The last two bytes are the content's last byte and the block's 0 byte, stored plainly.
    EXPECT_EQ(pack[pack.size() - 2], '5');
    EXPECT_EQ(pack.back(), '\0');
    // Changes the very last byte, which lies outside the whole words. Neither the checksum nor the
    // load looks at it, and the content ends before it.
    pack[pack.size() - 1] = '!';
    dir.write("p.pak", pack);
    ArchiveReader reader;
    ASSERT_TRUE(reader.load(dir.file("p.pak")));
    EXPECT_EQ(entryData(reader.find(dir.file("f"))), content);
}

TEST_F(ArchiveTest, AnyFlippedBitInTheWholeWordsFailsTheLoad)
{
    dir.write("f", "abcdefg");
    ArchiveWriter writer;
    writer.setKey("k");
    writer.addFile(dir.file("f"));
    ASSERT_TRUE(writer.save(dir.file("p.pak")));
    const std::string pack = dir.read("p.pak");
    // Counts only the bits in whole words, 32 for each; a trailing partial word is not covered by
    // the checksum.
    const std::size_t wholeBits = pack.size() / 4 * 32;
    int loaded = 0;
    ArchiveReader reader;
    reader.setKey("k");
    for (std::size_t bit = 0; bit < wholeBits; ++bit) {
        std::string damaged = pack;
        // The keystream is an XOR, so a flipped bit stays a flip of the same bit in the plain
        // word. In a data word, bit k changes the sum by 2 to the power k, which cannot vanish
        // within 32 bits. In the first word it changes the stored checksum itself.
        damaged[bit / 8] = static_cast<char>(damaged[bit / 8] ^ (1 << (bit % 8)));
        dir.write("d.pak", damaged);
        loaded += reader.load(dir.file("d.pak")) ? 1 : 0;
        EXPECT_EQ(reader.find(dir.file("f")), nullptr);
    }
    EXPECT_EQ(loaded, 0);
}

TEST_F(ArchiveTest, KeysMustFormTheSameSeedWords)
{
    dir.write("f", "data");
    struct Case {
        std::string writerKey;
        std::string readerKey;
        bool loads;
    };
    // Only whole groups of four characters form seed words, so the fifth letter of "abcde" has no
    // effect, while a change within the first four does. A key of three letters is not the same as
    // that key with a fourth added.
    const Case cases[] = {
        {"abcd", "abcd", true},
        {"abcd", "abcde", true},   // one seed word either way
        {"abcd", "abce", false},
        {"abc", "abcd", false},
        {"", "", true},            // keys too short for a word seed from the padded bytes
        {"ab", "ab", true},
        {"", "ab", false},
        {"a", "b", false},
    };
    for (const Case& c : cases) {
        ArchiveWriter writer;
        writer.setKey(c.writerKey);
        writer.addFile(dir.file("f"));
        ASSERT_TRUE(writer.save(dir.file("p.pak")));
        ArchiveReader reader;
        reader.setKey(c.readerKey);
        EXPECT_EQ(reader.load(dir.file("p.pak")), c.loads) << c.writerKey << " / " << c.readerKey;
    }
}

TEST_F(ArchiveTest, FailedLoadEmptiesUnopenableFileKeeps)
{
    dir.write("f", "data");
    ArchiveWriter writer;
    writer.addFile(dir.file("f"));
    ASSERT_TRUE(writer.save(dir.file("p.pak")));
    ArchiveReader reader;
    ASSERT_TRUE(reader.load(dir.file("p.pak")));

    // A file that cannot be opened leaves the pack loaded before in place, and its entries remain
    // usable.
    EXPECT_FALSE(reader.load(dir.file("missing.pak")));
    ASSERT_NE(reader.find(dir.file("f")), nullptr);
    EXPECT_EQ(entryData(reader.find(dir.file("f"))), "data");
    EXPECT_FALSE(reader.load(dir.path())); // a folder cannot be opened as a pack either

    // Seven bytes are fewer than the 8 for checksum and count. This file does open, so the load
    // gets past the point where the old pack is kept and leaves the reader empty.
    dir.write("short.pak", "1234567");
    EXPECT_FALSE(reader.load(dir.file("short.pak")));
    EXPECT_EQ(reader.find(dir.file("f")), nullptr);
    EXPECT_TRUE(reader.getEntries().empty());
}

TEST_F(ArchiveTest, ImageIsReusedAndGrows)
{
    dir.write("small", "s");
    dir.write("large", std::string(5000, 'L'));
    ArchiveWriter small;
    small.addFile(dir.file("small"));
    ASSERT_TRUE(small.save(dir.file("small.pak")));
    ArchiveWriter large;
    large.addFile(dir.file("large"));
    ASSERT_TRUE(large.save(dir.file("large.pak")));

    ArchiveReader reader;
    ASSERT_TRUE(reader.load(dir.file("large.pak")));
    // Kept only to compare addresses; a later load may change what it points to, so it is not read
    // through again.
    const std::uint8_t* largeData = reader.find(dir.file("large"))->data;
    ASSERT_TRUE(reader.load(dir.file("small.pak")));
    EXPECT_EQ(entryData(reader.find(dir.file("small"))), "s");
    // Both names have five letters, so both blocks start at the same offset, and equal addresses
    // mean that the smaller pack went into the existing buffer.
    EXPECT_EQ(reader.find(dir.file("small"))->data, largeData); // the same buffer, same offset
    ASSERT_TRUE(reader.load(dir.file("large.pak")));
    EXPECT_EQ(entryData(reader.find(dir.file("large"))), std::string(5000, 'L'));
}

// Damaged packs whose checksum matches: the records and blocks are trusted
// only inside the image.
TEST_F(ArchiveTest, DamagedPacksWithAMatchingChecksumStayInBounds)
{
    struct Case {
        const char* what;
        std::string plain; // without the checksum word
        bool loads;
    };
    // Room for the checksum, which withChecksum fills in later.
    const std::string zero4(4, '\0');
    // With the one-letter name the records end at 4 + 4 + 2 + 4 + 4 = 18, hence that offset. The
    // size 0xFFFFFFFF plus 18 would wrap to 17 in 32 bits and seem to fit the 20-byte image, so
    // the check must not add that way. A size of 2 at 18 leaves no room for the 0 byte. The last
    // row places 4 bytes at offset 0; the byte after them is the count's 1, so only room for that
    // byte is required, not its value.
    const Case cases[] = {
        {"no entries", zero4 + word(0), true},
        {"count beyond the records", zero4 + word(3) + "n" + '\0' + word(0) + word(18) + '\0', false},
        {"huge count", zero4 + word(0xFFFFFFFFU), false},
        {"name without its 0 byte", zero4 + word(1) + "nameeeee", false},
        {"record cut after the name", zero4 + word(1) + "n" + '\0' + word(0), false},
        {"offset beyond the file", zero4 + word(1) + "n" + '\0' + word(1) + word(0xFFFFFFF0U) + "x" + '\0', false},
        {"size beyond the file", zero4 + word(1) + "n" + '\0' + word(0xFFFFFFFFU) + word(18) + "x" + '\0', false},
        {"block without its 0 byte", zero4 + word(1) + "n" + '\0' + word(2) + word(18) + "xy", false},
        {"block inside", zero4 + word(1) + "n" + '\0' + word(1) + word(18) + "x" + '\0', true},
        {"offset into the header", zero4 + word(1) + "n" + '\0' + word(4) + word(0) + "x" + '\0', true},
    };
    for (const Case& c : cases) {
        // The checksum is made to match and the key is the reader's, so a refusal can only come
        // from the checks on records and blocks.
        dir.write("d.pak", scramble(withChecksum(c.plain), "kk"));
        ArchiveReader reader;
        reader.setKey("kk");
        EXPECT_EQ(reader.load(dir.file("d.pak")), c.loads) << c.what;
        if (!c.loads) {
            EXPECT_TRUE(reader.getEntries().empty()) << c.what;
        }
    }
}

TEST_F(ArchiveTest, SaveToAnUnwritablePathFails)
{
    dir.write("f", "x");
    ArchiveWriter writer;
    writer.addFile(dir.file("f"));
    // save does not create missing folders. The failure leaves the writer's entry list as it was,
    // so the same writer can still save elsewhere.
    EXPECT_FALSE(writer.save(dir.file("no/such/folder/p.pak")));
    EXPECT_EQ(writer.getEntries().size(), 1u);
}

TEST_F(ArchiveTest, PathWithANulByteAddsNothing)
{
    dir.write("f", "x");
    ArchiveWriter writer;
    // The 5 covers the zero byte and four letters. Up to that zero the path names an existing
    // file, so an open that stopped there would succeed. Names in a pack also end at their 0 byte,
    // so the rest could not be stored.
    writer.addFile(dir.file("f") + std::string("\0tail", 5));
    EXPECT_TRUE(writer.getEntries().empty());
}

} // namespace
