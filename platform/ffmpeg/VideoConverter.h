// Converts decoded pictures into packed RGB rows as the platform's colour converter
// delivers them: 24-bit (blue, green, red) or 32-bit (blue, green, red, unused),
// bottom-up (buffer row 0 is the picture's last row), rows padded to 4 bytes.
#pragma once

#include "platform/ffmpeg/VideoDecoder.h"

#include <cstdint>

struct SwsContext;
struct AVFrame;

namespace platform::real {

class VideoConverter {
public:
    VideoConverter() = default;
    ~VideoConverter();
    VideoConverter(const VideoConverter&) = delete;
    VideoConverter& operator=(const VideoConverter&) = delete;

    // Sets the conversion from width x height in the given AVPixelFormat to
    // bitsPerPixel (24 or 32) RGB.
    bool configure(int width, int height, int pixelFormat, int bitsPerPixel);

    // True when configured for exactly this conversion.
    bool matches(int width, int height, int pixelFormat, int bitsPerPixel) const
    {
        return scaler && width == inWidth && height == outHeight && pixelFormat == inFormat &&
               bitsPerPixel == outBits;
    }

    // Bytes per output row and per whole output picture.
    int pitch() const { return rowPitch; }
    int imageSize() const { return rowPitch * outHeight; }

    // Writes one picture of imageSize() bytes into the buffer, and nothing past it.
    bool convert(const AVFrame* frame, uint8_t* buffer);

    // The row length of a packed RGB picture, as the platform computes it.
    static int pitchFor(int width, int bitsPerPixel) { return (width * (bitsPerPixel / 8) + 3) & ~3; }

private:
    bool allocateRows(int width, int height, int targetFormat);
    void copyRowsBottomUp(uint8_t* buffer) const;

    SwsContext* scaler = nullptr;
    // What the scaler writes into: its rows have room for the whole blocks it stores.
    VideoFrame rows;
    int inWidth = 0;
    int inFormat = -1;
    int outHeight = 0;
    int outBits = 0;
    int rowPitch = 0;
};

} // namespace platform::real
