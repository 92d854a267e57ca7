// .ico decoding: BMP images of each depth with their masks, PNG images through the
// codec, the largest image chosen, and damaged files refused.
#include "platform/fake/FakeCodecs.h"
#include "platform/window/IconFile.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

using platform::gfx::Argb;
using platform::gfx::Image;
using platform::window::decodeIconFile;

// Icon files are built byte by byte in memory and given to decodeIconFile(), whose pixels are
// compared with values worked out by hand. The little-endian writers feed dib(), which makes one
// BMP image, and ico() puts such images or PNG bytes behind a directory. The damage test starts
// from one good file and changes single fields at fixed offsets, so those offsets depend on the
// exact layout the builders write. The last test looks at the built-in icon instead.
void put16(std::vector<std::uint8_t>& b, std::uint32_t v)
{
    b.push_back(static_cast<std::uint8_t>(v));
    b.push_back(static_cast<std::uint8_t>(v >> 8));
}

void put32(std::vector<std::uint8_t>& b, std::uint32_t v)
{
    // The low half goes first, so 40 is stored as 28 00 00 00.
    put16(b, v & 0xFFFF);
    put16(b, v >> 16);
}

// A w x h DIB: header, palette, colour rows (bottom-up), mask rows.
std::vector<std::uint8_t> dib(int w, int h, int bits, const std::vector<std::uint32_t>& palette,
                              const std::vector<std::uint8_t>& colourRows, const std::vector<std::uint8_t>& maskRows)
{
    std::vector<std::uint8_t> b;
    put32(b, 40);
    put32(b, static_cast<std::uint32_t>(w));
    // An icon's DIB header counts the colour rows and the mask rows together, so a 2 x 2 image
    // states a height of 4.
    put32(b, static_cast<std::uint32_t>(h * 2));
    put16(b, 1);
    put16(b, static_cast<std::uint32_t>(bits));
    // Six 32-bit fields complete the 40-byte header: 16 bytes are written above and 24 here. The
    // first is the compression, 0 for plain pixels, and index 4 is the number of palette colours.
    for (int i = 0; i < 6; ++i) {
        put32(b, i == 4 ? static_cast<std::uint32_t>(palette.size()) : 0);
    }
    for (const std::uint32_t p : palette) {
        put32(b, p);
    }
    b.insert(b.end(), colourRows.begin(), colourRows.end());
    b.insert(b.end(), maskRows.begin(), maskRows.end());
    return b;
}

// One directory entry and its image bytes. The size and depth go into the entry as given here and
// need not agree with the data, which may also be a PNG.
struct IconImage {
    int w, h, bits;
    std::vector<std::uint8_t> data;
};

std::vector<std::uint8_t> ico(const std::vector<IconImage>& images)
{
    std::vector<std::uint8_t> b;
    put16(b, 0);
    put16(b, 1);
    put16(b, static_cast<std::uint32_t>(images.size()));
    // Image data starts after the 6-byte header and one 16-byte entry per image: at 22 for one
    // image, at 38 for two.
    std::uint32_t offset = static_cast<std::uint32_t>(6 + 16 * images.size());
    for (const auto& i : images) {
        b.push_back(static_cast<std::uint8_t>(i.w));
        b.push_back(static_cast<std::uint8_t>(i.h));
        b.push_back(0);
        b.push_back(0);
        put16(b, 1);
        put16(b, static_cast<std::uint32_t>(i.bits));
        put32(b, static_cast<std::uint32_t>(i.data.size()));
        put32(b, offset);
        // The offsets are running sums, so the data loop below must append the images in the same
        // order as their entries.
        offset += static_cast<std::uint32_t>(i.data.size());
    }
    for (const auto& i : images) {
        b.insert(b.end(), i.data.begin(), i.data.end());
    }
    return b;
}

