// swresample conversion of a video's sound for the mixer.
#include "platform/ffmpeg/VideoSoundConverter.h"

#include "platform/audio/SoundLimits.h"

extern "C" {
#include <libavutil/channel_layout.h>
#include <libavutil/frame.h>
#include <libavutil/samplefmt.h>
#include <libswresample/swresample.h>
}

namespace platform::real {

// Converts decoded sound frames to interleaved float through one swresample context that is built
// lazily. setOutput only stores the wanted format and drops the context; convert calls prepare for
// each usable frame, which builds a context when none exists or the frame's format has changed.
// Converted samples are appended to the caller's vector.
VideoSoundConverter::~VideoSoundConverter() { swr_free(&resampler); }

void VideoSoundConverter::setOutput(int rate, int channels)
{
    outRate = rate;
    outChannels = channels;
    swr_free(&resampler);
    inRate = inChannels = 0;
    inFormat = -1;
}

bool VideoSoundConverter::prepare(const AVFrame* frame)
{
    // Reusing the context matters beyond speed: it holds samples buffered between frames while
    // resampling.
    if (resampler && frame->sample_rate == inRate && frame->format == inFormat &&
        frame->ch_layout.nb_channels == inChannels)
        return true;
    swr_free(&resampler);
    AVChannelLayout outLayout {};
    av_channel_layout_default(&outLayout, outChannels);
    AVChannelLayout inLayout {};
    // Some streams give only a channel count and no order; the default layout for that count is
    // used then, so two channels become stereo.
    if (av_channel_layout_copy(&inLayout, &frame->ch_layout) < 0 || inLayout.order == AV_CHANNEL_ORDER_UNSPEC) {
        av_channel_layout_uninit(&inLayout);
        av_channel_layout_default(&inLayout, frame->ch_layout.nb_channels);
    }
    const int result = swr_alloc_set_opts2(&resampler, &outLayout, AV_SAMPLE_FMT_FLT, outRate, &inLayout,
                                           static_cast<AVSampleFormat>(frame->format), frame->sample_rate, 0,
                                           nullptr);
    av_channel_layout_uninit(&inLayout);
    av_channel_layout_uninit(&outLayout);
    // The context is freed on failure so that the next frame's test finds null and tries again.
    if (result < 0 || swr_init(resampler) < 0) {
        swr_free(&resampler);
        return false;
    }
    inRate = frame->sample_rate;
    inFormat = frame->format;
    inChannels = frame->ch_layout.nb_channels;
    return true;
}

bool VideoSoundConverter::convert(const AVFrame* frame, std::vector<float>& out)
{
    // The null test comes first and prepare last, so a context is built only for a frame with
    // samples and a rate within the limits.
    if (!frame || frame->nb_samples <= 0 || frame->sample_rate < audio::MIN_SAMPLE_RATE ||
        frame->sample_rate > audio::MAX_SAMPLE_RATE || frame->ch_layout.nb_channels <= 0 || !prepare(frame))
        return false;
    // An upper bound per channel that includes samples still buffered in the context.
    const int capacity = swr_get_out_samples(resampler, frame->nb_samples);
    if (capacity <= 0)
        return false;
    const size_t start = out.size();
    out.resize(start + static_cast<size_t>(capacity) * outChannels);
    uint8_t* target[1] = {reinterpret_cast<uint8_t*>(out.data() + start)};
    const int made = swr_convert(resampler, target, capacity, const_cast<const uint8_t**>(frame->extended_data),
                                 frame->nb_samples);
    // Cuts the unused room off: 900 samples made for 2 channels leave 1800 new floats, and an
    // error leaves out at its old length.
    out.resize(start + static_cast<size_t>(made > 0 ? made : 0) * outChannels);
    return made >= 0;
}

} // namespace platform::real
