// Surface sizes and mip chains of textures loaded from image files.
#include "platform/fake/FakeCodecs.h"
#include "platform/gfx/TextureLevels.h"

#include <gtest/gtest.h>

namespace {

using namespace platform::gfx;

// Checks how the surface for an image is sized, how many mip levels it gets and what the levels
// contain. The first two tests compare plain numbers from tables; the last builds a whole chain
// with the fake codec and looks at sizes and pixels.
TEST(TextureLevels, SurfaceSidesRoundUpToPowersOfTwoUnlessGiven)
{
    struct Case {
        std::uint32_t requested;
        std::uint32_t image;
        std::uint32_t surface;
    };
    // SIZE_DEFAULT and 0 both take the image side and round it up, as 257 to 512, while a power of
    // two stays. A given side of 100 is used as it is.
    const Case cases[] = {
        {SIZE_DEFAULT, 100, 128}, {SIZE_DEFAULT, 50, 64}, {SIZE_DEFAULT, 64, 64}, {SIZE_DEFAULT, 1, 1},
        {SIZE_DEFAULT, 257, 512}, {0, 640, 1024},         {100, 37, 100},
    };
    for (const Case& c : cases)
        EXPECT_EQ(surfaceSide(c.requested, c.image), c.surface) << c.requested << " " << c.image;
}

TEST(TextureLevels, FullChainGoesDownToOneByOne)
{
    struct Case {
        std::uint32_t requested;
        std::uint32_t width;
        std::uint32_t height;
        std::uint32_t levels;
    };
    // The longer side decides: 128 halves to 1 in 8 levels. A request beyond the chain is cut, so
    // 20 levels for 4 x 4 become 3.
    const Case cases[] = {
        {SIZE_DEFAULT, 128, 64, 8}, {0, 256, 256, 9}, {SIZE_DEFAULT, 1, 1, 1},
        {1, 128, 64, 1},            {3, 128, 64, 3},  {20, 4, 4, 3},
    };
    for (const Case& c : cases)
        EXPECT_EQ(mipLevelCount(c.requested, c.width, c.height), c.levels) << c.width << "x" << c.height;
}

TEST(TextureLevels, LevelsHalveEachSideAndKeepTheImage)
{
    platform::fake::FakeImageCodec codec;
    Image image;
    image.width = 2;
    image.height = 1;
    image.pixels = {0xFF0000FFu, 0xFFFF0000u};
    const std::vector<Image> levels = buildTextureLevels(codec, image, 8, 2, 4);
    ASSERT_EQ(levels.size(), 4u);
    // A side that has reached 1 stays there while the other goes on halving.
    const int sizes[4][2] = {{8, 2}, {4, 1}, {2, 1}, {1, 1}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(levels[i].width, sizes[i][0]);
        EXPECT_EQ(levels[i].height, sizes[i][1]);
    }
    // The picture fills the surface: left half blue, right half red.
    EXPECT_EQ(levels[0].pixels[0], 0xFF0000FFu);
    // Rows are 8 wide, so 3 and 4 lie on either side of the middle of the first row, and 15 is the
    // last texel of the second.
    EXPECT_EQ(levels[0].pixels[3], 0xFF0000FFu);
    EXPECT_EQ(levels[0].pixels[4], 0xFFFF0000u);
    EXPECT_EQ(levels[0].pixels[15], 0xFFFF0000u);
}

} // namespace
