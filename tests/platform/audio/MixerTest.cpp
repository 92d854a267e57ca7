// The mixer on the fake device: overlapping voices, repeats, stops, path volume,
// stereo placement and pulled streams, measured in the rendered mix.
#include "platform/audio/AudioPath.h"
#include "platform/audio/Conversion.h"
#include "platform/audio/Loader.h"
#include "platform/audio/Performance.h"
#include "platform/audio/SoundLimits.h"
#include "platform/fake/FakeAudioDevice.h"
#include "support/FakeBackendTest.h"
#include "support/SoundFixtures.h"

#include <cmath>

namespace {

using namespace platform;
using namespace platform::audio;
using com::Ref;

// A constant-level mono sound of `frames` frames at the device's rate.
Ref<Segment> constantSegment(std::size_t frames, int level = 8192)
{
    // The default level 8192 is 8192 / 32768 = 0.25 in the mix, the figure most expectations below
    // are built on. Because the file has the device's own rate, its frames match rendered frames
    // one to one, which the tests that count frames depend on.
    Ref<Loader> loader;
    createLoader(loader);
    const std::string file = test::waveFile(1, 1, fake::FakeAudioDevice::DEFAULT_RATE, 16,
                                            test::pcm16(std::vector<int>(frames, level)));
    Ref<Segment> segment;
    loader->loadSegmentFromMemory(reinterpret_cast<const std::uint8_t*>(file.data()), file.size(), segment);
    return segment;
}

class MixerTest : public FakeBackendTest {
protected:
    // The base class goes first, as the tests without this fixture also install the backend before
    // they create a performance. A failed initAudio ends SetUp before the path is fetched.
    void SetUp() override
    {
        FakeBackendTest::SetUp();
        createPerformance(performance);
        ASSERT_EQ(performance->initAudio(AudioPathType::Stereo, 1), S_OK);
        performance->getDefaultAudioPath(path);
    }
    // Members are destroyed in reverse order, so the path is released before the performance it
    // came from.
    Ref<Performance> performance;
    Ref<AudioPath> path;
};

TEST_F(MixerTest, TwoPlaysInOneTickSoundTwiceOverlapping)
{
    Ref<Segment> segment = constantSegment(1000);
    performance->download(segment.get());
    performance->playSegment(segment.get(), nullptr);
    auto single = fake::fakeAudioDevice().render(500);
    // The first voice has 500 of its 1000 frames left. It is stopped, and a few frames are
    // rendered, so that it adds nothing to the two voices measured next.
    performance->stop(segment.get());
    fake::fakeAudioDevice().render(10);

    performance->playSegment(segment.get(), nullptr);
    performance->playSegment(segment.get(), nullptr);
    EXPECT_EQ(performance->isPlaying(segment.get()), S_OK);
    auto both = fake::fakeAudioDevice().render(500);
    // voicesStarted is a running total that still includes the stopped voice, 1 + 2 = 3, while
    // voicesSounding counts just the two that are playing now.
    EXPECT_EQ(fake::fakeAudioDevice().mixer()->voicesStarted(), 3u);
    EXPECT_EQ(fake::fakeAudioDevice().mixer()->voicesSounding(), 2);
    EXPECT_NEAR(single[0], 0.25f, 1e-4);
    EXPECT_NEAR(both[0], 0.5f, 1e-4);
    // The mix is interleaved stereo, so 500 frames are 1000 samples and index 999 is the right
    // side of the last frame. Both voices therefore still overlap at the end, at 0.25 + 0.25.
    EXPECT_NEAR(both[999], 0.5f, 1e-4);
}

TEST_F(MixerTest, AVoiceEndsWithItsSoundAndRepeatsAsAsked)
{
    struct Case {
        std::uint32_t repeats;
        std::size_t soundingFrames;
    };
    // Repeats come on top of the first play: 2 repeats of a 100-frame sound give 3 * 100 = 300
    // sounding frames.
    const Case cases[] = {{0, 100}, {2, 300}};
    for (const Case& c : cases) {
        Ref<Segment> segment = constantSegment(100);
        segment->setRepeats(c.repeats);
        performance->download(segment.get());
        performance->playSegment(segment.get(), nullptr);
        auto mix = fake::fakeAudioDevice().render(400);
        // peak takes a first frame and a frame count. The two checks meet at the exact end of the
        // sound: with 300 sounding frames, frame 299 must be heard and frames 300 to 399 must be
        // exactly zero.
        EXPECT_GT(test::peak(mix, c.soundingFrames - 1, 1), 0.2f) << c.repeats;
        EXPECT_EQ(test::peak(mix, c.soundingFrames, 400 - c.soundingFrames), 0.0f) << c.repeats;
        EXPECT_EQ(performance->isPlaying(segment.get()), S_FALSE) << c.repeats;
    }
}

TEST_F(MixerTest, EndlessRepeatsPlayUntilStopped)
{
    Ref<Segment> segment = constantSegment(64);
    segment->setRepeats(REPEAT_FOREVER);
    performance->download(segment.get());
    performance->playSegment(segment.get(), nullptr);
    // 4096 frames are 64 passes through the 64-frame sound, and the very last frame must still be
    // audible.
    auto mix = fake::fakeAudioDevice().render(4096);
    EXPECT_GT(test::peak(mix, 4095, 1), 0.2f);
    performance->stop(segment.get());
    mix = fake::fakeAudioDevice().render(64);
    // Silence is expected from the first frame after the stop, so the voice may not finish its
    // current pass or fade out.
    EXPECT_EQ(test::peak(mix, 0, 64), 0.0f);
    EXPECT_EQ(performance->isPlaying(segment.get()), S_FALSE);
}

TEST_F(MixerTest, StopWithoutASegmentEndsEveryVoice)
{
    Ref<Segment> first = constantSegment(1000);
    Ref<Segment> second = constantSegment(1000);
    performance->download(first.get());
    performance->download(second.get());
    performance->playSegment(first.get(), nullptr);
    performance->playSegment(second.get(), nullptr);
    // A null segment here means every segment, unlike in playSegment and download, where null is
    // an error. Two different segments are playing, so stopping only one of them would leave 0.25
    // in the mix.
    performance->stop(nullptr);
    auto mix = fake::fakeAudioDevice().render(100);
    EXPECT_EQ(test::peak(mix, 0, 100), 0.0f);
}

TEST_F(MixerTest, ASegmentPlaysOnlyAfterItsDownload)
{
    Ref<Segment> segment = constantSegment(100);
    // A missing download is E_FAIL, and the refused play leaves no voice behind, so isPlaying
    // answers S_FALSE. A null segment is told apart from this by E_POINTER.
    EXPECT_EQ(performance->playSegment(segment.get(), nullptr), E_FAIL);
    EXPECT_EQ(performance->isPlaying(segment.get()), S_FALSE);
    EXPECT_EQ(performance->playSegment(nullptr, nullptr), E_POINTER);
    EXPECT_EQ(performance->download(nullptr), E_POINTER);
}

TEST_F(MixerTest, PathVolumeScalesEveryVoice)
{
    struct Case {
        long level;
        HResult result;
        float gain;
    };
    // Levels are hundredths of a decibel: -2000 is -20 dB, and 10^(-20/20) = 0.1. The accepted
    // range is -9600 to 0 with both ends included; one step beyond either end is refused.
    const Case cases[] = {
        {0, S_OK, 1.0f}, {-602, S_OK, 0.5f}, {-2000, S_OK, 0.1f}, {-9600, S_OK, 0.0f}, {1, E_INVALIDARG, 0.0f},
        {-9601, E_INVALIDARG, 0.0f},
    };
    Ref<Segment> segment = constantSegment(100);
    performance->download(segment.get());
    for (const Case& c : cases) {
        EXPECT_EQ(path->setVolume(c.level, 0), c.result) << c.level;
        if (c.result != S_OK)
            continue;
        performance->playSegment(segment.get(), nullptr);
        // Rendering all 100 frames uses up the voice. A shorter render would leave its rest to be
        // added to the next case's mix[0].
        auto mix = fake::fakeAudioDevice().render(100);
        EXPECT_NEAR(mix[0], 0.25f * c.gain, 1e-3) << c.level;
    }
}

TEST_F(MixerTest, AStereoPathHasNo3DBuffer)
{
    Ref<Sound3DBuffer> buffer;
    // The refusal must also leave the caller's reference empty.
    EXPECT_EQ(path->get3DBuffer(buffer), E_NOINTERFACE);
    EXPECT_FALSE(buffer);
}

TEST(Mixer3D, PositionPlacesTheSoundLeftOrRight)
{
    // MixerTest opens a plain stereo path, so this test sets up its own performance with a
    // Stereo3D path and has to install and remove the backend itself.
    fake::installFakeBackend();
    Ref<Performance> performance;
    createPerformance(performance);
    ASSERT_EQ(performance->initAudio(AudioPathType::Stereo3D, 1), S_OK);
    Ref<AudioPath> path;
    performance->getDefaultAudioPath(path);
    Ref<Sound3DBuffer> buffer;
    ASSERT_EQ(path->get3DBuffer(buffer), S_OK);
    Ref<Segment> segment = constantSegment(100);
    performance->download(segment.get());

    struct Case {
        float x, y, z;
        float left, right;
    };
    // Positive x is to the right, and a sound fully to one side is silent on the other. Up to
    // distance 1 nothing is lost; beyond that the expected gain is 1 / distance, so z = 4 gives
    // 0.25 on both sides and x = 2 gives 0.5 on the right alone.
    const Case cases[] = {
        {0, 0, 0, 1.0f, 1.0f},   {0, 0, 1, 1.0f, 1.0f},    {1, 0, 0, 0.0f, 1.0f},
        {-1, 0, 0, 1.0f, 0.0f},  {0, 0, 4, 0.25f, 0.25f},  {2, 0, 0, 0.0f, 0.5f},
    };
    for (const Case& c : cases) {
        // The position is set before the play and the voice is rendered to its end, so each case
        // hears one voice at one place.
        EXPECT_EQ(buffer->setPosition(c.x, c.y, c.z), S_OK);
        performance->playSegment(segment.get(), nullptr);
        auto mix = fake::fakeAudioDevice().render(100);
        EXPECT_NEAR(mix[0], 0.25f * c.left, 1e-4) << c.x << "," << c.z;
        EXPECT_NEAR(mix[1], 0.25f * c.right, 1e-4) << c.x << "," << c.z;
    }
    EXPECT_EQ(buffer->setPosition(NAN, 0, 0), E_INVALIDARG);
    // The performance is let go while the backend it was started on is still installed.
    performance.reset();
    fake::uninstallFakeBackend();
}

// A stream of a constant level for a given number of frames.
struct ConstantStream final : AudioStream {
    explicit ConstantStream(std::size_t length) : left(length) {}
    // Adds to the buffer instead of overwriting it, since other sources share the same mix.
    // Lengths are in frames, so run * 2 samples are touched. The result is the number of frames
    // delivered, which is less than asked once the stream runs out, and then 0.
    std::size_t mixInto(float* mix, std::size_t frames) override
    {
        const std::size_t run = std::min(frames, left);
        for (std::size_t i = 0; i < run * 2; ++i)
            mix[i] += 0.125f;
        left -= run;
        return run;
    }
    // Frames still to be delivered, not the left channel.
    std::size_t left;
};

TEST_F(MixerTest, StreamsAreMixedUntilRemoved)
{
    auto stream = std::make_shared<ConstantStream>(1000);
    Mixer& mixer = *fake::fakeAudioDevice().mixer();
    mixer.addStream(stream);
    auto mix = fake::fakeAudioDevice().render(100);
    EXPECT_FLOAT_EQ(mix[199], 0.125f);
    mixer.removeStream(stream);
    mix = fake::fakeAudioDevice().render(100);
    EXPECT_EQ(test::peak(mix, 0, 100), 0.0f);
    // 1000 - 100 = 900: the second render took nothing, so a removed stream is no longer pulled,
    // not merely muted.
    EXPECT_EQ(stream->left, 900u);
}

TEST_F(MixerTest, ALoudMixIsTurnedDownUnderFullScaleNotClipped)
{
    // Four voices at full scale: four times too loud, held.
    Ref<Segment> segment = constantSegment(2000, 32767);
    performance->download(segment.get());
    for (int i = 0; i < 4; ++i)
        performance->playSegment(segment.get(), nullptr);
    // The four voices add up to about 4.0. Every sample is checked from the first one on, so the
    // limiter may not let even the opening of the sound through above its threshold.
    auto mix = fake::fakeAudioDevice().render(2000);
    for (std::size_t i = 0; i < mix.size(); ++i)
        ASSERT_LE(std::fabs(mix[i]), Limiter::THRESHOLD + 1e-6f) << i;
    // Turned down to just under full scale, not to near silence.
    EXPECT_GT(test::peak(mix, 1000, 1000), 0.85f);
}

// A sine of twice full scale comes out a sine: after its first crest the limiter's
// gain holds, so each sample keeps its share of the input (a clamp would flatten
// every crest).
TEST_F(MixerTest, AWaveTooLoudKeepsItsShape)
{
    const int rate = fake::FakeAudioDevice::DEFAULT_RATE;
    // Half a second of a 441 Hz tone, long enough to hold the cycle measured below.
    std::vector<int> sine(rate / 2);
    for (std::size_t i = 0; i < sine.size(); ++i)
        sine[i] = static_cast<int>(32767 * std::sin(2 * 3.14159265358979 * 441 * double(i) / rate));
    Ref<Loader> loader;
    createLoader(loader);
    const std::string file = test::waveFile(1, 1, rate, 16, test::pcm16(sine));
    Ref<Segment> segment;
    loader->loadSegmentFromMemory(reinterpret_cast<const std::uint8_t*>(file.data()), file.size(), segment);
    performance->download(segment.get());
    performance->playSegment(segment.get(), nullptr);
    // Two plays of the same full-scale sine in step give the doubled input.
    performance->playSegment(segment.get(), nullptr);
    auto mix = fake::fakeAudioDevice().render(sine.size());
    EXPECT_LE(test::peak(mix, 0, sine.size()), Limiter::THRESHOLD + 1e-6f);
    // Over one cycle (100 frames) a little after the start, the gain barely moves.
    const std::size_t from = 2000;
    // Frame 2000 starts a new cycle after 20 whole ones, and 25 frames later is a quarter cycle,
    // the crest. Output divided by input is steady there, whereas near a zero crossing the
    // division would be useless. This one gain must then explain all 100 samples of the cycle.
    const float gain = mix[from * 2 + 25 * 2] / (2.0f * sine[from + 25] / 32768.0f);
    EXPECT_GT(gain, 0.4f);
    for (std::size_t i = from; i < from + 100; ++i)
        EXPECT_NEAR(mix[i * 2], gain * 2.0f * sine[i] / 32768.0f, 0.02f) << i;
}

TEST_F(MixerTest, AfterALoudMomentTheMixComesBackToItsOwnLevel)
{
    Ref<Segment> loud = constantSegment(100, 32767);
    performance->download(loud.get());
    for (int i = 0; i < 4; ++i)
        performance->playSegment(loud.get(), nullptr);
    // The loud voices end after 100 frames; the rest of the three seconds is silence in which the
    // limiter can recover.
    fake::fakeAudioDevice().render(fake::FakeAudioDevice::DEFAULT_RATE * 3);
    Ref<Segment> quiet = constantSegment(100);
    performance->download(quiet.get());
    performance->playSegment(quiet.get(), nullptr);
    auto mix = fake::fakeAudioDevice().render(100);
    // Compared exactly: 8192 / 32768 is 0.25 without rounding, so even a gain a little under 1
    // would fail here.
    EXPECT_EQ(mix[0], 0.25f);
    EXPECT_EQ(mix[199], 0.25f);
}

TEST(AudioDevice, WithoutADevicePerformancesCannotStart)
{
    fake::installFakeBackend();
    // The device has to be gone before initAudio, which is the call that reports it.
    fake::fakeAudioDevice().setAvailable(false);
    Ref<Performance> performance;
    createPerformance(performance);
    EXPECT_EQ(performance->initAudio(AudioPathType::Stereo, 1), E_FAIL);
    Ref<AudioPath> path;
    EXPECT_EQ(performance->getDefaultAudioPath(path), E_FAIL);
    EXPECT_FALSE(path);
    // Loading goes through the Loader alone, so a segment can be made without a running
    // performance.
    Ref<Segment> segment = constantSegment(10);
    EXPECT_EQ(performance->download(segment.get()), E_FAIL);
    EXPECT_EQ(performance->playSegment(segment.get(), nullptr), E_FAIL);
    // Without a started performance the answer is an error, not the S_FALSE that a running one
    // gives for a silent segment.
    EXPECT_EQ(performance->isPlaying(segment.get()), E_FAIL);
    performance.reset();
    fake::uninstallFakeBackend();
    EXPECT_EQ(openSharedMixer(), nullptr);
}

TEST(Conversion, ResamplingKeepsTheLengthInTimeAndCopiesMonoToBothSides)
{
    PcmSound sound;
    sound.sampleRate = 22050;
    sound.channels = 1;
    sound.samples = {0.0f, 1.0f, 0.0f, -1.0f};
    // Doubling the rate turns 4 mono frames into 8 stereo frames, 16 samples. Output frame 1, at
    // indices 2 and 3, lies halfway between source samples 0.0 and 1.0 and is interpolated to 0.5;
    // output frame 2 lands on source sample 1.
    auto doubled = toStereo(sound, 44100);
    ASSERT_EQ(doubled.size(), 16u);
    EXPECT_FLOAT_EQ(doubled[0], 0.0f);
    EXPECT_FLOAT_EQ(doubled[2], 0.5f);
    EXPECT_FLOAT_EQ(doubled[3], 0.5f);
    EXPECT_FLOAT_EQ(doubled[4], 1.0f);
    // Half the rate leaves 2 frames, 4 samples. Index 2 is output frame 1, which falls on source
    // sample 2, a 0.0.
    auto halved = toStereo(sound, 11025);
    ASSERT_EQ(halved.size(), 4u);
    EXPECT_FLOAT_EQ(halved[2], 0.0f);
}

TEST(Conversion, SoundPastTheLongestAllowedIsLeftOut)
{
    PcmSound sound;
    sound.sampleRate = 100;
    sound.channels = 1;
    // Five seconds more than allowed, at a rate of 100 so that the input stays small.
    sound.samples.assign(static_cast<std::size_t>(100) * (MAX_SOUND_SECONDS + 5), 0.25f);
    const auto converted = toStereo(sound, 1000);
    EXPECT_EQ(converted.size(), static_cast<std::size_t>(1000) * MAX_SOUND_SECONDS * 2);
    // The last sample kept is still sound, so the result is cut at the limit and not padded with
    // silence.
    EXPECT_FLOAT_EQ(converted.back(), 0.25f);
}

TEST(Conversion, LevelsAndBalance)
{
    struct Case {
        long level;
        float gain;
    };
    // A level above 0 gives gain 1.0 here and never amplifies, while setVolume refuses such a
    // level. -602 is 10^(-6.02/20) = 0.50003.
    const Case cases[] = {{0, 1.0f}, {-2000, 0.1f}, {-10000, 0.0f}, {-602, 0.50003f}, {300, 1.0f}};
    for (const Case& c : cases)
        EXPECT_NEAR(gainFromLevel(c.level, -10000), c.gain, 1e-4) << c.level;
    float left = 0;
    float right = 0;
    // Balance turns down one side only: a negative value the right, a positive one the left, and
    // the other side stays at 1.0. 2000 is 20 dB off the left, so 0.1.
    balanceGains(-10000, left, right);
    EXPECT_FLOAT_EQ(left, 1.0f);
    EXPECT_FLOAT_EQ(right, 0.0f);
    balanceGains(2000, left, right);
    EXPECT_NEAR(left, 0.1f, 1e-6);
    EXPECT_FLOAT_EQ(right, 1.0f);
}

} // namespace
