// Pixel conversion of the texture renderer, run once per frame on the streaming thread.
#include "video/TexturePixels.h"

#include <bit>
#include <cstring>

// Turns rows of 24-bit pixels into opaque 32-bit or 16-bit texels. The 32-bit path loads three
// words for four pixels and needs the first byte in memory to be the lowest, hence this check; the
// 16-bit path goes byte by byte.
static_assert(std::endian::native == std::endian::little, "the 32-bit path reads little-endian words");

RowSplit splitRow(int width)
{
    if (width <= 0)
        return {};
    // A width of 7 gives one group and 3 singles.
    return {width / 4, width % 4};
}

void convertRowX8R8G8B8(const std::uint8_t* source, std::uint32_t* target, int width)
{
    const RowSplit split = splitRow(width);
    for (int g = 0; g < split.groups; ++g) {
        // Twelve bytes hold four pixels; shifting the three words apart gives four.
        std::uint32_t s[3];
        std::memcpy(s, source, sizeof s);
        target[0] = s[0] | 0xFF000000u;
        // Pixel 1 has its blue in the top byte of s[0] and its green and red in the low half of
        // s[1].
        target[1] = (s[1] << 8) | 0xFF000000u | (s[0] >> 24);
        target[2] = (s[2] << 16) | 0xFF000000u | (s[1] >> 16);
        target[3] = (s[2] >> 8) | 0xFF000000u;
        source += 12;
        target += 4;
    }
    for (int p = 0; p < split.singles; ++p) {
        const std::uint32_t blue = source[0], green = source[1], red = source[2];
        *target++ = 0xFF000000u | (red << 16) | (green << 8) | blue;
        source += 3;
    }
}

void convertRowA1R5G5B5(const std::uint8_t* source, std::uint16_t* target, int width)
{
    for (int p = 0; p < width; ++p) {
        const unsigned blue = source[0], green = source[1], red = source[2];
        // Red 255, green 128, blue 8 become 31, 16, 1 and give 0xFE01.
        target[p] = static_cast<std::uint16_t>(0x8000u | ((red >> 3) << 10) | ((green >> 3) << 5) | (blue >> 3));
        source += 3;
    }
}