// A 2 x 2 icon in 32 bits: the stored rows are bottom-up.
std::vector<std::uint8_t> twoByTwo32(bool withAlpha)
{
    const std::uint32_t a = withAlpha ? 0x80000000u : 0;
    std::vector<std::uint8_t> rows;
    // Each value is written low byte first, giving blue, green, red, alpha. Blue and green form
    // the bottom row, red and white the top row.
    for (const std::uint32_t p : {a | 0x0000FFu, a | 0x00FF00u, a | 0xFF0000u, a | 0xFFFFFFu}) {
        put32(rows, p);
    }
    // Mask rows of 4 bytes each: bottom row's first pixel transparent.
    return dib(2, 2, 32, {}, rows, {0x80, 0, 0, 0, 0x00, 0, 0, 0});
}

class IconFileTest : public ::testing::Test {
protected:
    platform::fake::FakeImageCodec codec;
};

TEST_F(IconFileTest, DecodesBmpImagesOfEachDepth)
{
    // 24 bits: one row of two pixels (6 bytes, padded to 8), mask with the second transparent.
    const auto bits24 = dib(2, 1, 24, {}, {0x10, 0x20, 0x30, 0x40, 0x50, 0x60, 0, 0}, {0x40, 0, 0, 0});
    // 8 bits: palette of two, pixels 1 and 0.
    const auto bits8 = dib(2, 1, 8, {0x00112233, 0x00445566}, {1, 0, 0, 0}, {0, 0, 0, 0});
    // 4 bits: nibbles 1 then 0.
    const auto bits4 = dib(2, 1, 4, {0x00AABBCC, 0x00010203}, {0x10, 0, 0, 0}, {0, 0, 0, 0});
    // 1 bit: bits 0 then 1.
    const auto bits1 = dib(2, 1, 1, {0x00000000, 0x00FFFFFF}, {0x40, 0, 0, 0}, {0, 0, 0, 0});
    struct Case {
        std::vector<std::uint8_t> data;
        int bits;
        std::vector<Argb> pixels;
    };
    // Bytes 10 20 30 are blue, green, red and become 0xFF302010. In the 24-bit mask 0x40 sets the
    // bit of the second pixel, which gets alpha 0 but keeps its colour: 0x00605040. The palette
    // images have an empty mask, so their pixels come out opaque although the palette entries
    // carry 0 in the top byte.
    const Case cases[] = {
        {bits24, 24, {0xFF302010u, 0x00605040u}},
        {bits8, 8, {0xFF445566u, 0xFF112233u}},
        {bits4, 4, {0xFF010203u, 0xFFAABBCCu}},
        {bits1, 1, {0xFF000000u, 0xFFFFFFFFu}},
    };
    for (const Case& c : cases) {
        Image out;
        ASSERT_TRUE(decodeIconFile(ico({{2, 1, c.bits, c.data}}), codec, out)) << c.bits;
        EXPECT_EQ(out.width, 2);
        EXPECT_EQ(out.height, 1);
        EXPECT_EQ(out.pixels, c.pixels) << c.bits;
    }
}

TEST_F(IconFileTest, ThirtyTwoBitImagesUseAlphaOrElseTheMask)
{
    Image out;
    ASSERT_TRUE(decodeIconFile(ico({{2, 2, 32, twoByTwo32(true)}}), codec, out));
    // The top row comes first after decoding: red and white, then blue and green. The stored alpha
    // 0x80 is kept, and the mask bit on the blue pixel has no effect.
    EXPECT_EQ(out.pixels, (std::vector<Argb>{0x80FF0000u, 0x80FFFFFFu, 0x800000FFu, 0x8000FF00u}));
    ASSERT_TRUE(decodeIconFile(ico({{2, 2, 32, twoByTwo32(false)}}), codec, out));
    // With alpha 0 in all four pixels the mask decides: blue, the first pixel of the bottom row,
    // becomes transparent and the others opaque.
    EXPECT_EQ(out.pixels, (std::vector<Argb>{0xFFFF0000u, 0xFFFFFFFFu, 0x000000FFu, 0xFF00FF00u}));
}

