// A device texture in GL: every level kept in memory for locking (as a managed texture
// is) and uploaded to its GL texture when unlocked, after the draws still waiting to
// be sent (which must show the texels they were drawn with).
#pragma once

#include "platform/gfx/Texture.h"
#include "platform/gl/GlObjects.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace platform::real {

class GlDrawQueue;

class GlTexture final : public gfx::Texture {
public:
    // A texture of the given size and format; draws waiting in `queue` are sent before
    // its texels change.
    GlTexture(std::uint32_t width, std::uint32_t height, std::uint32_t levels, std::uint32_t usage,
              gfx::Format format, gfx::Pool pool, std::weak_ptr<GlDrawQueue> queue = {});

    // Whether the format and size can be held.
    static bool supports(gfx::Format format, std::uint32_t width, std::uint32_t height);

    std::uint32_t levelCount() const override { return static_cast<std::uint32_t>(levels.size()); }
    bool getLevelDesc(std::uint32_t level, gfx::SurfaceDesc& desc) const override;
    bool lockRect(std::uint32_t level, gfx::LockedRect& locked) override;
    bool unlockRect(std::uint32_t level) override;

    GLuint name() const { return texture.get(); }
    // Every texel of every level has alpha 1, as formats without alpha always do;
    // worked out at the first question after a change.
    bool opaque() const;

private:
    struct Level {
        gfx::SurfaceDesc desc;
        std::vector<std::uint8_t> bytes;
        bool locked = false;
    };

    ~GlTexture() override;

    void upload(std::uint32_t level);

    GlTextureName texture;
    std::vector<Level> levels;
    std::weak_ptr<GlDrawQueue> queue;
    mutable bool opacityKnown = false;
    mutable bool opaqueTexels = false;
};

} // namespace platform::real
