// The FFmpeg sound-file decoder on a file whose frames change shape on the way: each
// frame is resampled as what it is, so nothing is read that the frame does not hold.
#include "platform/ffmpeg/AudioFileDecoder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace {

// 0.3 s of a stereo 440 Hz tone, then 0.3 s of a mono 660 Hz tone, MP3 at 22,050 Hz:
//   ffmpeg -f lavfi -i sine=frequency=440:sample_rate=22050:duration=0.3 -ac 2 -c:a libmp3lame
//     -b:a 32k -f mp3 -id3v2_version 0 -write_xing 0 stereo.mp3   (mono.mp3 alike with -ac 1)
//   cat stereo.mp3 mono.mp3 > stereo_then_mono.mp3
const std::string FILE = std::string(VALMORET_SOURCE_DIR) + "/tests/fixtures/sound/stereo_then_mono.mp3";

float loudest(const std::vector<float>& frames, std::size_t first, std::size_t last, std::size_t channel)
{
    float peak = 0.0f;
    for (std::size_t i = first; i < last; ++i)
        peak = std::max(peak, std::fabs(frames[i * 2 + channel]));
    return peak;
}

TEST(SoundFileDecoder, AFileGoingFromStereoToMonoDecodesWhole)
{
    platform::audio::SoundData sound;
    ASSERT_EQ(platform::real::decodeAudioFile(FILE, 44100, sound), platform::real::AudioDecodeResult::Decoded);
    // Both halves are there (MP3 adds some padding at each start and end).
    EXPECT_GT(sound.frameCount(), 44100u * 55 / 100);
    EXPECT_LT(sound.frameCount(), 44100u * 80 / 100);
    // The tones are at 1/8 of full scale. The mono half sounds on both sides at its full
    // level (a resampler's own mix would give 0.088).
    const std::size_t end = sound.frameCount();
    const std::size_t monoStart = end - 44100 / 5;
    EXPECT_GT(loudest(sound.frames, monoStart, end - 2000, 0), 0.1f);
    EXPECT_GT(loudest(sound.frames, monoStart, end - 2000, 1), 0.1f);
    EXPECT_GT(loudest(sound.frames, 2000, 44100 / 5, 0), 0.05f);
    EXPECT_GT(loudest(sound.frames, 2000, 44100 / 5, 1), 0.05f);
}

} // namespace
