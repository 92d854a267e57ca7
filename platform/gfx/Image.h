// A decoded picture in memory and the decoder service that makes and rescales one.
#pragma once

#include "platform/gfx/Math.h"

#include <cstddef>
#include <vector>

namespace platform::gfx {

// Pixels row by row from the top-left, each 0xAARRGGBB.
struct Image {
    int width = 0;
    int height = 0;
    // False when the file had no alpha channel (every pixel then has alpha 0xFF).
    bool hasAlpha = false;
    std::vector<Argb> pixels;
};

enum class ResizeFilter {
    Triangle, // scaling an image onto its surface
    Box,      // halving a level into the next mip level
};

// Decodes PNG, BMP, JPG and TGA files; the real one sits on a library, the fake is scripted.
class ImageCodec {
public:
    virtual ~ImageCodec() = default;

    // False for anything that is not a readable image (out is then left empty).
    virtual bool decode(const void* data, std::size_t size, Image& out) = 0;

    // The picture's size from its header alone, without decoding its pixels; false for
    // anything decode would refuse before decoding.
    virtual bool readSize(const void* data, std::size_t size, int& width, int& height) = 0;

    // The picture scaled to width x height (both at least 1).
    virtual Image resize(const Image& source, int width, int height, ResizeFilter filter) = 0;
};

} // namespace platform::gfx
