// Texture loading, quads with stage 0 modulating texel by colour, and the fill.
#include "framework/drawing/Texture.h"

#include "framework/drawing/ScreenQuad.h"
#include "framework/pack/ArchiveReader.h"
#include "platform/gfx/TextureLoader.h"

using platform::gfx::TextureArg;
using platform::gfx::TextureOp;
using platform::gfx::TextureStageState;
using platform::gfx::stateValue;

namespace {

// Obtains a device texture from a file, from a pack entry or as a render target, draws it through
// drawQuad and fills it with one colour. An empty texture reference is the sign that nothing was
// created, and fill tests it before working. The fill colour travels to this callback as an
// untyped pointer, and the texel's place is ignored, so each texel gets the same value.
platform::gfx::ColorValue fillColorCallback(const platform::gfx::Vector2&, const platform::gfx::Vector2&, void* data)
{
    return *static_cast<const platform::gfx::ColorValue*>(data);
}

} // namespace

Texture::Texture(platform::gfx::Device* owner, const std::string& path, ArchiveReader* pack) : device(owner)
{
    if (device == nullptr)
        return;
    platform::gfx::ImageInfo info;
    // With a pack, a path it does not contain loads nothing: there is no second try on disk, and
    // the empty reference ends the constructor below.
    if (pack == nullptr) {
        platform::gfx::createTextureFromFileEx(*device, path, {}, &info, texture);
    } else if (const ArchiveEntry* entry = pack->find(path)) {
        platform::gfx::createTextureFromFileInMemoryEx(*device, entry->data, entry->size, {}, &info, texture);
    }
    platform::gfx::SurfaceDesc desc;
    if (!texture || !texture->getLevelDesc(0, desc))
        return;
    // The surface may be larger than the image it holds, so both sizes are kept.
    surfaceWidth = static_cast<int>(desc.width);
    surfaceHeight = static_cast<int>(desc.height);
    imageWidth = static_cast<int>(info.width);
    imageHeight = static_cast<int>(info.height);
}

Texture::Texture(platform::gfx::Device* owner, int width, int height)
    : device(owner), surfaceWidth(width), surfaceHeight(height), imageWidth(width), imageHeight(height)
{
    if (device == nullptr || width <= 0 || height <= 0)
        return;
    // One level in the default pool, where Direct3D 9 requires render targets to live; such a
    // texture must be released before the device is reset.
    device->createTexture(static_cast<std::uint32_t>(width), static_cast<std::uint32_t>(height), 1,
                          platform::gfx::usage::RENDER_TARGET, platform::gfx::Format::A8R8G8B8,
                          platform::gfx::Pool::Default, texture);
}

Texture::~Texture() = default;

void Texture::draw(float x, float y, float w, float h, float u, float v, float du, float dv, std::uint32_t colour)
{
    // The full stage setup is repeated for each draw because drawRect leaves stage 0 selecting the
    // colour alone.
    device->setTextureStageState(0, TextureStageState::ColorOp, stateValue(TextureOp::Modulate));
    device->setTextureStageState(0, TextureStageState::ColorArg1, stateValue(TextureArg::Texture));
    device->setTextureStageState(0, TextureStageState::ColorArg2, stateValue(TextureArg::Diffuse));
    device->setTextureStageState(0, TextureStageState::AlphaOp, stateValue(TextureOp::Modulate));
    device->setTextureStageState(0, TextureStageState::AlphaArg1, stateValue(TextureArg::Texture));
    device->setTextureStageState(0, TextureStageState::AlphaArg2, stateValue(TextureArg::Diffuse));
    device->setTexture(0, texture.get());
    drawQuad(device, x, y, w, h, u, v, du, dv, colour);
}

void Texture::drawAt(float x, float y, std::uint32_t colour)
{
    // Coordinates 0 to 1 span the whole surface, scaled to the image's size: a 100 x 60 image on a
    // 128 x 64 surface still covers 100 x 60 pixels.
    draw(x, y, static_cast<float>(imageWidth), static_cast<float>(imageHeight), 0.0f, 0.0f, 1.0f, 1.0f, colour);
}

void Texture::fill(const platform::gfx::ColorValue& colour)
{
    if (!texture)
        return;
    platform::gfx::ColorValue value = colour;
    platform::gfx::fillTexture(*texture, fillColorCallback, &value);
}
