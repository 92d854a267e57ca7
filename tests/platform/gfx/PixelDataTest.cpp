// The check that a picture file has the bytes for its pixels: each kind at its best
// packing passes with the bytes it needs and fails one byte short; PNG and other kinds
// are not its business.
#include "platform/gfx/PixelData.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using platform::gfx::isShortOfPixels;

std::string little(std::uint32_t value, int bytes)
{
    std::string out;
    for (int i = 0; i < bytes; ++i)
        out.push_back(static_cast<char>(value >> (8 * i)));
    return out;
}

bool isShort(const std::string& bytes, int width, int height)
{
    return isShortOfPixels({reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()}, width, height);
}

// An 18-byte TGA header: image id, colour map type, kind, map length and entry bits, bits per pixel.
std::string tgaHeader(int idLength, int mapType, int kind, int mapLength, int mapBits, int bits)
{
    return std::string(1, static_cast<char>(idLength)) + static_cast<char>(mapType) + static_cast<char>(kind) +
           little(0, 2) + little(static_cast<std::uint32_t>(mapLength), 2) + static_cast<char>(mapBits) +
           little(0, 4) + little(0, 2) + little(0, 2) + static_cast<char>(bits) + '\x20';
}

TEST(PixelData, AWholeTgaHoldsItsPixelsAndOneByteShortDoesNot)
{
    const std::string header = tgaHeader(0, 0, 2, 0, 0, 24);
    const std::string whole = header + std::string(4 * 3 * 3, '\x7f'); // 4 x 3 pixels of 3 bytes
    EXPECT_FALSE(isShort(whole, 4, 3));
    EXPECT_TRUE(isShort(whole.substr(0, whole.size() - 1), 4, 3));
    EXPECT_TRUE(isShort(header, 4, 3));
}

TEST(PixelData, TheImageIdAndColourMapComeBeforeTheTgaPixels)
{
    // Five id bytes and a map of 256 entries of 3 bytes, then 16 x 16 one-byte indices.
    const std::string header = tgaHeader(5, 1, 1, 256, 24, 8);
    const std::string whole = header + std::string(5 + 256 * 3 + 16 * 16, '\x01');
    EXPECT_FALSE(isShort(whole, 16, 16));
    EXPECT_TRUE(isShort(whole.substr(0, whole.size() - 1), 16, 16));
}

TEST(PixelData, RunLengthTgaPacksAtMost128PixelsIntoACountAndAPixel)
{
    const std::string header = tgaHeader(0, 0, 10, 0, 0, 32);
    // 256 x 256 pixels: 512 packets of a count byte and a 4-byte pixel.
    std::string runs;
    for (int i = 0; i < 512; ++i)
        runs += std::string("\xff\x10\x20\x30\xff", 5);
    EXPECT_FALSE(isShort(header + runs, 256, 256));
    EXPECT_TRUE(isShort(header + runs.substr(1), 256, 256));
    // Grey run-length pictures too: a count and one byte.
    const std::string grey = tgaHeader(0, 0, 11, 0, 0, 8) + std::string(2 * 512, '\xff');
    EXPECT_FALSE(isShort(grey, 256, 256));
    EXPECT_TRUE(isShort(grey, 256, 257));
}

std::string bmp(int bits, std::uint32_t pixelsAt, const std::string& pixels)
{
    const std::string info = little(40, 4) + little(1, 4) + little(1, 4) + little(1, 2) +
                             little(static_cast<std::uint32_t>(bits), 2) + std::string(24, '\0');
    return "BM" + little(static_cast<std::uint32_t>(14 + info.size() + pixels.size()), 4) + little(0, 4) +
           little(pixelsAt, 4) + info + pixels;
}

TEST(PixelData, ABmpNeedsItsPixelsFromWhereTheyStart)
{
    // 64 x 2 pixels of one bit: 8 bytes a row.
    const std::string whole = bmp(1, 14 + 40 + 8, std::string(8 + 16, '\x55')); // a 2-colour palette first
    EXPECT_FALSE(isShort(whole, 64, 2));
    EXPECT_TRUE(isShort(whole.substr(0, whole.size() - 1), 64, 2));
    EXPECT_TRUE(isShort(whole, 64, 3));
    // Pixels said to start past the end.
    EXPECT_TRUE(isShort(bmp(24, 100000, std::string(12, '\0')), 2, 2));
}

TEST(PixelData, AJpgGivesAtMost512PixelsAByte)
{
    const std::string jpg = "\xff\xd8\xff" + std::string(997, '\0'); // 1000 bytes
    EXPECT_FALSE(isShort(jpg, 512, 1000));
    EXPECT_TRUE(isShort(jpg, 512, 1001));
    EXPECT_TRUE(isShort(jpg, 16384, 16384));
}

TEST(PixelData, PngAndOtherKindsAreNotItsBusiness)
{
    const std::string png = "\x89PNG\r\n\x1a\n" + std::string(8, '\0');
    EXPECT_FALSE(isShort(png, 16384, 16384));
    EXPECT_FALSE(isShort("GIF89a", 16384, 16384));
    EXPECT_FALSE(isShort("", 100, 100));
}

} // namespace
