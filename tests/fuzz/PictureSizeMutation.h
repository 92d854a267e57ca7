// The video target's frame-size mutation. The picture size that AVI and ASF files name
// in their video stream's BITMAPINFOHEADER, MPEG video in its sequence header and JPEG
// pictures in their frame header is the one the decoders use; the fuzzer's own
// mutations almost never change it into a size that still decodes.
#pragma once

#include <cstddef>
#include <cstdint>

namespace fuzz {

struct PictureSize {
    int width;
    int height;
};

// A size to try, from a random number: every size from 1 x 1 to 40 x 40, common and odd
// ones, and any up to 4096 x 2160.
PictureSize pickPictureSize(std::uint32_t random);

// Writes the size into every picture size field found in the file's bytes (where a field
// cannot hold it, the largest it can); returns how many it wrote.
int writePictureSize(std::uint8_t* bytes, std::size_t size, PictureSize picture);

} // namespace fuzz
