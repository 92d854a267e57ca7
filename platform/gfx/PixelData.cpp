// The fewest bytes each kind needs for its pixels:
// - TGA: its 18-byte header, the image id and the colour map, then each pixel whole,
//   or with run-length packing one count byte and one pixel for at most 128 pixels;
// - BMP: from where its header says the pixels start, each pixel's bits, rows unpadded
//   (the library reads no packed BMP);
// - JPG: one bit at least for each 8 x 8 block of the finest component (every block's
//   first coefficient has a code of its own, one bit at the shortest).
#include "platform/gfx/PixelData.h"

#include <cstddef>

namespace platform::gfx {

namespace {

constexpr std::size_t TGA_HEADER = 18;
constexpr std::uint64_t TGA_RUN = 128;
constexpr std::uint64_t JPG_PIXELS_PER_BYTE = 8 * 64;

std::uint32_t little16(const std::uint8_t* at) { return at[0] | static_cast<std::uint32_t>(at[1]) << 8; }

std::uint32_t little32(const std::uint8_t* at)
{
    return little16(at) | static_cast<std::uint32_t>(little16(at + 2)) << 16;
}

std::uint64_t bytesFor(std::uint64_t bits) { return (bits + 7) / 8; }

bool shortTga(std::span<const std::uint8_t> bytes, std::uint64_t pixels)
{
    if (bytes.size() < TGA_HEADER)
        return true;
    const std::uint8_t* header = bytes.data();
    const std::uint64_t colourMap = header[1] == 0 ? 0 : little16(header + 5) * bytesFor(header[7]);
    const std::uint64_t before = TGA_HEADER + header[0] + colourMap;
    if (bytes.size() < before)
        return true;
    const std::uint64_t pixelBytes = bytesFor(header[16]);
    const bool runLength = (header[2] & 8) != 0;
    const std::uint64_t needed =
        runLength ? (pixels + TGA_RUN - 1) / TGA_RUN * (1 + pixelBytes) : pixels * pixelBytes;
    return bytes.size() - before < needed;
}

bool shortBmp(std::span<const std::uint8_t> bytes, std::uint64_t width, std::uint64_t height)
{
    constexpr std::size_t FILE_HEADER = 14;
    constexpr std::size_t SMALLEST_INFO = 12;
    if (bytes.size() < FILE_HEADER + SMALLEST_INFO)
        return true;
    const std::uint32_t infoSize = little32(bytes.data() + FILE_HEADER);
    const std::size_t bitsAt = FILE_HEADER + (infoSize == SMALLEST_INFO ? 10 : 14);
    if (bytes.size() < bitsAt + 2)
        return true;
    const std::uint64_t bits = little16(bytes.data() + bitsAt);
    const std::uint64_t pixelsAt = little32(bytes.data() + 10);
    const std::uint64_t before = pixelsAt > FILE_HEADER + SMALLEST_INFO ? pixelsAt : FILE_HEADER + SMALLEST_INFO;
    return bytes.size() < before || bytes.size() - before < height * bytesFor(width * bits);
}

} // namespace

bool isShortOfPixels(std::span<const std::uint8_t> bytes, int width, int height)
{
    if (width <= 0 || height <= 0 || bytes.size() < 2)
        return false;
    const auto w = static_cast<std::uint64_t>(width), h = static_cast<std::uint64_t>(height);
    const std::uint8_t first = bytes[0];
    const std::uint8_t second = bytes[1];
    if (first == 0xFF && second == 0xD8)
        return bytes.size() * JPG_PIXELS_PER_BYTE < w * h;
    if (first == 'B' && second == 'M')
        return shortBmp(bytes, w, h);
    const unsigned tgaType = bytes.size() > 2 ? bytes[2] & ~8u : 0u;
    if (second <= 1 && tgaType >= 1 && tgaType <= 3)
        return shortTga(bytes, w * h);
    return false;
}

} // namespace platform::gfx
