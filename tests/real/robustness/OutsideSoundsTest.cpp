// WAV effects from outside the project in every codec and channel count FFmpeg
// writes, made with the ffmpeg command at test time: each loads as an effect, and
// its samples are FFmpeg's own decoding of the file (mono on both sides, more
// channels mixed down to stereo as FFmpeg mixes them), whether the WAV reader or
// the FFmpeg decoder read it.
#include "platform/Service.h"
#include "platform/audio/Loader.h"
#include "platform/ffmpeg/WaveSoundDecoder.h"
#include "real/e2e/ToolRun.h"
#include "support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <ostream>
#include <string>
#include <vector>

namespace {

using namespace platform;

constexpr int RATE = 22050;

struct SoundCase {
    const char* name;
    const char* layout; // FFmpeg's name of the channel layout
    int channels;
    std::vector<std::string> encoding; // the ffmpeg options that write the file
    int rate = RATE;                   // the file's; faster than 48 kHz is decoded at 48 kHz
};

void PrintTo(const SoundCase& c, std::ostream* out)
{
    *out << c.name;
}

// A tone of its own pitch on each channel, so that a channel swapped or lost shows.
std::string tones(int channels)
{
    std::string expression;
    for (int channel = 0; channel < channels; ++channel) {
        expression += (channel > 0 ? "|" : "") + std::string("0.4*sin(2*PI*") + std::to_string(220 + 110 * channel) +
                      "*t)";
    }
    return expression;
}

std::vector<float> floats(const std::string& bytes)
{
    std::vector<float> values(bytes.size() / sizeof(float));
    std::memcpy(values.data(), bytes.data(), values.size() * sizeof(float));
    return values;
}

class OutsideSound : public testing::TestWithParam<SoundCase> {
protected:
    void SetUp() override { Service<audio::SoundDecoder>::install(std::make_unique<real::WaveSoundDecoder>()); }
    void TearDown() override { Service<audio::SoundDecoder>::uninstall(); }

    // FFmpeg's decoding of the file as interleaved stereo float.
    std::vector<float> ffmpegStereo(const std::string& file, int channels, int rate)
    {
        std::vector<std::string> args = {"ffmpeg", "-nostdin", "-loglevel", "error", "-y", "-i", file,
                                         "-f", "f32le", "-ar", std::to_string(rate)};
        if (channels > 2)
            args.insert(args.end(), {"-ac", "2"});
        args.push_back(folder.file("decoded.f32"));
        if (!testsupport::runTool(args))
            return {};
        std::vector<float> samples = floats(folder.read("decoded.f32"));
        if (channels > 1)
            return samples;
        std::vector<float> stereo;
        for (float sample : samples)
            stereo.insert(stereo.end(), {sample, sample});
        return stereo;
    }

    test::ScratchFolder folder;
};

TEST_P(OutsideSound, LoadsAsAnEffectWithFfmpegsOwnSamples)
{
    const SoundCase c = GetParam();
    const std::string file = folder.file("effect.wav");
    std::vector<std::string> args = {"ffmpeg", "-nostdin", "-loglevel", "error", "-y", "-f", "lavfi", "-i",
                                     "aevalsrc=" + tones(c.channels) + ":s=" + std::to_string(c.rate) +
                                         ":d=0.25:c=" + c.layout};
    args.insert(args.end(), c.encoding.begin(), c.encoding.end());
    args.push_back(file);
    ASSERT_TRUE(testsupport::runTool(args)) << "ffmpeg could not write the file";
    const int decodedRate = std::min(c.rate, 48000);
    const std::vector<float> expected = ffmpegStereo(file, c.channels, decodedRate);
    ASSERT_GT(expected.size(), static_cast<std::size_t>(RATE / 8));
    ASSERT_GT(*std::max_element(expected.begin(), expected.end()), 0.2f); // a tone, not silence

    com::Ref<audio::Loader> loader;
    ASSERT_EQ(audio::createLoader(loader), S_OK);
    const std::string bytes = folder.read("effect.wav");
    com::Ref<audio::Segment> segment;
    ASSERT_EQ(loader->loadSegmentFromMemory(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(),
                                            segment),
              S_OK);
    const audio::PcmSound& sound = segment->sound();
    EXPECT_EQ(sound.sampleRate, decodedRate);
    std::vector<float> stereo = sound.samples;
    if (sound.channels == 1) {
        stereo.clear();
        for (float sample : sound.samples)
            stereo.insert(stereo.end(), {sample, sample});
    }
    ASSERT_EQ(stereo.size(), expected.size());
    float largest = 0.0f;
    for (std::size_t i = 0; i < stereo.size(); ++i)
        largest = std::max(largest, std::fabs(stereo[i] - expected[i]));
    EXPECT_LE(largest, 1e-6f);
}

std::vector<std::string> codec(const char* name)
{
    return {"-c:a", name};
}

INSTANTIATE_TEST_SUITE_P(
    EveryCodec, OutsideSound,
    testing::Values(SoundCase{"ImaAdpcm", "mono", 1, codec("adpcm_ima_wav")},
                    SoundCase{"MsAdpcm", "stereo", 2, codec("adpcm_ms")},
                    SoundCase{"ALaw", "mono", 1, codec("pcm_alaw")},
                    SoundCase{"MuLaw", "stereo", 2, codec("pcm_mulaw")},
                    SoundCase{"Float64", "stereo", 2, codec("pcm_f64le")},
                    SoundCase{"Rf64", "stereo", 2, {"-c:a", "pcm_s16le", "-rf64", "always"}},
                    SoundCase{"FourChannels", "quad", 4, codec("pcm_s16le")},
                    SoundCase{"SixChannels", "5.1", 6, codec("pcm_s16le")},
                    SoundCase{"SixChannelsFloat", "5.1", 6, codec("pcm_f32le")},
                    SoundCase{"Pcm16Stereo", "stereo", 2, codec("pcm_s16le")},
                    SoundCase{"Pcm24Mono", "mono", 1, codec("pcm_s24le")},
                    SoundCase{"Pcm8Mono", "mono", 1, codec("pcm_u8")},
                    SoundCase{"Float64At96k", "stereo", 2, codec("pcm_f64le"), 96000}),
    [](const testing::TestParamInfo<SoundCase>& param) { return std::string(param.param.name); });

} // namespace
