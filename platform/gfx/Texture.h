// A texture of the graphics device: levels of texels that the program can lock and
// fill, shared by reference count (the last release deletes it).
#pragma once

#include "platform/com/RefCounted.h"
#include "platform/gfx/GfxTypes.h"

#include <cstdint>

namespace platform::gfx {

// The longest side, in texels, of a texture the device makes.
inline constexpr std::uint32_t MAX_TEXTURE_SIDE = 8192;

// The texels of one locked level: rows of `pitch` bytes, row 0 first.
struct LockedRect {
    std::int32_t pitch = 0;
    void* bits = nullptr;
};

class Texture : public com::RefCounted {
public:
    virtual std::uint32_t levelCount() const = 0;
    // False when the level does not exist.
    virtual bool getLevelDesc(std::uint32_t level, SurfaceDesc& desc) const = 0;
    // Gives the level's texels for writing until unlockRect; false when the level
    // does not exist or is locked already.
    virtual bool lockRect(std::uint32_t level, LockedRect& locked) = 0;
    // Ends the lock; what was written is drawn from now on.
    virtual bool unlockRect(std::uint32_t level) = 0;

protected:
    ~Texture() override = default;
};

} // namespace platform::gfx
