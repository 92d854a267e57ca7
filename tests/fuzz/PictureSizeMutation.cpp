// Finding and rewriting the picture size fields of video files.
#include "tests/fuzz/PictureSizeMutation.h"

#include <algorithm>
#include <iterator>

namespace fuzz {

namespace {

constexpr PictureSize NAMED_SIZES[] = {{426, 240}, {650, 480}, {854, 480}, {1366, 768}, {17000, 8}, {8, 2000},
                                       {1, 1},     {641, 479}, {333, 17},  {1023, 3},   {3, 1023},  {1921, 1081}};

std::uint32_t readLittle32(const std::uint8_t* at)
{
    return std::uint32_t{at[0]} | std::uint32_t{at[1]} << 8 | std::uint32_t{at[2]} << 16 | std::uint32_t{at[3]} << 24;
}

void writeLittle32(std::uint8_t* at, std::int32_t value)
{
    const auto bits = static_cast<std::uint32_t>(value);
    for (int i = 0; i < 4; ++i)
        at[i] = static_cast<std::uint8_t>(bits >> (8 * i));
}

// BITMAPINFOHEADER: its size (40, and the codec's own data after it), a width, a height
// (negative for top-down), one plane, bits per pixel.
bool isBitmapHeader(const std::uint8_t* at)
{
    const std::uint32_t size = readLittle32(at);
    const auto width = static_cast<std::int32_t>(readLittle32(at + 4));
    const auto height = static_cast<std::int32_t>(readLittle32(at + 8));
    const unsigned planes = at[12] | at[13] << 8;
    const unsigned bits = at[14] | at[15] << 8;
    const bool bitCount = bits == 0 || bits == 1 || bits == 4 || bits == 8 || bits == 12 || bits == 16 ||
                          bits == 24 || bits == 32;
    return size >= 40 && size <= 40 + 1024 && width > 0 && height != 0 && planes == 1 && bitCount;
}

void writeBitmapHeader(std::uint8_t* at, PictureSize picture)
{
    const bool topDown = static_cast<std::int32_t>(readLittle32(at + 8)) < 0;
    writeLittle32(at + 4, picture.width);
    writeLittle32(at + 8, topDown ? -picture.height : picture.height);
}

// An MPEG-1/2 sequence header: 00 00 01 B3, then 12 bits of width and 12 of height.
bool isSequenceHeader(const std::uint8_t* at) { return at[0] == 0 && at[1] == 0 && at[2] == 1 && at[3] == 0xB3; }

void writeSequenceHeader(std::uint8_t* at, PictureSize picture)
{
    const int width = std::min(picture.width, 4095), height = std::min(picture.height, 4095);
    at[4] = static_cast<std::uint8_t>(width >> 4);
    at[5] = static_cast<std::uint8_t>((width & 0xF) << 4 | height >> 8);
    at[6] = static_cast<std::uint8_t>(height & 0xFF);
}

// A JPEG frame header (baseline, extended or progressive): FF C0..C2, the length for one
// or three components, 8 bits of precision, then 16 bits of height and 16 of width.
bool isJpegFrameHeader(const std::uint8_t* at)
{
    return at[0] == 0xFF && at[1] >= 0xC0 && at[1] <= 0xC2 && at[2] == 0 && (at[3] == 11 || at[3] == 17) &&
           at[4] == 8;
}

void writeJpegFrameHeader(std::uint8_t* at, PictureSize picture)
{
    const int width = std::min(picture.width, 65535), height = std::min(picture.height, 65535);
    at[5] = static_cast<std::uint8_t>(height >> 8);
    at[6] = static_cast<std::uint8_t>(height & 0xFF);
    at[7] = static_cast<std::uint8_t>(width >> 8);
    at[8] = static_cast<std::uint8_t>(width & 0xFF);
}

} // namespace

PictureSize pickPictureSize(std::uint32_t random)
{
    const std::uint32_t rest = random >> 2;
    switch (random & 3) {
    case 0:
    case 1:
        return {1 + static_cast<int>(rest % 40), 1 + static_cast<int>(rest / 40 % 40)};
    case 2:
        return NAMED_SIZES[rest % std::size(NAMED_SIZES)];
    default:
        return {1 + static_cast<int>(rest % 4096), 1 + static_cast<int>(rest / 4096 % 2160)};
    }
}

int writePictureSize(std::uint8_t* bytes, std::size_t size, PictureSize picture)
{
    int written = 0;
    for (std::size_t at = 0; at + 16 <= size; ++at) {
        if (isBitmapHeader(bytes + at)) {
            writeBitmapHeader(bytes + at, picture);
            ++written;
        } else if (isSequenceHeader(bytes + at)) {
            writeSequenceHeader(bytes + at, picture);
            ++written;
        } else if (isJpegFrameHeader(bytes + at)) {
            writeJpegFrameHeader(bytes + at, picture);
            ++written;
        }
    }
    return written;
}

} // namespace fuzz
