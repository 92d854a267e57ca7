// An image file in a managed device texture that remembers the image's own size and
// its surface's, drawn as screen quads; or a render-target texture of a given size.
#pragma once

#include "platform/com/Ref.h"
#include "platform/gfx/Device.h"

#include <cstdint>
#include <string>

class ArchiveReader;

class Texture {
public:
    // Loads the image file at path (from pack when one is given); a failed load
    // leaves no texture and every size 0.
    Texture(platform::gfx::Device* device, const std::string& path, ArchiveReader* pack = nullptr);
    // A width x height render target.
    Texture(platform::gfx::Device* device, int width, int height);
    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    // Part (u, v)-(u + du, v + dv) of the texture on the rectangle, texel times colour.
    void draw(float x, float y, float w, float h, float u, float v, float du, float dv, std::uint32_t colour);
    // The whole image at its own size.
    void drawAt(float x, float y, std::uint32_t colour);
    // Every texel of every level in the colour.
    void fill(const platform::gfx::ColorValue& colour);

    platform::gfx::Texture* getTexture() const { return texture.get(); }
    int getSurfaceWidth() const { return surfaceWidth; }
    int getSurfaceHeight() const { return surfaceHeight; }
    int getImageWidth() const { return imageWidth; }
    int getImageHeight() const { return imageHeight; }

private:
    platform::gfx::Device* device;
    platform::com::Ref<platform::gfx::Texture> texture;
    int surfaceWidth = 0;
    int surfaceHeight = 0;
    int imageWidth = 0;
    int imageHeight = 0;
};
