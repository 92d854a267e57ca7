// Reading .ico files (their largest image, PNG or BMP inside) and the program's
// built-in icon picture.
#pragma once

#include "platform/gfx/Image.h"
#include "platform/window/WindowSystem.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace platform::window {

// The largest image of an icon file; PNG images go through the codec. False for
// anything damaged or of a kind icons do not hold.
bool decodeIconFile(std::span<const std::uint8_t> bytes, gfx::ImageCodec& codec, gfx::Image& out);

// The icon shown when the program has no icon file: 32 x 32 pixels.
gfx::Image builtInIcon();

// The icons a window system has loaded, by handle.
class IconLibrary {
public:
    // Reads and decodes an icon file (PNG images through the installed image codec);
    // None when it is missing or unreadable.
    IconHandle loadFromFile(const std::string& path);
    IconHandle loadBuiltIn();
    // The picture of an icon, or null for None and unknown handles.
    const gfx::Image* image(IconHandle icon) const;

private:
    IconHandle add(gfx::Image image);
    std::vector<gfx::Image> icons;
};

} // namespace platform::window
