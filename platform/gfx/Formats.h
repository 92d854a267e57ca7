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

} // namespace platform::gfx
