// Sample rates outside the sound limits are refused by the FFmpeg sound paths (the sound
// file decoder and the video's sound converter) before a resampler is built for them:
// from a rate of a few hundred megahertz it would make filters of gigabytes, from 1 Hz
// sound of 44,100 times the length.
#include "platform/audio/SoundLimits.h"
#include "platform/ffmpeg/AudioFileDecoder.h"
#include "platform/ffmpeg/VideoSoundConverter.h"
#include "support/ScratchFolder.h"
#include "support/SoundFixtures.h"

extern "C" {
#include <libavutil/channel_layout.h>
#include <libavutil/frame.h>
#include <libavutil/samplefmt.h>
}

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using platform::audio::MAX_SAMPLE_RATE;
using platform::audio::MIN_SAMPLE_RATE;
using platform::real::AudioDecodeResult;

TEST(SoundSampleRate, ASoundFileOutsideTheLimitsIsDamaged)
{
    test::ScratchFolder folder;
    const std::string samples = test::pcm16(std::vector<int>(4000, 8000));
    struct Case {
        int rate;
        AudioDecodeResult result;
    };
    for (const Case c : {Case{MIN_SAMPLE_RATE, AudioDecodeResult::Decoded},
                         Case{MIN_SAMPLE_RATE - 1, AudioDecodeResult::Damaged},
                         Case{MAX_SAMPLE_RATE, AudioDecodeResult::Decoded},
                         Case{MAX_SAMPLE_RATE + 1, AudioDecodeResult::Damaged},
                         Case{1'441'610'733, AudioDecodeResult::Damaged}}) {
        folder.write("fast.wav", test::waveFile(1, 1, static_cast<std::uint32_t>(c.rate), 16, samples));
        platform::audio::SoundData sound;
        EXPECT_EQ(platform::real::decodeAudioFile(folder.file("fast.wav"), 44100, sound), c.result) << c.rate;
        EXPECT_EQ(sound.frames.empty(), c.result != AudioDecodeResult::Decoded) << c.rate;
    }
}

struct FrameFree {
    void operator()(AVFrame* frame) const { av_frame_free(&frame); }
};

std::unique_ptr<AVFrame, FrameFree> monoFrame(int rate)
{
    std::unique_ptr<AVFrame, FrameFree> frame(av_frame_alloc());
    frame->format = AV_SAMPLE_FMT_S16;
    frame->sample_rate = rate;
    frame->nb_samples = 256;
    av_channel_layout_default(&frame->ch_layout, 1);
    EXPECT_EQ(av_frame_get_buffer(frame.get(), 0), 0);
    av_samples_set_silence(frame->extended_data, 0, frame->nb_samples, 1, AV_SAMPLE_FMT_S16);
    return frame;
}

TEST(SoundSampleRate, AVideoSoundFrameOutsideTheLimitsIsNotConverted)
{
    platform::real::VideoSoundConverter converter;
    std::vector<float> out;
    EXPECT_FALSE(converter.convert(monoFrame(MAX_SAMPLE_RATE + 1).get(), out));
    EXPECT_FALSE(converter.convert(monoFrame(MIN_SAMPLE_RATE - 1).get(), out));
    EXPECT_TRUE(out.empty());
    EXPECT_TRUE(converter.convert(monoFrame(MAX_SAMPLE_RATE).get(), out));
    EXPECT_TRUE(converter.convert(monoFrame(48000).get(), out));
    EXPECT_FALSE(out.empty());
}

} // namespace
