// The colour conversion at every picture size: from 1 x 1 up, each picture format the
// decoders give converts to exactly FFmpeg's own conversion of it (sws_scale_frame into
// a picture it allocates itself), flipped bottom-up, with zeroed row padding and not a
// byte written outside the buffer. swscale stores whole blocks of pixels, so sizes that
// are not a multiple of its block once overran the buffer and the rows above.
#include "platform/ffmpeg/VideoConverter.h"
#include "platform/ffmpeg/VideoDecoder.h"

extern "C" {
#include <libavutil/frame.h>
#include <libavutil/log.h>
#include <libavutil/pixdesc.h>
#include <libswscale/swscale.h>
}

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace {

using platform::real::VideoConverter;
using platform::real::VideoFrame;

struct Size {
    int width;
    int height;
};

// Common, odd and extreme sizes beside the sweep of 1..40 by 1..40.
const Size NAMED_SIZES[] = {{426, 240}, {650, 480}, {854, 480}, {1366, 768}, {17000, 8}, {8, 2000},
                            {320, 240}, {641, 479}, {333, 17},  {1023, 3},   {3, 1023},  {1921, 1081}};

// Bytes before and after the buffer that the conversion must leave as they are.
constexpr std::size_t GUARD = 256;
constexpr std::uint8_t GUARD_BYTE = 0xA5;

// A picture of random bytes, laid out as the decoders lay out theirs.
bool fillPicture(VideoFrame& picture, AVPixelFormat format, Size size, std::mt19937& random)
{
    AVFrame* frame = picture.get();
    av_frame_unref(frame);
    frame->format = format;
    frame->width = size.width;
    frame->height = size.height;
    if (av_frame_get_buffer(frame, 0) != 0)
        return false;
    for (int plane = 0; plane < AV_NUM_DATA_POINTERS && frame->buf[plane]; ++plane)
        for (std::size_t i = 0; i < frame->buf[plane]->size; ++i)
            frame->buf[plane]->data[i] = static_cast<std::uint8_t>(random());
    // The ten-bit formats hold values of ten bits.
    const AVPixFmtDescriptor* descriptor = av_pix_fmt_desc_get(format);
    if (descriptor->comp[0].depth > 8 && descriptor->comp[0].depth < 16)
        for (int plane = 0; plane < AV_NUM_DATA_POINTERS && frame->buf[plane]; ++plane)
            for (std::size_t i = 1; i < frame->buf[plane]->size; i += 2)
                frame->buf[plane]->data[i] &= (1 << (descriptor->comp[0].depth - 8)) - 1;
    return true;
}

// FFmpeg's own conversion, top-down, into a picture it allocates itself.
bool referenceConversion(const AVFrame* source, AVPixelFormat target, VideoFrame& out)
{
    av_frame_unref(out.get());
    out.get()->format = target;
    out.get()->width = source->width;
    out.get()->height = source->height;
    SwsContext* scaler = sws_getContext(source->width, source->height, static_cast<AVPixelFormat>(source->format),
                                        source->width, source->height, target, SWS_BILINEAR, nullptr, nullptr,
                                        nullptr);
    const bool done = scaler && sws_scale_frame(scaler, out.get(), source) >= 0;
    sws_freeContext(scaler);
    return done;
}

// "" when the guarded buffer holds exactly the reference picture bottom-up; otherwise
// where it differs first.
std::string firstDifference(const std::vector<std::uint8_t>& guarded, const AVFrame* reference, int bits, int pitch)
{
    const std::size_t imageSize = static_cast<std::size_t>(pitch) * reference->height;
    for (std::size_t i = 0; i < GUARD; ++i) {
        if (guarded[i] != GUARD_BYTE)
            return "written " + std::to_string(GUARD - i) + " bytes before the buffer";
        if (guarded[GUARD + imageSize + i] != GUARD_BYTE)
            return "written past the buffer's end, at its byte " + std::to_string(imageSize + i);
    }
    const std::size_t pixelBytes = static_cast<std::size_t>(reference->width) * (bits / 8);
    const std::vector<std::uint8_t> zeros(static_cast<std::size_t>(pitch) - pixelBytes, 0);
    const std::uint8_t* picture = guarded.data() + GUARD;
    for (int y = 0; y < reference->height; ++y) {
        const std::uint8_t* row = picture + static_cast<std::size_t>(pitch) * (reference->height - 1 - y);
        if (std::memcmp(row, reference->data[0] + static_cast<std::ptrdiff_t>(reference->linesize[0]) * y,
                        pixelBytes) != 0)
            return "picture row " + std::to_string(y) + " differs from FFmpeg's conversion";
        if (!zeros.empty() && std::memcmp(row + pixelBytes, zeros.data(), zeros.size()) != 0)
            return "the padding of picture row " + std::to_string(y) + " is not zero";
    }
    return "";
}

// Converts a random picture of each size at 24 and 32 bits; false after too many failures.
bool convertsLikeFfmpeg(const char* formatName, const std::vector<Size>& sizes)
{
    const AVPixelFormat format = av_get_pix_fmt(formatName);
    EXPECT_NE(format, AV_PIX_FMT_NONE) << formatName;
    std::mt19937 random(4711);
    VideoFrame picture, reference;
    int failures = 0;
    for (const Size size : sizes) {
        if (!fillPicture(picture, format, size, random)) {
            ADD_FAILURE() << formatName << " " << size.width << "x" << size.height << ": no test picture";
            return false;
        }
        for (const int bits : {24, 32}) {
            const AVPixelFormat target = bits == 24 ? AV_PIX_FMT_BGR24 : AV_PIX_FMT_BGR0;
            VideoConverter converter;
            EXPECT_TRUE(converter.configure(size.width, size.height, format, bits));
            EXPECT_TRUE(referenceConversion(picture.get(), target, reference));
            std::vector<std::uint8_t> guarded(static_cast<std::size_t>(converter.imageSize()) + 2 * GUARD, GUARD_BYTE);
            EXPECT_TRUE(converter.convert(picture.get(), guarded.data() + GUARD));
            const std::string difference = firstDifference(guarded, reference.get(), bits, converter.pitch());
            if (!difference.empty()) {
                ADD_FAILURE() << formatName << " " << size.width << "x" << size.height << " to " << bits
                              << " bits: " << difference;
                if (++failures == 10)
                    return false;
            }
        }
    }
    return failures == 0;
}

// Keeps FFmpeg's warnings (one per conversion of a JPEG-range format) out of the log
// for a while.
class QuietFfmpeg {
public:
    QuietFfmpeg() { av_log_set_level(AV_LOG_ERROR); }
    ~QuietFfmpeg() { av_log_set_level(level); }
    QuietFfmpeg(const QuietFfmpeg&) = delete;
    QuietFfmpeg& operator=(const QuietFfmpeg&) = delete;

private:
    const int level = av_log_get_level();
};

std::vector<Size> sweep(const std::vector<int>& heights)
{
    std::vector<Size> sizes;
    for (int width = 1; width <= 40; ++width)
        for (int height : heights)
            sizes.push_back({width, height});
    sizes.insert(sizes.end(), std::begin(NAMED_SIZES), std::end(NAMED_SIZES));
    return sizes;
}

TEST(VideoConverterSizes, FourTwoZeroPicturesOfEverySizeConvertWithinTheirBuffer)
{
    std::vector<int> heights;
    for (int height = 1; height <= 40; ++height)
        heights.push_back(height);
    EXPECT_TRUE(convertsLikeFfmpeg("yuv420p", sweep(heights)));
}

TEST(VideoConverterSizes, EveryDecodedFormatConvertsWithinItsBuffer)
{
    // What the decoders of the usual codings give: MPEG and JPEG, 4:2:2 and 4:1:0
    // planes, packed YUV, NV12, ten bits, grey and RGB.
    const std::vector<Size> sizes = sweep({1, 2, 3, 7, 16});
    const QuietFfmpeg quiet;
    for (const char* format : {"yuvj420p", "yuv422p", "yuvj422p", "yuv410p", "yuv411p", "yuv444p", "yuyv422",
                               "uyvy422", "nv12", "yuv420p10le", "gray", "bgr24", "bgr0", "rgb24", "gbrp", "pal8"})
        EXPECT_TRUE(convertsLikeFfmpeg(format, sizes)) << format;
}

} // namespace
