// The real sound backend under SDL's disk driver (the mix goes to a file the test
// reads): a WAV effect and a MIDI tune on FluidSynth really sound, the tune loops
// through isComplete, seek (0) and run, and a sound file plays through FFmpeg.
#include "framework/music/MusicPlayer.h"
#include "framework/sound/AudioLoader.h"
#include "framework/sound/SoundEffect.h"
#include "framework/sound/SoundPlayer.h"
#include "platform/Service.h"
#include "platform/ffmpeg/AudioFileDecoder.h"
#include "platform/fluidsynth/FluidSynthesizer.h"
#include "platform/media/FilterRegistry.h"
#include "platform/media/SoundFilters.h"
#include "platform/sdl/SdlAudioDevice.h"
#include "tests/support/EnvironmentOverride.h"
#include "tests/support/ScratchFolder.h"
#include "tests/support/SoundFixtures.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <vector>

// Each fixture test registers the SDL device, the FluidSynth factory and the FFmpeg-backed filters
// for the whole process, writes its input into a scratch folder and plays it through SoundPlayer
// or MusicPlayer. What was heard is judged from the raw mix file, which is read again on every
// poll. Playback goes on while the test thread waits, so results are polled for through waitFor
// instead of after a fixed sleep. The SDL variables are set before the device is created, and the
// services, the filters and the global audioLoader are cleared afterwards so that no test inherits
// them.
extern char** environ;

namespace {

using namespace platform;

// Long enough for a slow machine; the tests wait for what they expect, then check it.
constexpr auto PATIENCE = std::chrono::seconds(20);

// Tries the condition before any sleep, so one that already holds returns at once, and then about
// every 10 ms. The deadline is looked at only after a failed try, so the condition runs at least
// once.
bool waitFor(const std::function<bool()>& condition)
{
    // The steady clock keeps the limit right even if the system time is changed meanwhile.
    const auto deadline = std::chrono::steady_clock::now() + PATIENCE;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

class RealSoundTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // SDL reads these variables when it starts audio and opens the device, so they must be in
        // place before that.
        environment.set("SDL_AUDIODRIVER", "disk");
        environment.set("SDL_DISKAUDIOFILE", folder.file("mix.raw"));
        Service<audio::AudioDevice>::install(std::make_unique<real::SdlAudioDevice>());
        Service<audio::SynthesizerFactory>::install(std::make_unique<real::FluidSynthesizerFactory>());
        media::registerSoundFilters(std::make_shared<real::AudioFileSourceFactory>());
    }
    void TearDown() override
    {
        // The reverse of SetUp, so the filters are gone before the services that were installed
        // ahead of them.
        media::FilterRegistry::instance().clear();
        Service<audio::SynthesizerFactory>::uninstall();
        Service<audio::AudioDevice>::uninstall();
        // No test creates audioLoader itself. The delete also works while it is still null, and
        // the reset keeps the next test from using or deleting a freed object.
        delete audioLoader;
        audioLoader = nullptr;
    }

    // The loudest sample the device has written so far (32-bit float stereo).
    float loudestWritten() const
    {
        const std::string raw = folder.read("mix.raw");
        float loudest = 0.0f;
        // The file can be caught in the middle of a write and end in part of a sample. With 10
        // bytes, the samples at 0 and 4 are read and the last 2 bytes are left out.
        for (std::size_t at = 0; at + 4 <= raw.size(); at += 4) {
            float sample = 0;
            // Copied because the string's bytes need not be aligned for a float.
            std::memcpy(&sample, raw.data() + at, 4);
            // A single infinite value would otherwise become the maximum and pass every loudness
            // check.
            if (std::isfinite(sample))
                loudest = std::fmax(loudest, std::fabs(sample));
        }
        return loudest;
    }
    std::size_t bytesWritten() const { return folder.read("mix.raw").size(); }

    // Declared first and so destroyed last, after the environment that names a path inside it.
    test::ScratchFolder folder;
    test::EnvironmentOverride environment; // put back after each test
};

