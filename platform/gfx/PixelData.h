// Whether a picture file has the bytes for the pixels its header claims, checked before
// an image library decodes it: the library fills what is missing from a cut-off TGA, BMP
// or JPG with black, so a few hundred bytes could make a picture of a hundred megabytes.
#pragma once

#include <cstdint>
#include <span>

namespace platform::gfx {

// True for a TGA, BMP or JPG whose bytes are too few for width x height pixels even at
// the best packing its kind allows; false for one that may hold them and for anything
// else (a PNG's missing data makes the library fail on its own).
bool isShortOfPixels(std::span<const std::uint8_t> bytes, int width, int height);

} // namespace platform::gfx
