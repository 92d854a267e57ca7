// Facts about pixel formats shared by the backends.
#pragma once

#include "platform/gfx/GfxTypes.h"

#include <cstdint>

namespace platform::gfx {

// Bytes per texel of a format; 0 for Unknown.
constexpr std::uint32_t bytesPerTexel(Format format)
{
    switch (format) {
    case Format::A8R8G8B8:
    case Format::X8R8G8B8:
        return 4;
    case Format::A1R5G5B5:
    case Format::R5G6B5:
    case Format::D16:
        return 2;
    case Format::Unknown:
        break;
    }
    return 0;
}

// Levels of a full chain for a size: halving to 1 x 1 (a 100 x 50 size has 7).
constexpr std::uint32_t fullChainLevels(std::uint32_t width, std::uint32_t height)
{
    std::uint32_t levels = 1;
    while (width > 1 || height > 1) {
        width = width > 1 ? width / 2 : 1;
        height = height > 1 ? height / 2 : 1;
        ++levels;
    }
    return levels;
}

} // namespace platform::gfx
