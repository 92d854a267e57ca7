// swscale conversion of decoded pictures into bottom-up packed RGB.
#include "platform/ffmpeg/VideoConverter.h"

extern "C" {
#include <libavutil/frame.h>
#include <libavutil/pixfmt.h>
#include <libswscale/swscale.h>
}

namespace platform::real {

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

bool VideoConverter::convert(const AVFrame* frame, uint8_t* buffer)
{
    // A picture of another size or format (a damaged stream) would be read past its end.
    if (!scaler || !frame || !buffer || frame->width != inWidth || frame->height != outHeight ||
        frame->format != inFormat)
        return false;
    // Bottom-up: start at the last row and step backwards.
    uint8_t* planes[4] = {buffer + static_cast<ptrdiff_t>(rowPitch) * (outHeight - 1), nullptr, nullptr, nullptr};
    int strides[4] = {-rowPitch, 0, 0, 0};
    return sws_scale(scaler, frame->data, frame->linesize, 0, frame->height, planes, strides) == outHeight;
}

} // namespace platform::real
