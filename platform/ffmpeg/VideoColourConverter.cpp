// Colour conversion of decoded pictures on the streaming thread.
#include "platform/ffmpeg/VideoColourConverter.h"

#include <cstdlib>

#include "platform/ffmpeg/VideoDecoder.h"
#include "platform/ffmpeg/VideoDecoderFilter.h"

extern "C" {
#include <libavutil/frame.h>
#include <libavutil/pixdesc.h>
#include <libswscale/swscale.h>
}

namespace platform::real {

bool VideoColourConverter::accepts(const media::MediaType& type)
{
    const std::string prefix = FRAME_CODEC_PREFIX;
    if (type.major != media::MajorType::Video || type.codec.rfind(prefix, 0) != 0 || type.video.width <= 0 ||
        type.video.height == 0)
        return false;
    // Only pictures the scaler reads: a format it does not take would open the video and
    // then show nothing, so such a video fails its connection instead.
    const AVPixelFormat format = av_get_pix_fmt(type.codec.c_str() + prefix.size());
    return format != AV_PIX_FMT_NONE && sws_isSupportedInput(format) > 0;
}

HResult VideoColourConverter::checkInput(const media::MediaType& type)
{
    if (!accepts(type))
        return E_FAIL;
    inputType = type;
    return S_OK;
}

std::vector<media::MediaType> VideoColourConverter::outputTypes() const
{
    if (!accepts(inputType))
        return {};
    std::vector<media::MediaType> types;
    for (const auto& [sub, bits] : {std::pair{media::SubType::RGB32, 32}, std::pair{media::SubType::RGB24, 24}}) {
        media::MediaType type;
        type.major = media::MajorType::Video;
        type.sub = sub;
        type.formatType = media::FormatType::VideoInfo;
        type.video.width = inputType.video.width;
        type.video.height = inputType.video.height < 0 ? -inputType.video.height : inputType.video.height;
        type.video.bitCount = bits;
        type.video.stride = media::alignedStride(type.video.width, bits);
        type.video.averageTimePerFrame = inputType.video.averageTimePerFrame;
        types.push_back(type);
    }
    return types;
}

HResult VideoColourConverter::setOutput(const media::MediaType& type)
{
    outputBits = type.sub == media::SubType::RGB32 ? 32 : 24;
    return S_OK;
}

HResult VideoColourConverter::transform(media::MediaSample* sample)
{
    auto frame = std::static_pointer_cast<VideoFrame>(sample->payload);
    if (!frame || !frame->get())
        return S_OK;
    const AVFrame* picture = frame->get();
    // A picture of another size than agreed (a damaged stream) is left out.
    if (picture->width != inputType.video.width || picture->height != std::abs(inputType.video.height))
        return S_OK;
    if (!converter.matches(picture->width, picture->height, picture->format, outputBits) &&
        !converter.configure(picture->width, picture->height, picture->format, outputBits))
        return S_OK;
    media::MediaSample out;
    if (sample->hasTimes())
        out.setTimes(sample->startTime(), sample->stopTime());
    // One buffer serves every frame: the streaming thread is the only one here.
    out.buffer.swap(spare);
    out.buffer.resize(static_cast<size_t>(converter.imageSize()));
    HResult result = S_OK;
    if (converter.convert(picture, out.buffer.data()))
        result = outputPin().deliver(&out);
    spare.swap(out.buffer);
    return result;
}

} // namespace platform::real
