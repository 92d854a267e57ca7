// The image decoder on stb_image (PNG, BMP, JPG, TGA) and stb_image_resize.
#pragma once

#include "platform/gfx/Image.h"

namespace platform::real {

class StbImageCodec final : public gfx::ImageCodec {
public:
    bool decode(const void* data, std::size_t size, gfx::Image& out) override;
    bool readSize(const void* data, std::size_t size, int& width, int& height) override;
    gfx::Image resize(const gfx::Image& source, int width, int height, gfx::ResizeFilter filter) override;
};

} // namespace platform::real
