// Video decoding on the streaming thread, with the decoder's own output type.
#include "platform/ffmpeg/VideoDecoderFilter.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/pixdesc.h>
}

namespace platform::real {

// Offers decoded pictures downstream in up to two forms and delivers each frame in the agreed one.
// outputTypes describes the forms from the stream's codec parameters, setOutput keeps the choice
// and reads from its codec string whether samples carry whole frames or packed RGB bytes, and
// deliverFrame follows that for each picture. The prefix marks the whole-frame form and is
// followed by FFmpeg's format name, as in "ffmpeg-frames:yuv420p", which
// VideoColourConverter::accepts looks up again.
const char* const FRAME_CODEC_PREFIX = "ffmpeg-frames:";

namespace {

// The platform's name for a picture format, where it has one.
media::SubType subTypeOf(int pixelFormat, int& bitCount)
{
    switch (pixelFormat) {
    case AV_PIX_FMT_YUV420P:
    case AV_PIX_FMT_YUVJ420P:
        bitCount = 12;
        return media::SubType::I420;
    case AV_PIX_FMT_NV12:
        bitCount = 12;
        return media::SubType::NV12;
    case AV_PIX_FMT_YUYV422:
        bitCount = 16;
        return media::SubType::YUY2;
    case AV_PIX_FMT_BGR24:
        bitCount = 24;
        return media::SubType::RGB24;
    case AV_PIX_FMT_BGR0:
    case AV_PIX_FMT_BGRA:
        bitCount = 32;
        return media::SubType::RGB32;
    default:
        bitCount = 0;
        return media::SubType::Unknown;
    }
}

} // namespace

std::vector<media::MediaType> VideoDecoderFilter::outputTypes() const
{
    if (!decoder.isOpen())
        return {};
    const auto* parameters = static_cast<const AVCodecParameters*>(inputType.codecParameters.get());
    int pixelFormat = parameters->format;
    if (pixelFormat < 0)
        pixelFormat = AV_PIX_FMT_YUV420P;
    media::MediaType pictures;
    pictures.major = media::MajorType::Video;
    pictures.sub = subTypeOf(pixelFormat, pictures.video.bitCount);
    pictures.formatType = media::FormatType::VideoInfo;
    pictures.video.width = inputType.video.width;
    pictures.video.height = inputType.video.height;
    pictures.video.averageTimePerFrame = inputType.video.averageTimePerFrame;
    const char* name = av_get_pix_fmt_name(static_cast<AVPixelFormat>(pixelFormat));
    pictures.codec = std::string(FRAME_CODEC_PREFIX) + (name ? name : "unknown");
    if (pictures.sub != media::SubType::RGB24 && pictures.sub != media::SubType::RGB32)
        return {pictures};
    media::MediaType bytes = pictures;
    bytes.codec.clear();
    bytes.video.stride = media::alignedStride(bytes.video.width, bytes.video.bitCount);
    // Bytes come first, so a renderer that takes plain RGB is offered them before the whole-frame
    // form.
    return {bytes, pictures};
}

HResult VideoDecoderFilter::setOutput(const media::MediaType& type)
{
    agreed = type;
    // The type says what the samples carry: a colour converter downstream takes
    // pictures, also of an RGB format.
    deliverBytes = type.codec.rfind(FRAME_CODEC_PREFIX, 0) != 0;
    return S_OK;
}

HResult VideoDecoderFilter::deliverFrame(VideoFrame& frame)
{
    AVFrame* picture = frame.get();
    media::MediaSample out;
    const int64_t start = picture->best_effort_timestamp;
    if (start != AV_NOPTS_VALUE) {
        // Times are in 100 ns units, set by pkt_timebase in VideoDecoder::open: a start of 800000
        // and a length of 400000 stop at 1200000.
        const media::ReferenceTime length =
            picture->pkt_duration > 0 ? picture->pkt_duration : agreed.video.averageTimePerFrame;
        out.setTimes(start, start + length);
    }
    if (!deliverBytes) {
        auto held = std::make_shared<VideoFrame>();
        // Moves the picture's references without copying pixels and leaves the caller's frame
        // blank for reuse; the shared payload keeps them alive.
        av_frame_move_ref(held->get(), picture);
        out.payload = held;
        return outputPin().deliver(&out);
    }
    const int bits = agreed.sub == media::SubType::RGB24 ? 24 : 32;
    if (!converter.matches(picture->width, picture->height, picture->format, bits) &&
        !converter.configure(picture->width, picture->height, picture->format, bits))
        return S_OK;
    // One buffer serves every frame: the streaming thread is the only one here.
    out.buffer.swap(spare);
    out.buffer.resize(static_cast<size_t>(converter.imageSize()));
    // Another width could give rows that differ from the agreed stride, so such a frame is dropped
    // with S_OK and the stream goes on.
    const bool converted = picture->width == agreed.video.width && converter.convert(picture, out.buffer.data());
    const HResult result = converted ? outputPin().deliver(&out) : S_OK;
    spare.swap(out.buffer);
    return result;
}

} // namespace platform::real
