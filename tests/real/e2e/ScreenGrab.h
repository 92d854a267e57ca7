// The X server's screen read back with xwd, for tests that watch a program from
// outside its process, and the pieces of it the tests look at.
#pragma once

#include "platform/gfx/Image.h"

#include <optional>
#include <string>

namespace testsupport {

// The picture of an XWD file as xwd writes a true-colour screen (ZPixmap, 32 or
// 24 bits a pixel); nothing for any other layout or a short file.
std::optional<platform::gfx::Image> decodeXwd(const std::string& bytes);

// The whole screen of $DISPLAY; nothing when xwd fails.
std::optional<platform::gfx::Image> grabScreen();

// What the X window of this id (as xdotool prints it) shows; nothing when xwd fails.
std::optional<platform::gfx::Image> grabWindow(const std::string& id);

// Whether both pictures have the same size and the same pixels in the rows [top, bottom).
bool sameRows(const platform::gfx::Image& a, const platform::gfx::Image& b, int top, int bottom);

// Writes the picture as a PNG file, making its folder first.
void savePng(const platform::gfx::Image& image, const std::string& path);

} // namespace testsupport
