// FFmpeg decoding of sound files, each library object in its own owner.
#include "platform/ffmpeg/AudioFileDecoder.h"

#include "platform/audio/AudioDevice.h"
#include "platform/audio/SoundLimits.h"
#include "platform/media/BufferedAudioSource.h"
#include "platform/text/SystemPath.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavformat/avio.h>
#include <libavutil/error.h>
#include <libavutil/mem.h>
#include <libavutil/channel_layout.h>
#include <libswresample/swresample.h>
}

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <mutex>

namespace platform::real {

namespace {

struct FormatCloser {
    void operator()(AVFormatContext* context) const { avformat_close_input(&context); }
};
struct CodecCloser {
    void operator()(AVCodecContext* context) const { avcodec_free_context(&context); }
};
struct ResamplerCloser {
    void operator()(SwrContext* context) const { swr_free(&context); }
};
struct PacketCloser {
    void operator()(AVPacket* packet) const { av_packet_free(&packet); }
};
struct FrameCloser {
    void operator()(AVFrame* frame) const { av_frame_free(&frame); }
};

using FormatPtr = std::unique_ptr<AVFormatContext, FormatCloser>;
using CodecPtr = std::unique_ptr<AVCodecContext, CodecCloser>;
using ResamplerPtr = std::unique_ptr<SwrContext, ResamplerCloser>;
using PacketPtr = std::unique_ptr<AVPacket, PacketCloser>;
using FramePtr = std::unique_ptr<AVFrame, FrameCloser>;

bool hasVideo(const AVFormatContext& format)
{
    for (unsigned i = 0; i < format.nb_streams; ++i) {
        const AVStream* stream = format.streams[i];
        // Cover pictures of sound files are no video.
        if (stream->codecpar->codec_type == AVMEDIA_TYPE_VIDEO && !(stream->disposition & AV_DISPOSITION_ATTACHED_PIC))
            return true;
    }
    return false;
}

// A resampler from sound of this shape to stereo float at outRate; null when the shape is
// outside the sound limits or the library cannot make one.
ResamplerPtr makeResampler(const AVChannelLayout& layout, int sampleFormat, int inRate, int outRate)
{
    if (inRate < audio::MIN_SAMPLE_RATE || inRate > audio::MAX_SAMPLE_RATE || layout.nb_channels <= 0)
        return nullptr;
    AVChannelLayout in{};
    if (av_channel_layout_copy(&in, &layout) < 0 || in.order == AV_CHANNEL_ORDER_UNSPEC) {
        av_channel_layout_uninit(&in);
        av_channel_layout_default(&in, layout.nb_channels);
    }
    AVChannelLayout stereo = AV_CHANNEL_LAYOUT_STEREO;
    SwrContext* made = nullptr;
    const int set = swr_alloc_set_opts2(&made, &stereo, AV_SAMPLE_FMT_FLT, outRate, &in,
                                        static_cast<AVSampleFormat>(sampleFormat), inRate, 0, nullptr);
    av_channel_layout_uninit(&in);
    ResamplerPtr resampler(made);
    if (set < 0 || !resampler)
        return nullptr;
    // Mono plays at its full level on both sides, as the mixer plays mono effects;
    // the resampler's own mix would lower it by 3 dB.
    const double monoToStereo[2] = {1.0, 1.0};
    if (layout.nb_channels == 1)
        swr_set_matrix(resampler.get(), monoToStereo, 1);
    if (swr_init(resampler.get()) < 0)
        return nullptr;
    return resampler;
}

// Decodes every frame of the stream through a resampler into `out`. A decoder may change
// the rate, sample format or channel count from one frame to the next (an MP3 going from
// stereo to mono), so each frame is converted by a resampler made for its own shape.
class StreamDecoder {
public:
    StreamDecoder(AVFormatContext& file, int index, AVCodecContext& codecContext, int sampleRate,
                  audio::SoundData& into)
        : format(file), stream(index), codec(codecContext), rate(sampleRate), out(into)
    {
    }

