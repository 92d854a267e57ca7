// Image decoding and rescaling on stb: pixels, alpha (a transparent colour key included),
// refusals, and a mip chain built from a file.
#include "PngFiles.h"
#include "platform/gfx/TextureLevels.h"
#include "platform/stb/StbImageCodec.h"
#include "support/FlatJpeg.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>

namespace {

using namespace platform::gfx;

// Feeds the codec small files whose pixels are known and checks what comes out, or that nothing
// does. PNG inputs come from makeImage and encodePng, with this function as the usual pattern;
// some are then cut short or patched by hand. BMP, TGA and the refused formats are assembled byte
// by byte from little-endian helpers and literals. The last test skips decoding and runs a plain
// picture through buildTextureLevels with the codec as its resizer.
Argb quadrants(int x, int y)
{
    // Red, green, blue and half-transparent white quarters of a 4 x 2 picture.
    if (y == 0)
        return x < 2 ? 0xFFFF0000u : 0xFF00FF00u;
    return x < 2 ? 0xFF0000FFu : 0x80FFFFFFu;
}

TEST(StbImageCodec, DecodesPixelsAndTellsWhetherThereIsAlpha)
{
    struct Case {
        bool hasAlpha;
        Argb lastPixel;
    };
    // Without alpha, makeImage forces the top byte to FF, so the half-transparent white 0x80FFFFFF
    // is expected back as 0xFFFFFFFF.
    const Case cases[] = {{true, 0x80FFFFFFu}, {false, 0xFFFFFFFFu}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hasAlpha);
        const std::string png = testsupport::encodePng(testsupport::makeImage(4, 2, c.hasAlpha, quadrants));
        platform::real::StbImageCodec codec;
        Image image;
        ASSERT_TRUE(codec.decode(png.data(), png.size(), image));
        EXPECT_EQ(image.width, 4);
        EXPECT_EQ(image.height, 2);
        EXPECT_EQ(image.hasAlpha, c.hasAlpha);
        ASSERT_EQ(image.pixels.size(), 8u);
        // With four pixels a row, indices 0 and 3 are the ends of the upper row, 4 and 7 those of
        // the lower, one from each quarter.
        EXPECT_EQ(image.pixels[0], 0xFFFF0000u);
        EXPECT_EQ(image.pixels[3], 0xFF00FF00u);
        EXPECT_EQ(image.pixels[4], 0xFF0000FFu);
        EXPECT_EQ(image.pixels[7], c.lastPixel);
    }
}

