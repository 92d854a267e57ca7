// The texture renderer's two pixel paths against a pixel-by-pixel reference.
#include "video/TexturePixels.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

// A row of distinct pixels: pixel i has blue i, green i * 7 + 1, red 255 - i (mod 256).
std::vector<std::uint8_t> patternRow(int width)
{
    std::vector<std::uint8_t> row(static_cast<size_t>(width) * 3);
    for (int i = 0; i < width; ++i) {
        // The casts wrap at 256, so rows wider than that stay well defined: pixel 300 gets blue
        // 44, green 53 (2101 mod 256) and red 211.
        row[i * 3 + 0] = static_cast<std::uint8_t>(i);
        row[i * 3 + 1] = static_cast<std::uint8_t>(i * 7 + 1);
        row[i * 3 + 2] = static_cast<std::uint8_t>(255 - i);
    }
    return row;
}

TEST(TexturePixels, SplitsRowsIntoGroupsOfFourAndSingles)
{
    struct Case {
        int width;
        int groups;
        int singles;
    };
    // In each case groups * 4 + singles gives the width back, with singles from 0 to 3: 318 = 79 *
    // 4 + 2. A zero width gives neither.
    const Case cases[] = {{318, 79, 2}, {320, 80, 0}, {1, 0, 1}, {3, 0, 3}, {4, 1, 0}, {7, 1, 3}, {0, 0, 0}};
    for (const Case& c : cases) {
        const RowSplit split = splitRow(c.width);
        EXPECT_EQ(split.groups, c.groups) << c.width;
        EXPECT_EQ(split.singles, c.singles) << c.width;
    }
}

TEST(TexturePixels, OnePixelInBothFormats)
{
    const std::uint8_t pixel[3] = {0x10, 0x20, 0x30}; // blue, green, red
    std::uint32_t word = 0;
    convertRowX8R8G8B8(pixel, &word, 1);
    std::uint8_t bytes[4];
    // Copying the word out checks the order in memory, which is blue first and the filled top byte
    // last on a little-endian machine.
    std::memcpy(bytes, &word, 4);
    EXPECT_EQ(bytes[0], 0x10);
    EXPECT_EQ(bytes[1], 0x20);
    EXPECT_EQ(bytes[2], 0x30);
    EXPECT_EQ(bytes[3], 0xFF);

    std::uint16_t half = 0;
    convertRowA1R5G5B5(pixel, &half, 1);
    EXPECT_EQ(half & 0x8000, 0x8000);
    // Each channel loses its low three bits: red 0x30 >> 3 = 6, green 0x20 >> 3 = 4, blue 0x10 >>
    // 3 = 2.
    EXPECT_EQ((half >> 10) & 0x1F, 6);
    EXPECT_EQ((half >> 5) & 0x1F, 4);
    EXPECT_EQ(half & 0x1F, 2);
}

TEST(TexturePixels, GroupPathMatchesThePixelByPixelRule)
{
    // 4, 8 and 64 are whole groups, 5 to 7 add one to three single pixels after one group, and 318
    // has many groups plus two singles.
    for (int width : {318, 4, 5, 6, 7, 8, 64}) {
        const std::vector<std::uint8_t> row = patternRow(width);
        // One spare word past the end catches a write beyond the row.
        std::vector<std::uint32_t> out(static_cast<size_t>(width) + 1, 0x12345678u);
        convertRowX8R8G8B8(row.data(), out.data(), width);
        for (int i = 0; i < width; ++i) {
            const std::uint32_t expected =
                0xFF000000u | (std::uint32_t(row[i * 3 + 2]) << 16) | (std::uint32_t(row[i * 3 + 1]) << 8) | row[i * 3];
            ASSERT_EQ(out[i], expected) << "width " << width << " pixel " << i;
        }
        EXPECT_EQ(out[width], 0x12345678u) << width;
    }
}

TEST(TexturePixels, SixteenBitPathKeepsTheTopFiveBits)
{
    struct Case {
        std::uint8_t blue, green, red;
        std::uint16_t expected;
    };
    // 0x07 lies wholly in the dropped bits, so it must vanish and not round up. 0x08 is the lowest
    // kept bit and lands on bit 0 for blue, 5 for green and 10 for red. The top bit is set even
    // for black.
    const Case cases[] = {
        {0x00, 0x00, 0x00, 0x8000}, {0xFF, 0xFF, 0xFF, 0xFFFF}, {0x07, 0x07, 0x07, 0x8000},
        {0x08, 0x00, 0x00, 0x8001}, {0x00, 0x08, 0x00, 0x8020}, {0x00, 0x00, 0x08, 0x8400},
    };
    for (const Case& c : cases) {
        const std::uint8_t pixel[3] = {c.blue, c.green, c.red};
        std::uint16_t out = 0;
        convertRowA1R5G5B5(pixel, &out, 1);
        EXPECT_EQ(out, c.expected) << int(c.blue) << "," << int(c.green) << "," << int(c.red);
    }
}

} // namespace
