// The codec's scaling and its mip halving give exactly the bytes of stb's resizer called
// the plain way (channels reordered to R, G, B, A and back around each call), on random
// pictures, on every pair of byte values, and on the game's own pictures.
#include "platform/files/Files.h"
#include "platform/gfx/TextureLevels.h"
#include "platform/stb/StbImageCodec.h"

#include <stb/stb_image_resize.h>

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {

using namespace platform::gfx;

// The resizer as stb documents its use, on R, G, B, A bytes.
Image stbResize(const Image& source, int width, int height, ResizeFilter filter)
{
    std::vector<unsigned char> in(source.pixels.size() * 4);
    for (std::size_t i = 0; i < source.pixels.size(); ++i) {
        const Argb p = source.pixels[i];
        in[i * 4 + 0] = static_cast<unsigned char>(p >> 16);
        in[i * 4 + 1] = static_cast<unsigned char>(p >> 8);
        in[i * 4 + 2] = static_cast<unsigned char>(p);
        in[i * 4 + 3] = static_cast<unsigned char>(p >> 24);
    }
    std::vector<unsigned char> out(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    stbir_resize_uint8_generic(in.data(), source.width, source.height, source.width * 4, out.data(), width, height,
                               width * 4, 4, STBIR_ALPHA_CHANNEL_NONE, 0, STBIR_EDGE_CLAMP,
                               filter == ResizeFilter::Box ? STBIR_FILTER_BOX : STBIR_FILTER_TRIANGLE,
                               STBIR_COLORSPACE_LINEAR, nullptr);
    Image result;
    result.width = width;
    result.height = height;
    result.hasAlpha = source.hasAlpha;
    result.pixels.resize(out.size() / 4);
    for (std::size_t i = 0; i < result.pixels.size(); ++i) {
        const unsigned char* p = out.data() + i * 4;
        result.pixels[i] = (Argb{p[3]} << 24) | (Argb{p[0]} << 16) | (Argb{p[1]} << 8) | p[2];
    }
    return result;
}

Image randomImage(int width, int height, std::uint32_t seed)
{
    std::mt19937 random(seed);
    Image image;
    image.width = width;
    image.height = height;
    image.hasAlpha = true;
    image.pixels.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    for (Argb& p : image.pixels)
        p = random();
    return image;
}

// Every level of the chain as stb alone makes it.
void expectChainAsStbMakesIt(const Image& picture, const std::string& name)
{
    platform::real::StbImageCodec codec;
    const std::uint32_t width = surfaceSide(SIZE_DEFAULT, static_cast<std::uint32_t>(picture.width));
    const std::uint32_t height = surfaceSide(SIZE_DEFAULT, static_cast<std::uint32_t>(picture.height));
    const std::uint32_t count = mipLevelCount(SIZE_DEFAULT, width, height);
    const std::vector<Image> levels = buildTextureLevels(codec, picture, width, height, count);
    ASSERT_EQ(levels.size(), count) << name;
    Image expected = picture.width == static_cast<int>(width) && picture.height == static_cast<int>(height)
                         ? picture
                         : stbResize(picture, static_cast<int>(width), static_cast<int>(height),
                                     ResizeFilter::Triangle);
    for (std::uint32_t level = 0; level < count; ++level) {
        ASSERT_EQ(levels[level].width, expected.width) << name << " level " << level;
        ASSERT_EQ(levels[level].height, expected.height) << name << " level " << level;
        EXPECT_EQ(levels[level].pixels, expected.pixels) << name << " level " << level;
        expected = stbResize(expected, std::max(1, expected.width / 2), std::max(1, expected.height / 2),
                             ResizeFilter::Box);
    }
}

TEST(StbScalingExactness, RandomPicturesScaleAndHalveToStbsBytes)
{
    struct Case {
        int width, height;
    };
    // Scaled up onto the surface, exactly square, one side already a power of two,
    // and a long strip whose last levels halve one side only.
    for (const Case c : {Case{640, 480}, Case{256, 256}, Case{100, 64}, Case{64, 4}, Case{3, 5}}) {
        expectChainAsStbMakesIt(randomImage(c.width, c.height, static_cast<std::uint32_t>(c.width * 1000 + c.height)),
                                std::to_string(c.width) + "x" + std::to_string(c.height));
    }
}

TEST(StbScalingExactness, EveryPairOfBytesHalvesToStbsByte)
{
    // The upper row of each 2 x 2 block holds one pair of byte values (every pair once,
    // in every channel); the lower rows are random.
    Image image = randomImage(512, 512, 7);
    for (std::uint32_t i = 0; i < 256; ++i) {
        for (std::uint32_t j = 0; j < 256; ++j) {
            image.pixels[2 * i * 512 + 2 * j] = i * 0x01010101u;
            image.pixels[2 * i * 512 + 2 * j + 1] = j * 0x01010101u;
        }
    }
    platform::real::StbImageCodec codec;
    EXPECT_EQ(codec.resize(image, 256, 256, ResizeFilter::Box).pixels,
              stbResize(image, 256, 256, ResizeFilter::Box).pixels);
}

TEST(StbScalingExactness, TheGamesPicturesMakeStbsChains)
{
    platform::real::StbImageCodec codec;
    for (const char* file : {"Texture/title.png", "Texture/a.png", "Model/bg1.png", "Font/fonts.png"}) {
        const auto bytes = platform::files::readWholeFile(std::string(VALMORET_SOURCE_DIR) + "/data/Media/" + file);
        ASSERT_TRUE(bytes) << file;
        Image picture;
        ASSERT_TRUE(codec.decode(bytes->data(), bytes->size(), picture)) << file;
        expectChainAsStbMakesIt(picture, file);
    }
}

} // namespace
