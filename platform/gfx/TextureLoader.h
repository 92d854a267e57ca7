// Textures made from image files or their bytes as the device's helper library makes
// them: each side rounded up to a power of two, the picture scaled to fill it, the full
// mip chain, the managed pool, and the source picture's own description reported.
// Also the fill of every texel of every level through a callback.
#pragma once

#include "platform/com/Ref.h"
#include "platform/com/Result.h"
#include "platform/gfx/Device.h"
#include "platform/gfx/TextureLevels.h"

#include <cstddef>
#include <string>

namespace platform::gfx {

// A failed decode: the bytes are no image this loader reads.
inline constexpr HResult E_INVALID_IMAGE_DATA = resultCode(0x88760B59u);

// The picture as found in the file, before any scaling.
struct ImageInfo {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::uint32_t depth = 1;
    std::uint32_t mipLevels = 1;
    Format format = Format::Unknown; // A8R8G8B8 with alpha, X8R8G8B8 without
};

struct TextureLoadOptions {
    std::uint32_t width = SIZE_DEFAULT;     // SIZE_DEFAULT: the picture's, rounded up to a power of two
    std::uint32_t height = SIZE_DEFAULT;
    std::uint32_t mipLevels = SIZE_DEFAULT; // SIZE_DEFAULT or 0: the full chain
    std::uint32_t usage = usage::NONE;
    Format format = Format::Unknown;        // Unknown: from the file
    Pool pool = Pool::Managed;
};

HResult createTextureFromFileEx(Device& device, const std::string& path, const TextureLoadOptions& options,
                                ImageInfo* info, com::Ref<Texture>& texture);

HResult createTextureFromFileInMemoryEx(Device& device, const void* data, std::size_t size,
                                        const TextureLoadOptions& options, ImageInfo* info,
                                        com::Ref<Texture>& texture);

// With every option at its default.
HResult createTextureFromFile(Device& device, const std::string& path, com::Ref<Texture>& texture);
HResult createTextureFromFileInMemory(Device& device, const void* data, std::size_t size,
                                      com::Ref<Texture>& texture);

// Gives the colour of the texel at texCoord (its centre, 0..1 across the level);
// texelSize is one texel's size in the same units.
using FillCallback = ColorValue (*)(const Vector2& texCoord, const Vector2& texelSize, void* data);

// Writes the callback's colour into every texel of every level.
HResult fillTexture(Texture& texture, FillCallback callback, void* data);

} // namespace platform::gfx
