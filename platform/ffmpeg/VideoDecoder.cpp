// FFmpeg decoding for the video sources' video and sound streams.
#include "platform/ffmpeg/VideoDecoder.h"

extern "C" {
#include <libavcodec/avcodec.h>
}

namespace platform::real {

VideoFrame::VideoFrame() : frame(av_frame_alloc()) {}

VideoFrame::~VideoFrame() { av_frame_free(&frame); }

VideoDecoder::~VideoDecoder() { avcodec_free_context(&context); }

bool VideoDecoder::open(const AVCodecParameters* parameters)
{
    avcodec_free_context(&context);
    if (!parameters)
        return false;
    const AVCodec* codec = avcodec_find_decoder(parameters->codec_id);
    if (!codec)
        return false;
    context = avcodec_alloc_context3(codec);
    if (!context)
        return false;
    // One decoding thread: the graph already runs one thread per stream, and a
    // small background video gains nothing from more.
    context->thread_count = 1;
    // The sources stamp packets in the graph's 100 ns units.
    context->pkt_timebase = AVRational{1, 10000000};
    if (avcodec_parameters_to_context(context, parameters) < 0 || avcodec_open2(context, codec, nullptr) < 0) {
        avcodec_free_context(&context);
        return false;
    }
    return true;
}

bool VideoDecoder::send(const AVPacket* packet)
{
    if (!context)
        return false;
    const int result = avcodec_send_packet(context, packet);
    return result >= 0 || result == AVERROR(EAGAIN) || result == AVERROR_EOF;
}

bool VideoDecoder::receive(VideoFrame& out)
{
    if (!context || !out.get())
        return false;
    return avcodec_receive_frame(context, out.get()) >= 0;
}

void VideoDecoder::flush()
{
    if (context)
        avcodec_flush_buffers(context);
}

int VideoDecoder::width() const { return context ? context->width : 0; }

int VideoDecoder::height() const { return context ? context->height : 0; }

int VideoDecoder::pixelFormat() const { return context ? context->pix_fmt : -1; }

} // namespace platform::real