    bool run()
    {
        PacketPtr packet(av_packet_alloc());
        FramePtr frame(av_frame_alloc());
        if (!packet || !frame)
            return false;
        while (!full() && av_read_frame(&format, packet.get()) >= 0) {
            if (packet->stream_index == stream)
                avcodec_send_packet(&codec, packet.get());
            av_packet_unref(packet.get());
            drain(frame.get());
        }
        avcodec_send_packet(&codec, nullptr);
        drain(frame.get());
        convert(nullptr, 0);
        return !out.frames.empty();
    }

private:
    bool full() const { return out.frameCount() >= static_cast<std::size_t>(rate) * audio::MAX_SOUND_SECONDS; }

    void drain(AVFrame* frame)
    {
        while (!full() && avcodec_receive_frame(&codec, frame) >= 0) {
            if (frame->nb_samples > 0 && follow(*frame))
                convert(const_cast<const std::uint8_t**>(frame->extended_data), frame->nb_samples);
            av_frame_unref(frame);
        }
    }

    // The resampler for the frame's shape: the one in use, or a new one after the old
    // one has given up what it still held. False when none can be made (the frame is left out).
    bool follow(const AVFrame& frame)
    {
        if (swr && frame.sample_rate == inRate && frame.format == inFormat && frame.ch_layout.nb_channels == inChannels)
            return true;
        convert(nullptr, 0);
        swr = makeResampler(frame.ch_layout, frame.format, frame.sample_rate, rate);
        inRate = frame.sample_rate;
        inFormat = frame.format;
        inChannels = frame.ch_layout.nb_channels;
        return swr != nullptr;
    }

    void convert(const std::uint8_t** input, int count)
    {
        if (!swr)
            return;
        const int room = swr_get_out_samples(swr.get(), count);
        if (room <= 0)
            return;
        const std::size_t at = out.frames.size();
        out.frames.resize(at + static_cast<std::size_t>(room) * 2);
        std::uint8_t* target = reinterpret_cast<std::uint8_t*>(out.frames.data() + at);
        const int made = swr_convert(swr.get(), &target, room, input, count);
        out.frames.resize(at + static_cast<std::size_t>(made > 0 ? made : 0) * 2);
    }

    AVFormatContext& format;
    int stream;
    AVCodecContext& codec;
    int rate;
    audio::SoundData& out;
    ResamplerPtr swr;
    int inRate = 0;
    int inFormat = -1;
    int inChannels = 0;
};

// The library's warnings about odd files would go to the terminal; the game reports nothing.
void quietLibrary()
{
    static std::once_flag quiet;
    std::call_once(quiet, [] { av_log_set_level(AV_LOG_FATAL); });
}

// Bytes in memory as the library's input; the context is freed after the file that reads it.
class MemoryInput {
public:
    explicit MemoryInput(std::span<const std::uint8_t> source) : bytes(source)
    {
        auto* buffer = static_cast<unsigned char*>(av_malloc(BUFFER_SIZE));
        if (buffer == nullptr)
            return;
        io = avio_alloc_context(buffer, BUFFER_SIZE, 0, this, &MemoryInput::read, nullptr, &MemoryInput::seek);
        if (io == nullptr)
            av_free(buffer);
    }
    ~MemoryInput()
    {
        if (io != nullptr) {
            av_freep(&io->buffer);
            avio_context_free(&io);
        }
    }
    MemoryInput(const MemoryInput&) = delete;
    MemoryInput& operator=(const MemoryInput&) = delete;

    AVIOContext* context() const { return io; }

private:
    static constexpr int BUFFER_SIZE = 4096;

    static int read(void* opaque, std::uint8_t* into, int size)
    {
        auto& self = *static_cast<MemoryInput*>(opaque);
        const std::size_t left = self.bytes.size() - self.position;
        const std::size_t count = std::min(left, static_cast<std::size_t>(std::max(size, 0)));
        if (count == 0)
            return AVERROR_EOF;
        std::memcpy(into, self.bytes.data() + self.position, count);
        self.position += count;
        return static_cast<int>(count);
    }

