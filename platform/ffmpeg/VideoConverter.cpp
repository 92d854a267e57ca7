// swscale conversion of decoded pictures into bottom-up packed RGB.
#include "platform/ffmpeg/VideoConverter.h"

#include <cstring>

extern "C" {
#include <libavutil/frame.h>
#include <libavutil/pixfmt.h>
#include <libswscale/swscale.h>
}

namespace platform::real {

namespace {

// swscale stores whole blocks of up to 16 pixels, past the end of a row and of the
// picture. Rows laid out as FFmpeg lays out its own pictures hold every block a row
// starts: 64-byte aligned rows of a width rounded up to whole blocks, and spare rows
// below the last.
constexpr int ROW_ALIGNMENT = 64;

} // namespace

VideoConverter::~VideoConverter() { sws_freeContext(scaler); }

bool VideoConverter::configure(int width, int height, int pixelFormat, int bitsPerPixel)
{
    sws_freeContext(scaler);
    scaler = nullptr;
    inWidth = outHeight = rowPitch = 0;
    inFormat = -1;
    if (width <= 0 || height <= 0 || (bitsPerPixel != 24 && bitsPerPixel != 32))
        return false;
    const AVPixelFormat target = bitsPerPixel == 24 ? AV_PIX_FMT_BGR24 : AV_PIX_FMT_BGR0;
    if (!allocateRows(width, height, target))
        return false;
    scaler = sws_getContext(width, height, static_cast<AVPixelFormat>(pixelFormat), width, height, target,
                            SWS_BILINEAR, nullptr, nullptr, nullptr);
    if (!scaler)
        return false;
    inWidth = width;
    outBits = bitsPerPixel;
    inFormat = pixelFormat;
    outHeight = height;
    rowPitch = pitchFor(width, bitsPerPixel);
    return true;
}

bool VideoConverter::allocateRows(int width, int height, int targetFormat)
{
    AVFrame* picture = rows.get();
    av_frame_unref(picture);
    picture->format = targetFormat;
    picture->width = width;
    picture->height = height;
    return av_frame_get_buffer(picture, ROW_ALIGNMENT) == 0;
}

bool VideoConverter::convert(const AVFrame* frame, uint8_t* buffer)
{
    // A picture of another size or format (a damaged stream) would be read past its end.
    if (!scaler || !frame || !buffer || frame->width != inWidth || frame->height != outHeight ||
        frame->format != inFormat)
        return false;
    const AVFrame* target = rows.get();
    if (sws_scale(scaler, frame->data, frame->linesize, 0, frame->height, target->data, target->linesize) !=
        outHeight)
        return false;
    copyRowsBottomUp(buffer);
    return true;
}

void VideoConverter::copyRowsBottomUp(uint8_t* buffer) const
{
    const AVFrame* source = rows.get();
    const size_t pixelBytes = static_cast<size_t>(inWidth) * static_cast<size_t>(outBits / 8);
    const size_t padding = static_cast<size_t>(rowPitch) - pixelBytes;
    for (int y = 0; y < outHeight; ++y) {
        uint8_t* row = buffer + static_cast<ptrdiff_t>(rowPitch) * (outHeight - 1 - y);
        std::memcpy(row, source->data[0] + static_cast<ptrdiff_t>(source->linesize[0]) * y, pixelBytes);
        std::memset(row + pixelBytes, 0, padding);
    }
}

} // namespace platform::real
