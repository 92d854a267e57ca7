// Texture levels in memory and in GL. The device's 32-bit texels are 0xAARRGGBB words,
// that is B, G, R, A bytes: GL reads them as BGRA; X8R8G8B8 reads its alpha as one.
#include "platform/gl/GlTexture.h"

#include "platform/gfx/Formats.h"
#include "platform/gl/GlDrawQueue.h"

#include <algorithm>

namespace platform::real {

namespace {

struct GlFormat {
    GLint internalFormat;
    GLenum format;
    GLenum type;
};

GlFormat glFormatOf(gfx::Format format)
{
    switch (format) {
    case gfx::Format::R5G6B5:
        return {GL_RGB565, GL_RGB, GL_UNSIGNED_SHORT_5_6_5};
    case gfx::Format::A1R5G5B5:
        return {GL_RGB5_A1, GL_BGRA, GL_UNSIGNED_SHORT_1_5_5_5_REV};
    default:
        break;
    }
    // Both 32-bit formats share this layout; X8R8G8B8 differs only by the alpha swizzle set in the
    // constructor. The constructor does not check its format, so supports() has to be asked first.
    return {GL_RGBA8, GL_BGRA, GL_UNSIGNED_BYTE};
}

// Binds a texture for an upload and puts back what unit 0 held, so the renderer's
// record of the binding stays true.
class TextureBinding {
public:
    explicit TextureBinding(GLuint texture)
    {
        // The query and both binds act on the active texture unit, so the unit must not change
        // while this object lives, or the destructor would put the name back on another unit.
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &previous);
        glBindTexture(GL_TEXTURE_2D, texture);
    }
    ~TextureBinding() { glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(previous)); }
    TextureBinding(const TextureBinding&) = delete;
    TextureBinding& operator=(const TextureBinding&) = delete;

private:
    GLint previous = 0;
};

bool opaqueLevel(gfx::Format format, const std::vector<std::uint8_t>& bytes)
{
    // Texels are little-endian words: the alpha is the high byte or the high bit.
    switch (format) {
    case gfx::Format::A8R8G8B8:
        for (std::size_t i = 3; i < bytes.size(); i += 4)
            if (bytes[i] != 0xFF)
                return false;
        return true;
    case gfx::Format::A1R5G5B5:
        for (std::size_t i = 1; i < bytes.size(); i += 2)
            if ((bytes[i] & 0x80) == 0)
                return false;
        return true;
    default:
        break;
    }
    return true;
}

} // namespace

bool GlTexture::supports(gfx::Format format, std::uint32_t width, std::uint32_t height)
{
    const bool knownFormat = format == gfx::Format::A8R8G8B8 || format == gfx::Format::X8R8G8B8 ||
                             format == gfx::Format::R5G6B5 || format == gfx::Format::A1R5G5B5;
    return knownFormat && width > 0 && height > 0 && width <= gfx::MAX_TEXTURE_SIDE && height <= gfx::MAX_TEXTURE_SIDE;
}

GlTexture::GlTexture(std::uint32_t width, std::uint32_t height, std::uint32_t levelCount, std::uint32_t usage,
                     gfx::Format format, gfx::Pool pool, std::weak_ptr<GlDrawQueue> pending)
    : texture(makeTexture()), queue(std::move(pending))
{
    const GlFormat gl = glFormatOf(format);
    const TextureBinding binding(texture.get());
    // The rows in memory have no padding. A 3-texel row of R5G6B5 is 6 bytes, and GL's default
    // alignment of 4 would step 8 bytes to the next row.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    for (std::uint32_t i = 0; i < levelCount; ++i) {
        Level level;
        // Each level halves the sides, rounding down but never below 1: level 7 of a 256x64
        // texture is 2x1, since 64 >> 7 is 0.
        level.desc = {format, usage, pool, std::max(1u, width >> i), std::max(1u, height >> i)};
        level.bytes.assign(static_cast<std::size_t>(level.desc.width) * level.desc.height * gfx::bytesPerTexel(format),
                           0);
        glTexImage2D(GL_TEXTURE_2D, static_cast<GLint>(i), gl.internalFormat, static_cast<GLsizei>(level.desc.width),
                     static_cast<GLsizei>(level.desc.height), 0, gl.format, gl.type, level.bytes.data());
        levels.push_back(std::move(level));
    }
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_BASE_LEVEL, 0);
    // Without this limit GL would expect levels down to 1x1 and treat a shorter chain as
    // incomplete when minifying with mipmaps. Three levels give a maximum of 2.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, static_cast<GLint>(levelCount) - 1);
    if (format == gfx::Format::X8R8G8B8)
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_A, GL_ONE);
}

// The body runs before the members are destroyed, so the queue is told while the GL name still
// exists.
GlTexture::~GlTexture()
{
    // GL unbinds a deleted texture: the renderer must not count on what it bound.
    if (const auto pending = queue.lock())
        pending->beforeRelease();
}

bool GlTexture::getLevelDesc(std::uint32_t level, gfx::SurfaceDesc& desc) const
{
    if (level >= levels.size())
        return false;
    desc = levels[level].desc;
    return true;
}

// Locks the whole level, one lock at a time. The pointer leads straight into the level's bytes,
// which are not resized after construction; what is written there reaches GL only through
// unlockRect().
bool GlTexture::lockRect(std::uint32_t level, gfx::LockedRect& locked)
{
    if (level >= levels.size() || levels[level].locked)
        return false;
    Level& l = levels[level];
    l.locked = true;
    locked.pitch = static_cast<std::int32_t>(l.desc.width * gfx::bytesPerTexel(l.desc.format));
    locked.bits = l.bytes.data();
    return true;
}

bool GlTexture::unlockRect(std::uint32_t level)
{
    if (level >= levels.size() || !levels[level].locked)
        return false;
    levels[level].locked = false;
    // The whole level is sent on each unlock, even when the caller only read from it.
    upload(level);
    return true;
}

bool GlTexture::opaque() const
{
    if (!opacityKnown) {
        // GL still holds the texels from before a lock: those being written say nothing yet.
        if (std::any_of(levels.begin(), levels.end(), [](const Level& l) { return l.locked; }))
            return false;
        opaqueTexels = std::all_of(levels.begin(), levels.end(),
                                   [](const Level& l) { return opaqueLevel(l.desc.format, l.bytes); });
        opacityKnown = true;
    }
    return opaqueTexels;
}

void GlTexture::upload(std::uint32_t level)
{
    const Level& l = levels[level];
    opacityKnown = false;
    const GlFormat gl = glFormatOf(l.desc.format);
    if (const auto pending = queue.lock())
        pending->flush();
    const TextureBinding binding(texture.get());
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexSubImage2D(GL_TEXTURE_2D, static_cast<GLint>(level), 0, 0, static_cast<GLsizei>(l.desc.width),
                    static_cast<GLsizei>(l.desc.height), gl.format, gl.type, l.bytes.data());
}

} // namespace platform::real