    static std::int64_t seek(void* opaque, std::int64_t offset, int whence)
    {
        auto& self = *static_cast<MemoryInput*>(opaque);
        const auto size = static_cast<std::int64_t>(self.bytes.size());
        if ((whence & AVSEEK_SIZE) != 0)
            return size;
        const std::int64_t base = (whence & 3) == SEEK_CUR ? static_cast<std::int64_t>(self.position)
                                  : (whence & 3) == SEEK_END ? size
                                                             : 0;
        const std::int64_t target = base + offset;
        if (target < 0 || target > size)
            return AVERROR(EINVAL);
        self.position = static_cast<std::size_t>(target);
        return target;
    }

    std::span<const std::uint8_t> bytes;
    std::size_t position = 0;
    AVIOContext* io = nullptr;
};

// Sound decoded at its own rate is resampled down from a faster one to this, so that the
// longest sound takes no more memory than at the mixer's rate.
constexpr int HIGHEST_OWN_RATE = 48000;

// Decodes the best sound stream of an opened file at `rate`, or at the stream's own
// rate (at most HIGHEST_OWN_RATE; given back in `rate`) when it is 0.
AudioDecodeResult decodeOpened(AVFormatContext& format, int& rate, audio::SoundData& out)
{
    if (avformat_find_stream_info(&format, nullptr) < 0 || hasVideo(format))
        return AudioDecodeResult::NotSound;
    const AVCodec* decoder = nullptr;
    const int index = av_find_best_stream(&format, AVMEDIA_TYPE_AUDIO, -1, -1, &decoder, 0);
    if (index < 0 || !decoder)
        return AudioDecodeResult::NotSound;
    CodecPtr codec(avcodec_alloc_context3(decoder));
    if (!codec || avcodec_parameters_to_context(codec.get(), format.streams[index]->codecpar) < 0 ||
        avcodec_open2(codec.get(), decoder, nullptr) < 0)
        return AudioDecodeResult::Damaged;
    if (codec->sample_rate < audio::MIN_SAMPLE_RATE || codec->sample_rate > audio::MAX_SAMPLE_RATE)
        return AudioDecodeResult::Damaged;
    if (rate == 0)
        rate = std::min(codec->sample_rate, HIGHEST_OWN_RATE);
    StreamDecoder decoding(format, index, *codec, rate, out);
    return decoding.run() ? AudioDecodeResult::Decoded : AudioDecodeResult::Damaged;
}

} // namespace

AudioDecodeResult decodeAudioFile(const std::string& path, int sampleRate, audio::SoundData& out)
{
    quietLibrary();
    AVFormatContext* opened = nullptr;
    if (avformat_open_input(&opened, text::systemPath(path).c_str(), nullptr, nullptr) < 0)
        return AudioDecodeResult::NotSound;
    FormatPtr format(opened);
    int rate = sampleRate;
    return decodeOpened(*format, rate, out);
}

AudioDecodeResult decodeWaveBytes(std::span<const std::uint8_t> bytes, audio::SoundData& out, int& rate)
{
    quietLibrary();
    MemoryInput input(bytes);
    FormatPtr format(avformat_alloc_context());
    if (!input.context() || !format)
        return AudioDecodeResult::NotSound;
    format->pb = input.context();
    // Read as WAV whatever else the bytes might pass for.
    AVFormatContext* opened = format.release();
    if (avformat_open_input(&opened, nullptr, av_find_input_format("wav"), nullptr) < 0)
        return AudioDecodeResult::NotSound; // the library has freed the context
    format.reset(opened);
    rate = 0;
    return decodeOpened(*format, rate, out);
}

HResult AudioFileSourceFactory::createSource(const std::string& path, com::Ref<media::Filter>& out)
{
    auto mixer = audio::openSharedMixer();
    if (!mixer)
        return VFW_E_UNKNOWN_FILE_TYPE;
    auto sound = std::make_shared<audio::SoundData>();
    switch (decodeAudioFile(path, mixer->sampleRate(), *sound)) {
    case AudioDecodeResult::NotSound:
        return VFW_E_UNKNOWN_FILE_TYPE;
    case AudioDecodeResult::Damaged:
        return VFW_E_INVALID_FILE_FORMAT;
    case AudioDecodeResult::Decoded:
        break;
    }
    out = media::BufferedAudioSource::create(std::move(sound), mixer->sampleRate());
    return out ? S_OK : E_FAIL;
}

} // namespace platform::real