// The bitwise CRC-32 that closes a PNG chunk. 0u - (crc & 1u) is all ones when the low bit is set
// and zero otherwise, so the polynomial is mixed in without a branch. Bytes are read as unsigned
// because a negative char would sign-extend and disturb the upper 24 bits.
std::uint32_t crc32(const std::string& bytes)
{
    std::uint32_t crc = 0xFFFFFFFFu;
    for (unsigned char byte : bytes) {
        crc ^= byte;
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// Most significant byte first, as PNG stores numbers: 6 becomes 00 00 00 06. The braced list keeps
// the zero bytes, which a C string would end at.
std::string bigEndian(std::uint32_t value)
{
    return {static_cast<char>(value >> 24), static_cast<char>(value >> 16), static_cast<char>(value >> 8),
            static_cast<char>(value)};
}

// An RGB file whose transparency chunk makes pure red see-through.
std::string redKeyedPng()
{
    const std::string rgb = testsupport::encodePng(testsupport::makeImage(4, 2, false, quadrants));
    // Three 16-bit samples, 00FF 0000 0000, for red, green and blue. The explicit length 6 is
    // needed because the literal starts with a zero byte.
    const std::string body = std::string("tRNS") + std::string("\0\xff\0\0\0\0", 6);
    // The length counts only the 6 data bytes, while the checksum covers the type name too; the
    // chunk is 4 + 4 + 6 + 4 = 18 bytes. It must stand before the image data for a decoder to
    // apply it.
    const std::string chunk = bigEndian(6) + body + bigEndian(crc32(body));
    // After the signature (8 bytes) and the header chunk (25 bytes).
    return rgb.substr(0, 33) + chunk + rgb.substr(33);
}

TEST(StbImageCodec, ATransparentColourOfAnOpaqueFormatGivesAlpha)
{
    const std::string png = redKeyedPng();
    platform::real::StbImageCodec codec;
    Image image;
    ASSERT_TRUE(codec.decode(png.data(), png.size(), image));
    EXPECT_TRUE(image.hasAlpha);
    ASSERT_EQ(image.pixels.size(), 8u);
    // The keyed pixel loses its alpha but keeps its red; the others stay opaque.
    EXPECT_EQ(image.pixels[0], 0x00FF0000u);
    EXPECT_EQ(image.pixels[3], 0xFF00FF00u);
    EXPECT_EQ(image.pixels[7], 0xFFFFFFFFu);
}

TEST(StbImageCodec, RefusesDamagedData)
{
    const std::string png = testsupport::encodePng(testsupport::makeImage(4, 2, true, quadrants));
    // The 20-byte cut ends inside the header chunk, right after the width.
    const std::string cases[] = {"", "not an image", png.substr(0, 20), png.substr(0, png.size() / 2)};
    for (const std::string& bytes : cases) {
        platform::real::StbImageCodec codec;
        Image image;
        EXPECT_FALSE(codec.decode(bytes.data(), bytes.size(), image)) << bytes.size();
        // A refusal must leave the image as it was constructed, with no size or pixels half filled
        // in.
        EXPECT_EQ(image.width, 0);
        EXPECT_TRUE(image.pixels.empty());
    }
}

// A data chunk that claims far more bytes than the file holds: refused before the
// library grows a buffer to the claim.
TEST(StbImageCodec, RefusesAChunkLongerThanTheFile)
{
    std::string png = testsupport::encodePng(testsupport::makeImage(4, 2, true, quadrants));
    const std::size_t data = png.find("IDAT");
    ASSERT_NE(data, std::string::npos);
    const std::string claim = bigEndian(0x7FFFFFF0u);
    // A chunk's length sits in the four bytes before its type name. Overwriting it in place leaves
    // the file's real size unchanged.
    png.replace(data - 4, 4, claim);
    platform::real::StbImageCodec codec;
    Image image;
    EXPECT_FALSE(codec.decode(png.data(), png.size(), image));
    EXPECT_TRUE(image.pixels.empty());
}

// Least significant byte first, cut to the given width: little(24, 2) is 18 00.
std::string little(std::uint32_t value, int bytes)
{
    std::string out;
    for (int i = 0; i < bytes; ++i)
        out.push_back(static_cast<char>(value >> (8 * i)));
    return out;
}

// Blue then red, one row, as a 24-bit BMP and a 24-bit TGA.
std::string blueRedBmp()
{
    const std::string pixels = std::string("\xff\0\0\0\0\xff\0\0", 8); // padded to 4 bytes
    const std::string info = little(40, 4) + little(2, 4) + little(1, 4) + little(1, 2) + little(24, 2) +
                             little(0, 4) + little(8, 4) + std::string(16, '\0');
    // The pixels start at 14 + 40 = 54 and the whole file is 62 bytes.
    return "BM" + little(14 + 40 + 8, 4) + little(0, 4) + little(14 + 40, 4) + info + pixels;
}

std::string blueRedTga()
{
    // 18 bytes of header: uncompressed true colour, 2 x 1, 24 bits, top row first. Unlike the BMP
    // row, the 6 pixel bytes that follow need no padding.
    const std::string header = std::string("\0\0\x02", 3) + std::string(9, '\0') + little(2, 2) + little(1, 2) + "\x18\x20";
    return header + std::string("\xff\0\0\0\0\xff", 6);
}

TEST(StbImageCodec, ReadsBmpAndTgaToo)
{
    for (const std::string& file : {blueRedBmp(), blueRedTga()}) {
        platform::real::StbImageCodec codec;
        Image image;
        ASSERT_TRUE(codec.decode(file.data(), file.size(), image)) << file.substr(0, 2);
        ASSERT_EQ(image.pixels.size(), 2u);
        // Both formats store blue first, so a codec that failed to swap the channels would return
        // red here.
        EXPECT_EQ(image.pixels[0], 0xFF0000FFu);
        EXPECT_EQ(image.pixels[1], 0xFFFF0000u);
    }
}

std::string fixture(const std::string& name)
{
    std::ifstream file(std::string(VALMORET_SOURCE_DIR) + "/tests/fixtures/drawing/" + name, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// The library would fill the missing pixels with black: a few hundred bytes of a
// run-length TGA claiming 4095 x 6144 pixels made a 100 MB picture and a 4096 x 8192
// texture chain.
TEST(StbImageCodec, RefusesAPictureCutShortOfItsPixels)
{
    const std::string cutOff = fixture("cut_off_run_length.tga");
    ASSERT_EQ(cutOff.size(), 246u);
    const std::string bmp = blueRedBmp();
    const std::string tga = blueRedTga();
    for (const std::string& file : {cutOff, bmp.substr(0, bmp.size() - 3), tga.substr(0, tga.size() - 1)}) {
        platform::real::StbImageCodec codec;
        Image image;
        EXPECT_FALSE(codec.decode(file.data(), file.size(), image)) << file.size() << " bytes";
        EXPECT_TRUE(image.pixels.empty());
    }
}

// stb would decode the scan with whatever the memory of a table never defined holds
// (the fuzzer's file names DC table 3); a whole JPG decodes.
TEST(StbImageCodec, RefusesAJpgWhoseScanNamesATableNeverDefined)
{
    platform::real::StbImageCodec codec;
    Image image;
    const std::string damaged = fixture("undefined_huffman_table.jpg");
    ASSERT_EQ(damaged.size(), 669u);
    EXPECT_FALSE(codec.decode(damaged.data(), damaged.size(), image));
    EXPECT_TRUE(image.pixels.empty());
    const std::string whole = fixture("test_card.jpg");
    ASSERT_TRUE(codec.decode(whole.data(), whole.size(), image));
    EXPECT_EQ(image.width, 32);
    EXPECT_EQ(image.height, 24);
    EXPECT_FALSE(image.hasAlpha);
}

// The size comes from the header alone, for what decode takes and nothing else.
TEST(StbImageCodec, ReadsThePicturesSizeFromItsHeader)
{
    platform::real::StbImageCodec codec;
    const std::string huge = test::flatGreyJpeg(16384, 16384);
    int width = 0;
    int height = 0;
    ASSERT_TRUE(codec.readSize(huge.data(), huge.size(), width, height));
    EXPECT_EQ(width, 16384);
    EXPECT_EQ(height, 16384);
    const std::string small = test::flatGreyJpeg(33, 17);
    ASSERT_TRUE(codec.readSize(small.data(), small.size(), width, height));
    Image image;
    ASSERT_TRUE(codec.decode(small.data(), small.size(), image));
    EXPECT_EQ(image.width, width);
    EXPECT_EQ(image.height, height);
    EXPECT_EQ(image.pixels[33 * 17 - 1], 0xFF808080u);
    const std::string refused[] = {fixture("undefined_huffman_table.jpg"), fixture("cut_off_run_length.tga"),
                                   huge.substr(0, huge.size() / 8), std::string("GIF89a\x01\0\x01\0", 10)};
    for (const std::string& bytes : refused) {
        EXPECT_FALSE(codec.readSize(bytes.data(), bytes.size(), width, height)) << bytes.size() << " bytes";
        EXPECT_FALSE(codec.decode(bytes.data(), bytes.size(), image));
    }
}

// Whole, readable files of the other kinds the library knows: this codec takes none.
TEST(StbImageCodec, RefusesTheKindsItDoesNotPromise)
{
    // Explicit lengths keep the zero bytes inside these literals.
    const std::string cases[] = {
        std::string("P5\n2 1\n255\n\x00\xff", 13),                      // grey PNM
        std::string("P5\n2 1\n65535\n\x00\x00\xff\xff", 17),          // 16-bit grey PNM
        std::string("P6\n1 1\n255\n\xff\x00\x00", 14),                  // colour PNM
        std::string("GIF89a\x01\0\x01\0\x80\0\0\0\0\0\xff\xff\xff,\0\0\0\0\x01\0\x01\0\0\x02\x02\x44\x01\0;", 35),
        std::string("#?RADIANCE\nFORMAT=32-bit_rle_rgbe\n\n-Y 1 +X 1\n\x80\x80\x80\x81", 49),
    };
    for (const std::string& bytes : cases) {
        platform::real::StbImageCodec codec;
        Image image;
        EXPECT_FALSE(codec.decode(bytes.data(), bytes.size(), image)) << bytes.substr(0, 2);
        EXPECT_TRUE(image.pixels.empty());
    }
}

Argb opaqueRed(int, int)
{
    return 0xFFFF0000u;
}

TEST(StbImageCodec, ScalesAOneColourImageOntoAPowerOfTwoChain)
{
    // 100 x 50 goes onto 128 x 64 and halves down to 1 x 1, staying red everywhere.
    platform::real::StbImageCodec codec;
    const Image image = testsupport::makeImage(100, 50, false, opaqueRed);
    // Each side is rounded up by itself: 100 to 128 and 50 to 64.
    const std::uint32_t width = surfaceSide(SIZE_DEFAULT, 100);
    const std::uint32_t height = surfaceSide(SIZE_DEFAULT, 50);
    const std::vector<Image> levels =
        buildTextureLevels(codec, image, width, height, mipLevelCount(SIZE_DEFAULT, width, height));
    // Widths run 128, 64, 32, 16, 8, 4, 2, 1; the height reaches 1 a level earlier and stays
    // there.
    ASSERT_EQ(levels.size(), 8u);
    EXPECT_EQ(levels[0].width, 128);
    EXPECT_EQ(levels[0].height, 64);
    EXPECT_EQ(levels[7].width, 1);
    EXPECT_EQ(levels[7].height, 1);
    for (const Image& level : levels)
        for (Argb pixel : level.pixels)
            ASSERT_EQ(pixel, 0xFFFF0000u);
}

} // namespace
