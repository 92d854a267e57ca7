// Surface sizing and the mip chain of textures loaded from image files.
#include "platform/gfx/TextureLevels.h"

#include <algorithm>

namespace platform::gfx {

// Settles the layout of a texture before its pixels are made: surfaceSide picks each side,
// mipLevelCount the number of levels, and buildTextureLevels then produces one image per level
// from those figures. The first two treat 0 and SIZE_DEFAULT alike, as a request to choose.
std::uint32_t nextPowerOfTwo(std::uint32_t value)
{
    std::uint32_t result = 1;
    // The upper bound matters: shifting 0x80000000 once more would give 0, and the loop would
    // never end for larger values.
    while (result < value && result < 0x80000000u)
        result <<= 1;
    return result;
}

std::uint32_t surfaceSide(std::uint32_t requested, std::uint32_t imageSide)
{
    if (requested == SIZE_DEFAULT || requested == 0)
        return nextPowerOfTwo(imageSide);
    return requested;
}

std::uint32_t fullMipChainLength(std::uint32_t width, std::uint32_t height)
{
    std::uint32_t levels = 1;
    // The longer side decides: 256 x 64 halves eight times to reach 1, giving 9 levels.
    for (std::uint32_t side = std::max(width, height); side > 1; side >>= 1)
        ++levels;
    return levels;
}

std::uint32_t mipLevelCount(std::uint32_t requested, std::uint32_t width, std::uint32_t height)
{
    const std::uint32_t full = fullMipChainLength(width, height);
    if (requested == SIZE_DEFAULT || requested == 0)
        return full;
    return std::min(requested, full);
}

std::vector<Image> buildTextureLevels(ImageCodec& codec, const Image& image, std::uint32_t width,
                                      std::uint32_t height, std::uint32_t levels)
{
    std::vector<Image> result;
    result.reserve(levels);
    if (image.width == static_cast<int>(width) && image.height == static_cast<int>(height))
        result.push_back(image);
    else
        result.push_back(codec.resize(image, static_cast<int>(width), static_cast<int>(height),
                                      ResizeFilter::Triangle));
    for (std::uint32_t level = 1; level < levels; ++level) {
        const Image& above = result.back();
        // The shorter side reaches 1 first and stays there, so 4 x 1 is followed by 2 x 1 and not
        // 2 x 0.
        const int levelWidth = std::max(1, above.width / 2);
        const int levelHeight = std::max(1, above.height / 2);
        result.push_back(codec.resize(above, levelWidth, levelHeight, ResizeFilter::Box));
    }
    return result;
}

} // namespace platform::gfx
