// How a texture made from an image file is laid out: the surface size chosen for the
// image, the mip chain below it, and the pixels of every level.
#pragma once

#include "platform/gfx/Image.h"

#include <cstdint>
#include <vector>

namespace platform::gfx {

// Asked for in place of a size or a level count: "choose as the loader does".
inline constexpr std::uint32_t SIZE_DEFAULT = 0xFFFFFFFFu;

// The smallest power of two that holds value (1 for 0).
std::uint32_t nextPowerOfTwo(std::uint32_t value);

// The surface side for an image side: a power of two unless one was asked for.
std::uint32_t surfaceSide(std::uint32_t requested, std::uint32_t imageSide);

// Levels of a full chain from width x height down to 1 x 1.
std::uint32_t fullMipChainLength(std::uint32_t width, std::uint32_t height);

// The level count to make: the full chain for 0 or SIZE_DEFAULT, else at most the full chain.
std::uint32_t mipLevelCount(std::uint32_t requested, std::uint32_t width, std::uint32_t height);

// Every level's pixels: the image scaled to fill width x height, then each level
// box-filtered from the one above, halving each side down to 1.
std::vector<Image> buildTextureLevels(ImageCodec& codec, const Image& image, std::uint32_t width,
                                      std::uint32_t height, std::uint32_t levels);

} // namespace platform::gfx