TEST_F(RealSoundTest, AWaveEffectSounds)
{
    folder.write("shot.wav", test::squareWave(22050, 11025, 16384));
    SoundPlayer player(false, 1);
    ASSERT_NE(player.getAudioPath(), nullptr);
    SoundEffect effect(folder.file("shot.wav"));
    ASSERT_NE(effect.getSegment(), nullptr);
    player.download(effect);
    // Downloading alone must stay silent, so the loudness found later comes from play.
    EXPECT_EQ(loudestWritten(), 0.0f);
    player.play(effect);
    // A level of 16384 out of 32768 is 0.5 of full scale, and 0.4 leaves some room below it.
    EXPECT_TRUE(waitFor([&] { return loudestWritten() > 0.4f; })) << loudestWritten();
    EXPECT_TRUE(waitFor([&] { return !player.isPlaying(effect); }));
}

// A short tune: a C major chord for 0.4 s at 120 bpm, then 0.1 s of rest.
std::string chordTune()
{
    using test::bytes;
    using test::varLength;
    // At 500000 microseconds and 480 ticks a beat, a second has 960 ticks: 384 ticks are 0.4 s and
    // 96 are 0.1 s. The notes after the first 0x90 leave out the status byte, as MIDI's running
    // status allows, and a note-on with velocity 0 ends its note.
    const std::string track = test::tempoEvent(0, 500000) + varLength(0) + bytes({0xC0, 0}) + varLength(0) +
                              bytes({0x90, 60, 110}) + varLength(0) + bytes({64, 110}) + varLength(0) +
                              bytes({67, 110}) + varLength(384) + bytes({60, 0}) + varLength(0) + bytes({64, 0}) +
                              varLength(0) + bytes({67, 0}) + test::endOfTrack(96);
    return test::midiFile(0, 480, {track});
}

TEST_F(RealSoundTest, AMidiTuneSoundsAndLoops)
{
    folder.write("tune.mid", chordTune());
    MusicPlayer music;
    ASSERT_TRUE(music.open(folder.file("tune.mid")));
    EXPECT_FLOAT_EQ(music.stopPosition(), 0.5f);
    music.run();
    ASSERT_TRUE(waitFor([&] { return music.isComplete(); }));
    EXPECT_FLOAT_EQ(music.position(), 0.5f);
    // The player may be complete before the file shows the sound, so this is waited for as well.
    EXPECT_TRUE(waitFor([&] { return loudestWritten() > 0.01f; })) << loudestWritten();

    for (int loop = 0; loop < 2; ++loop) {
        music.seek(0.0f);
        music.run();
        // Checked right after run, while the 0.5 s tune is still under way. A completion left over
        // from the round before would fail here.
        EXPECT_FALSE(music.isComplete()) << loop;
        EXPECT_LT(music.position(), 0.5f) << loop;
        ASSERT_TRUE(waitFor([&] { return music.isComplete(); })) << loop;
    }
    music.stop();
    // Stopping rewinds, unlike completion, which leaves the position at the end.
    EXPECT_EQ(music.position(), 0.0f);
}

TEST_F(RealSoundTest, ASoundFilePlaysThroughFfmpeg)
{
    // Two channels of 5512 frames at 22050 Hz last just under 0.25 s, and 12000 / 32768 is about
    // 0.37 of full scale, above the 0.3 asked for below.
    folder.write("music.wav", test::waveFile(1, 2, 22050, 16, test::pcm16(std::vector<int>(2 * 5512, 12000))));
    MusicPlayer music;
    ASSERT_TRUE(music.open(folder.file("music.wav")));
    EXPECT_NEAR(music.stopPosition(), 0.25f, 0.001f);
    music.run();
    ASSERT_TRUE(waitFor([&] { return music.isComplete(); }));
    EXPECT_TRUE(waitFor([&] { return loudestWritten() > 0.3f; })) << loudestWritten();
}