TEST_F(IconFileTest, PngImagesGoThroughTheCodecAndTheLargestWins)
{
    const std::string png = std::string("\x89PNG\r\n\x1a\n", 8) + "fake image body";
    // The codec is told to answer these bytes with a 48 x 48 green image, so green in the result
    // shows that the PNG data reached it.
    codec.addImage(png, 48, 48, 0xFF00FF00u);
    const std::vector<std::uint8_t> pngBytes(png.begin(), png.end());
    Image out;
    // The smaller image stands first, so taking simply the first entry would fail here.
    ASSERT_TRUE(decodeIconFile(ico({{2, 2, 32, twoByTwo32(true)}, {48, 48, 32, pngBytes}}), codec, out));
    EXPECT_EQ(out.width, 48);
    EXPECT_EQ(out.pixels[0], 0xFF00FF00u);
    // An undecodable PNG is a failure, not a crash.
    const std::string broken = std::string("\x89PNG\r\n\x1a\n", 8) + "other";
    // These bytes have the PNG signature but were not added to the codec, so decoding fails there.
    EXPECT_FALSE(decodeIconFile(ico({{48, 48, 32, std::vector<std::uint8_t>(broken.begin(), broken.end())}}), codec, out));
}

TEST_F(IconFileTest, DamagedFilesAreRefused)
{
    // The file is 86 bytes long: 22 for header and entry, 40 for the DIB header, 16 for colours
    // and 8 for the mask. Cutting one byte therefore removes only mask padding, and even that is
    // refused.
    const auto good = ico({{2, 2, 32, twoByTwo32(true)}});
    std::vector<std::vector<std::uint8_t>> damaged;
    damaged.push_back({});
    damaged.push_back({0, 0, 2, 0, 1, 0}); // a cursor file, not an icon
    damaged.push_back({0, 0, 1, 0, 0, 0}); // no image
    damaged.push_back(std::vector<std::uint8_t>(good.begin(), good.begin() + 20)); // entry cut off
    damaged.push_back(std::vector<std::uint8_t>(good.begin(), good.end() - 1));    // image cut short
    auto hugeCount = good;
    // The count becomes 65535, whose entries alone would need more than a million bytes.
    hugeCount[4] = 0xFF;
    hugeCount[5] = 0xFF;
    damaged.push_back(hugeCount);
    auto farOffset = good;
    // Bytes 18 to 21 are the entry's data offset, which becomes 0xFFFFFF, far beyond the end of
    // the file.
    farOffset[18] = 0xFF;
    farOffset[19] = 0xFF;
    farOffset[20] = 0xFF;
    damaged.push_back(farOffset);
    auto hugeWidth = good;
    hugeWidth[22 + 4 + 2] = 0x01; // width 65538 in the DIB header
    damaged.push_back(hugeWidth);
    auto compressed = good;
    // Offset 16 of the DIB header is the compression field, which is 0 in the good file.
    compressed[22 + 16] = 3;
    damaged.push_back(compressed);
    auto oddDepth = good;
    // Offset 14 of the DIB header is the depth; 16 bits is refused, while 1, 4, 8, 24 and 32
    // decode above.
    oddDepth[22 + 14] = 16;
    damaged.push_back(oddDepth);
    for (std::size_t i = 0; i < damaged.size(); ++i) {
        Image out;
        EXPECT_FALSE(decodeIconFile(damaged[i], codec, out)) << i;
    }
}

TEST(BuiltInIcon, IsA32PixelSquareWithOpaquePixels)
{
    const Image icon = platform::window::builtInIcon();
    EXPECT_EQ(icon.width, 32);
    EXPECT_EQ(icon.height, 32);
    ASSERT_EQ(icon.pixels.size(), 32u * 32u);
    for (const Argb p : icon.pixels) {
        EXPECT_EQ(p >> 24, 0xFFu);
    }
    // Index 16 * 32 + 16 is the pixel at row 16, column 16, compared with the top left corner.
    EXPECT_NE(icon.pixels[0], icon.pixels[16 * 32 + 16]); // something is drawn on the ground
}

} // namespace
