// PNG fixtures made on the fly: pictures of known pixels written to bytes or files.
#pragma once

#include "platform/gfx/Image.h"

#include <string>

namespace testsupport {

// The picture as PNG bytes: RGBA, or RGB when it has no alpha.
std::string encodePng(const platform::gfx::Image& image);

// A width x height picture whose pixel (x, y) is pixel(x, y).
platform::gfx::Image makeImage(int width, int height, bool hasAlpha, platform::gfx::Argb (*pixel)(int x, int y));

void writeFile(const std::string& path, const std::string& bytes);

} // namespace testsupport