// Encodes a 0.3 s tone into `path` with the ffmpeg command (argument vector, no shell).
bool encodeTone(const std::string& path, const std::string& codec)
{
    std::vector<std::string> args = {"ffmpeg", "-nostdin", "-loglevel", "error", "-y", "-f", "lavfi", "-i",
                                     "sine=frequency=440:duration=0.3:sample_rate=44100", "-c:a", codec, path};
    // The pointers lead into the strings of args, which must stay unchanged until the spawn. The
    // list has to end in a null pointer.
    std::vector<char*> argv;
    for (std::string& arg : args)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawnp(&pid, "ffmpeg", nullptr, nullptr, argv.data(), environ) != 0)
        return false;
    int status = 0;
    // An ffmpeg that was ended by a signal counts as a failure, just like a nonzero exit code.
    return waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

TEST_F(RealSoundTest, OggAndMp3FilesPlayThroughFfmpeg)
{
    struct Case {
        const char* name;
        const char* codec;
    };
    const Case cases[] = {{"tone.ogg", "libvorbis"}, {"tone.mp3", "libmp3lame"}};
    for (const Case& c : cases) {
        ASSERT_TRUE(encodeTone(folder.file(c.name), c.codec)) << c.name;
        // A new player for each file, destroyed before the next one opens. The loudness check
        // after the loop covers the whole mix.
        MusicPlayer music;
        ASSERT_TRUE(music.open(folder.file(c.name))) << c.name;
        // Encoders may pad the end a little.
        EXPECT_NEAR(music.stopPosition(), 0.3f, 0.08f) << c.name;
        music.run();
        EXPECT_TRUE(waitFor([&] { return music.isComplete(); })) << c.name;
    }
    // The sine source's amplitude is 1/8 of full scale.
    EXPECT_TRUE(waitFor([&] { return loudestWritten() > 0.1f; })) << loudestWritten();
}

TEST_F(RealSoundTest, DamagedFilesFailToOpen)
{
    std::string tune = chordTune();
    // The end-of-track event takes 4 bytes, one for the delta time of 96 and three for FF 2F 00,
    // so the track now stops without it.
    tune.resize(tune.size() - 4);
    folder.write("broken.mid", tune);
    folder.write("broken.wav", "RIFF");
    // Bytes of 0x55 never hold the run of set bits that starts an MPEG audio frame.
    folder.write("noise.mp3", std::string(4096, '\x55'));
    // One player takes all four files, so a failed open must leave it fit for another try.
    MusicPlayer music;
    EXPECT_FALSE(music.open(folder.file("broken.mid")));
    EXPECT_FALSE(music.open(folder.file("broken.wav")));
    EXPECT_FALSE(music.open(folder.file("noise.mp3")));
    EXPECT_FALSE(music.open(folder.file("missing.mid")));
}

// Stands outside the fixture because SetUp would choose the disk driver.
TEST(RealSoundWithoutDevice, NoDeviceMeansSilenceAndNoFailure)
{
    test::EnvironmentOverride environment;
    environment.set("SDL_AUDIODRIVER", "no-such-driver");
    Service<audio::AudioDevice>::install(std::make_unique<real::SdlAudioDevice>());
    Service<audio::SynthesizerFactory>::install(std::make_unique<real::FluidSynthesizerFactory>());
    media::registerSoundFilters(std::make_shared<real::AudioFileSourceFactory>());
    test::ScratchFolder folder;
    folder.write("shot.wav", test::squareWave(22050, 1000, 16384));
    folder.write("tune.mid", chordTune());
    {
        // The scope destroys the players and the effect before the services are uninstalled below.
        SoundPlayer player(false, 1);
        EXPECT_EQ(player.getAudioPath(), nullptr);
        SoundEffect effect(folder.file("shot.wav"));
        player.download(effect);
        player.play(effect);
        EXPECT_FALSE(player.isPlaying(effect));
        MusicPlayer music;
        EXPECT_FALSE(music.open(folder.file("tune.mid")));
        // With no tune open, run and setVolume must still return quietly.
        music.run();
        music.setVolume(0.5f);
    }
    media::FilterRegistry::instance().clear();
    Service<audio::SynthesizerFactory>::uninstall();
    Service<audio::AudioDevice>::uninstall();
    delete audioLoader;
    audioLoader = nullptr;
}

} // namespace
