// The JPG marker walk that runs before the image library: scans whose Huffman tables
// were defined before them pass, a scan naming one never defined does not, and files
// that are no JPG are not its business.
#include "platform/gfx/JpegTables.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using platform::gfx::usesUndefinedHuffmanTable;

bool undefined(const std::string& bytes)
{
    return usesUndefinedHuffmanTable({reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()});
}

std::string segment(char code, const std::string& data)
{
    const std::size_t length = data.size() + 2;
    return std::string("\xff", 1) + code + static_cast<char>(length >> 8) + static_cast<char>(length & 0xFF) + data;
}

// One table of class (0 DC, 1 AC) and number with a single one-bit code.
std::string table(int tableClass, int number)
{
    std::string counts(16, '\0');
    counts[0] = 1;
    return std::string(1, static_cast<char>(tableClass << 4 | number)) + counts + std::string(1, '\0');
}

std::string dht(const std::string& tables) { return segment('\xc4', tables); }

// A scan's component: its id, and its DC table << 4 | AC table.
std::string component(int id, int tables) { return {static_cast<char>(id), static_cast<char>(tables)}; }

// A scan of the given components, spectral start and end, and approximation bits, then
// coded bytes.
std::string sos(const std::string& components, int start, int end, int approximation)
{
    std::string data(1, static_cast<char>(components.size() / 2));
    data += components;
    data += static_cast<char>(start);
    data += static_cast<char>(end);
    data += static_cast<char>(approximation);
    return segment('\xda', data) + std::string("\x12\xff\x00\x34\xff\xd0\x56", 7);
}

const std::string SOI = "\xff\xd8";
const std::string EOI = "\xff\xd9";
const std::string BASELINE = segment('\xc0', std::string("\x08\x00\x10\x00\x10\x01\x01\x11\x00", 9));
const std::string PROGRESSIVE = segment('\xc2', std::string("\x08\x00\x10\x00\x10\x01\x01\x11\x00", 9));

TEST(JpegTables, ABaselineScanWithItsTablesPasses)
{
    const std::string bothZero = dht(table(0, 0) + table(1, 0));
    EXPECT_FALSE(undefined(SOI + BASELINE + bothZero + sos(component(1, 0x00), 0, 63, 0) + EOI));
    const std::string apart = dht(table(0, 1)) + dht(table(1, 2));
    EXPECT_FALSE(undefined(SOI + BASELINE + apart + sos(component(1, 0x12), 0, 63, 0) + EOI));
}

TEST(JpegTables, AScanNamingATableNeverDefinedIsCaught)
{
    // DC table 3 and AC table 1 were never defined.
    EXPECT_TRUE(undefined(SOI + BASELINE + dht(table(0, 0) + table(1, 0)) + sos(component(1, 0x30), 0, 63, 0) + EOI));
    EXPECT_TRUE(undefined(SOI + BASELINE + dht(table(0, 0) + table(1, 0)) + sos(component(1, 0x01), 0, 63, 0) + EOI));
    // A table defined only after the scan is no table for it.
    EXPECT_TRUE(undefined(SOI + BASELINE + sos(component(1, 0x00), 0, 63, 0) + dht(table(0, 0) + table(1, 0)) + EOI));
}

TEST(JpegTables, LaterScansAreCheckedToo)
{
    const std::string first = dht(table(0, 0) + table(1, 0)) + sos(component(1, 0x00), 0, 63, 0);
    EXPECT_FALSE(undefined(SOI + BASELINE + first + dht(table(0, 1)) + sos(component(1, 0x10), 0, 63, 0) + EOI));
    EXPECT_TRUE(undefined(SOI + BASELINE + first + sos(component(1, 0x10), 0, 63, 0) + EOI));
}

TEST(JpegTables, ProgressiveScansNeedOnlyTheTablesTheyDecodeWith)
{
    const std::string dcOnly = dht(table(0, 0));
    const std::string firstDc = sos(component(1, 0x00), 0, 0, 0x00);
    const std::string refinedDc = sos(component(1, 0x00), 0, 0, 0x10);
    const std::string ac = sos(component(1, 0x00), 1, 5, 0x00);
    EXPECT_FALSE(undefined(SOI + PROGRESSIVE + dcOnly + firstDc + EOI));
    EXPECT_FALSE(undefined(SOI + PROGRESSIVE + refinedDc + EOI));
    EXPECT_TRUE(undefined(SOI + PROGRESSIVE + firstDc + EOI));
    EXPECT_TRUE(undefined(SOI + PROGRESSIVE + dcOnly + ac + EOI));
    EXPECT_FALSE(undefined(SOI + PROGRESSIVE + dht(table(1, 0)) + ac + EOI));
}

TEST(JpegTables, BytesBetweenMarkersArePassedOverAsTheLibraryDoes)
{
    const std::string tables = dht(table(0, 0) + table(1, 0));
    EXPECT_TRUE(undefined(SOI + BASELINE + tables + "junk" + sos(component(1, 0x22), 0, 63, 0) + EOI));
    EXPECT_FALSE(undefined(SOI + BASELINE + "\xff\xff" + tables + "junk" + sos(component(1, 0x00), 0, 63, 0) + EOI));
}

TEST(JpegTables, OtherFilesAndCutOffWalksAreNotItsBusiness)
{
    EXPECT_FALSE(undefined("\x89PNG\r\n\x1a\n"));
    EXPECT_FALSE(undefined(""));
    EXPECT_FALSE(undefined(SOI));
    // A segment running past the end stops the walk: the library refuses that file.
    EXPECT_FALSE(undefined(SOI + BASELINE + std::string("\xff\xda\x7f\x7f\x01\x30", 6)));
}

} // namespace
