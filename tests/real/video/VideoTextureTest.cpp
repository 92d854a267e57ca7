// The background video on the real media graph (FFmpeg sources and filters), with a
// texture-only test device, a fake window for the message boxes and a mixer that the
// test pulls: open, run, stop, seek, the loop by position, the four sound paths and
// each failed step.
#include "platform/Service.h"
#include "platform/audio/AudioDevice.h"
#include "platform/fake/FakeWindowSystem.h"
#include "platform/ffmpeg/AudioFileDecoder.h"
#include "platform/ffmpeg/VideoFilters.h"
#include "platform/media/SoundFilters.h"
#include "tests/support/TestVideos.h"
#include "tests/support/TextureTestDevice.h"
#include "tests/support/VideoTestSupport.h"
#include "video/VideoTexture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <random>
#include <thread>

using namespace platform;
using testsupport::eventually;
using testsupport::PulledAudioDevice;
using testsupport::utf16;
using testsupport::TextureTestDevice;

namespace {

// The tests open files through VideoTexture and then watch, on the wall clock, for the picture,
// position, message or sound that should follow. Services and filter registrations are
// process-wide, so the fixture sets them up before each test body and takes them down after it. A
// decoded frame shows in the texel bytes only after the test thread calls uploadFrame, which is
// why the waiting loops call it on every try. The device records the textures it makes, and the
// checks look at the newest one. Failed opens go through one shared check that the object still
// answers its calls.
std::string folder() { return std::string(VALMORET_BINARY_DIR) + "/test-videos"; }

class VideoTextureTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto windows = std::make_unique<fake::FakeWindowSystem>();
        // The raw pointer is taken before the move, which leaves the unique_ptr empty; the same
        // goes for the mixer below.
        windowSystem = windows.get();
        Service<window::WindowSystem>::install(std::move(windows));
        auto sound = std::make_unique<PulledAudioDevice>();
        mixer = &sound->mixing;
        Service<audio::AudioDevice>::install(std::move(sound));
        // As the real backend registers them: video files first, then sound files.
        media::FilterRegistry::instance().clear();
        real::registerVideoFilters();
        media::registerSoundFilters(std::make_shared<real::AudioFileSourceFactory>());
        // FailedStepsShowTheirMessages writes damaged.wmv before it asks for a test video, so the
        // folder must exist by then; an ofstream into a missing folder would fail without a word.
        testsupport::testVideo("avi_silent.avi"); // makes the folder
    }
    // VideoTexture objects are locals of the test bodies, so they are already destroyed when the
    // services they use go away here. The raw pointers of the fixture dangle from this point on.
    void TearDown() override
    {
        Service<audio::AudioDevice>::uninstall();
        Service<window::WindowSystem>::uninstall();
        media::FilterRegistry::instance().clear();
    }

    // Collects the box texts in the order the fake holds them, and checks the caption of each on
    // the way, so a wrong caption fails a test that only compares texts.
    std::vector<std::string> messages() const
    {
        std::vector<std::string> texts;
        for (const auto& box : windowSystem->messageBoxes()) {
            EXPECT_EQ(box.caption, "Video Texture");
            texts.push_back(box.text);
        }
        return texts;
    }

    // The newest texture's level 0 bytes, by reference, so each call sees the latest upload. At
    // least one texture must have been made, as back() on an empty list is undefined.
    const std::vector<std::uint8_t>& texels() const { return device.made.back().texture->texels(0); }

    // True once any byte is nonzero. Written texels carry 0xFF in their top byte (see the halves
    // and wide tests), so this tells that a frame arrived, not what it shows. Zeroing the bytes
    // makes it usable again for a later frame.
    bool textureHasPicture() const
    {
        return std::any_of(texels().begin(), texels().end(), [](std::uint8_t b) { return b != 0; });
    }

    // The loudest sample the mixer gives over about half a second.
    float loudest()
    {
        float peak = 0.0f;
        // Two values for each of the 441 frames asked for, so 882 in all.
        std::vector<float> block(2 * 441);
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(500);
        while (std::chrono::steady_clock::now() < end) {
            mixer->render(block.data(), 441);
            // The absolute value lets negative swings count, and the start at zero means pure
            // silence gives exactly 0, which the sound-off cases compare for equality.
            for (float value : block)
                peak = std::max(peak, std::fabs(value));
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return peak;
    }

    // What an object must still do after a failed open: report zero times, accept run, stop and
    // seek with S_OK, and hand out no texture.
    void expectPlaysWithoutVideo(VideoTexture& video)
    {
        EXPECT_EQ(video.stopTime(), 0.0);
        EXPECT_EQ(video.currentPosition(), 0.0);
        EXPECT_EQ(video.run(), S_OK);
        EXPECT_EQ(video.stop(), S_OK);
        EXPECT_EQ(video.setPosition(0.0), S_OK);
        // A non-null start value proves that getTexture writes null itself and does not just leave
        // the argument alone. The pointer is never dereferenced.
        gfx::Texture* texture = reinterpret_cast<gfx::Texture*>(1);
        video.getTexture(texture);
        EXPECT_EQ(texture, nullptr);
        // These two calls give nothing to compare; the check is that they return without a graph
        // behind them.
        video.uploadFrame();
        video.pollEvents();
    }

    // Borrowed from the installed service, which owns the fake. A test that installs another
    // window system must point this at the new one before it calls messages().
    fake::FakeWindowSystem* windowSystem = nullptr;
    // Part of the installed PulledAudioDevice, and valid only while that service stays installed.
    audio::Mixer* mixer = nullptr;
    // As a fixture member it outlives the VideoTexture locals, so reference counts can still be
    // read after a video is gone.
    TextureTestDevice device;
};

// No run() is called here: open alone must leave the graph playing, or neither the picture nor the
// advancing position would come. The device is shared by the four files, so its record grows and
// back() belongs to the file just opened.
TEST_F(VideoTextureTest, OpensRunsAndFramesReachTheTexture)
{
    for (const char* name : {"avi_silent.avi", "mpg_silent.mpg", "asf_silent.wmv", "asf_sound.wmv"}) {
        VideoTexture video;
        ASSERT_EQ(video.open(&device, utf16(testsupport::testVideo(name)), false), S_OK) << name;
        EXPECT_TRUE(messages().empty()) << name;
        ASSERT_FALSE(device.made.empty());
        EXPECT_EQ(device.made.back().width, 64u);
        EXPECT_EQ(device.made.back().height, 48u);
        EXPECT_TRUE(eventually([&] {
            video.uploadFrame();
            return textureHasPicture();
        })) << name;
        EXPECT_GT(video.stopTime(), 0.6) << name;
        EXPECT_TRUE(eventually([&] { return video.currentPosition() > 0.1; })) << name;
    }
}

TEST_F(VideoTextureTest, StopSetPositionAndRun)
{
    VideoTexture video;
    ASSERT_EQ(video.open(&device, utf16(testsupport::testVideo("avi_silent.avi")), false), S_OK);
    EXPECT_NEAR(video.stopTime(), 1.0, 0.05);
    ASSERT_TRUE(eventually([&] { return video.currentPosition() > 0.3; }));
    EXPECT_EQ(video.stop(), S_OK);
    // The position is compared for exact equality after a pause; a clock still running would have
    // moved on by about 0.05 s.
    const double stoppedAt = video.currentPosition();
    EXPECT_GT(stoppedAt, 0.3);
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(video.currentPosition(), stoppedAt);
    EXPECT_EQ(video.setPosition(0.0), S_OK);
    EXPECT_EQ(video.currentPosition(), 0.0);
    // A seek while stopped must be reported at once, and run() must go on from there: from 0.5 the
    // position passes 0.6 well before the end at about 1.0.
    EXPECT_EQ(video.setPosition(0.5), S_OK);
    EXPECT_EQ(video.currentPosition(), 0.5);
    EXPECT_EQ(video.run(), S_OK);
    EXPECT_TRUE(eventually([&] { return video.currentPosition() > 0.6; }));
}

TEST_F(VideoTextureTest, LoopsByPositionAsTheGameTickDoes)
{
    VideoTexture video;
    ASSERT_EQ(video.open(&device, utf16(testsupport::testVideo("asf_silent.wmv")), false), S_OK);
    int loops = 0;
    double afterLoop = -1.0;
    ASSERT_TRUE(eventually([&] {
        video.uploadFrame();
        // The loop is driven by comparing positions, not by the completion event, which stays
        // untouched here. Stop, rewind and run happen in one pass, and the position is read
        // straight after to show that the restart took effect.
        if (video.currentPosition() >= video.stopTime()) {
            video.stop();
            video.setPosition(0.0);
            video.run();
            afterLoop = video.currentPosition();
            ++loops;
        }
        // Roughly one tick at 60 per second.
        std::this_thread::sleep_for(std::chrono::milliseconds(16));
        return loops == 2;
    }));
    // The restart happens in the same tick, from the start.
    EXPECT_GE(afterLoop, 0.0);
    EXPECT_LT(afterLoop, 0.05);
    // Frames keep coming after the loops.
    auto& bytes = const_cast<std::vector<std::uint8_t>&>(texels());
    // With the bytes zeroed, the next check can only pass through a frame uploaded after the
    // second loop.
    std::fill(bytes.begin(), bytes.end(), 0);
    EXPECT_TRUE(eventually([&] {
        video.uploadFrame();
        return textureHasPicture();
    }));
}

TEST_F(VideoTextureTest, NothingIsDeliveredAfterStop)
{
    VideoTexture video;
    ASSERT_EQ(video.open(&device, utf16(testsupport::testVideo("avi_silent.avi")), false), S_OK);
    ASSERT_TRUE(eventually([&] {
        video.uploadFrame();
        return textureHasPicture();
    }));
    video.stop();
    video.uploadFrame(); // whatever was pending when the stop came
    auto& bytes = const_cast<std::vector<std::uint8_t>&>(texels());
    // The upload above must come first: a frame still pending would otherwise land after this fill
    // and look like a delivery after the stop.
    std::fill(bytes.begin(), bytes.end(), 0);
    // Gives a streaming thread that had wrongly kept going time to hand over another frame.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    video.uploadFrame();
    EXPECT_FALSE(textureHasPicture());
}

TEST_F(VideoTextureTest, EventsReportCompletionAndPollingRewinds)
{
    VideoTexture video;
    ASSERT_EQ(video.open(&device, utf16(testsupport::testVideo("asf_silent.wmv")), false), S_OK);
    // A timeout of 0 only looks at the queue and gives E_ABORT when it is empty; 10000 waits up to
    // ten seconds for the video to play out. Taking the event here also means that pollEvents
    // below has to find a second completion.
    long code = 0;
    std::intptr_t one = 0, two = 0;
    EXPECT_EQ(video.getEvent(code, one, two, 0), E_ABORT); // nothing yet
    EXPECT_EQ(video.getEvent(code, one, two, 10000), S_OK);
    EXPECT_EQ(code, media::EC_COMPLETE);
    // Completed again after a rewind; this time polling takes the event and rewinds.
    video.setPosition(0.8);
    // Playback went on from 0.8, so a position under 0.5 can only come from the rewind. The check
    // after it shows that the graph keeps running from the start.
    ASSERT_TRUE(eventually([&] {
        video.pollEvents();
        return video.currentPosition() < 0.5;
    }));
    EXPECT_TRUE(eventually([&] { return video.currentPosition() > 0.05; }));
}

// Follows the count through the object's life: 3 after the open, 5 with two more handed out, 3
// once those are released, 2 when cleanup drops the renderer's, and 1, the device's own record,
// after the destructor. The inner scope makes that destructor run before the last check.
TEST_F(VideoTextureTest, GetTextureAddsAReferenceEachTime)
{
    {
        VideoTexture video;
        ASSERT_EQ(video.open(&device, utf16(testsupport::testVideo("avi_silent.avi")), false), S_OK);
        gfx::Texture* first = nullptr;
        gfx::Texture* second = nullptr;
        // The test device's record, the renderer and the video texture.
        EXPECT_EQ(device.made.back().texture->refCount(), 3u);
        video.getTexture(first);
        video.getTexture(second);
        EXPECT_EQ(first, second);
        EXPECT_EQ(first, device.made.back().texture.get());
        EXPECT_EQ(device.made.back().texture->refCount(), 5u);
        first->release();
        second->release();
        // The texture outlives the graph for whoever still holds it.
        video.cleanup();
        EXPECT_EQ(device.made.back().texture->refCount(), 2u);
    }
    // Deleting the video texture lets go of the last reference it held.
    EXPECT_EQ(device.made.back().texture->refCount(), 1u);
}

TEST_F(VideoTextureTest, OnlyTheGameThreadMakesAndTouchesTheTexture)
{
    // Must be set before open, as the texture is made during it and that call has to be recorded
    // too.
    device.recordTextureThreads = true;
    VideoTexture video;
    ASSERT_EQ(video.open(&device, utf16(testsupport::testVideo("avi_silent.avi")), false), S_OK);
    ASSERT_TRUE(eventually([&] {
        video.uploadFrame();
        return textureHasPicture();
    }));
    // More frames come on the streaming thread while the game thread uploads some.
    for (int i = 0; i < 10; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        video.uploadFrame();
    }
    video.stop();
    // Made, described, then locked and unlocked at least once.
    const std::vector<std::thread::id> threads = device.textureThreads->all();
    // One entry each for making, describing, locking and unlocking. Without this minimum an empty
    // record would pass the loop below.
    ASSERT_GE(threads.size(), 4u);
    for (const std::thread::id& thread : threads)
        EXPECT_EQ(thread, std::this_thread::get_id());
}

TEST_F(VideoTextureTest, FourSoundPaths)
{
    struct Case {
        const char* name;
        bool soundOn;
        bool heard;
    };
    // AVI and MPG have a pin "Output" (built by pin), WMV has none (the whole file).
    const Case cases[] = {
        {"avi_sound.avi", true, true},  {"avi_sound.avi", false, false}, {"mpg_sound.mpg", true, true},
        {"mpg_sound.mpg", false, false}, {"asf_sound.wmv", true, true},  {"asf_sound.wmv", false, false},
    };
    for (const Case& c : cases) {
        VideoTexture video;
        ASSERT_EQ(video.open(&device, utf16(testsupport::testVideo(c.name)), c.soundOn), S_OK) << c.name;
        // The graph has been playing since open, so the sound is pulled first and the picture is
        // waited for afterwards.
        const float peak = loudest();
        // Every way of building ends the video in the texture renderer.
        EXPECT_TRUE(eventually([&] {
            video.uploadFrame();
            return textureHasPicture();
        })) << c.name;
        // With sound on, a modest level is enough; with sound off, not a single nonzero sample may
        // reach the mixer.
        if (c.heard)
            EXPECT_GT(peak, 0.05f) << c.name << " sound on";
        else
            EXPECT_EQ(peak, 0.0f) << c.name << " sound off";
        // The sound has to be gone before the next case: avi_sound.avi with sound is followed by
        // the same file without, which needs a peak of exactly 0.
        video.cleanup();
        std::vector<float> block(2 * 64);
        mixer->render(block.data(), 64); // the mixer lets the finished stream go
    }
    EXPECT_TRUE(messages().empty());
}

TEST_F(VideoTextureTest, MissingFileShowsTheNotFoundMessage)
{
    VideoTexture video;
    EXPECT_EQ(video.open(&device, utf16(folder() + "/Media/no_such_video.wmv"), false), VFW_E_NOT_FOUND);
    const std::vector<std::string> expected = {
        "Could not add source filter to graph!  (hr==VFW_E_NOT_FOUND)\r\n\r\n"
        "The video file could not be found.\r\nPlease check its name and folder."};
    EXPECT_EQ(messages(), expected);
    expectPlaysWithoutVideo(video);
}

TEST_F(VideoTextureTest, FailedStepsShowTheirMessages)
{
    // The temporary stream closes at the end of the statement, so the text is on disk before any
    // open.
    std::ofstream(folder() + "/damaged.wmv") << "this is not a video at all";
    struct Case {
        std::string path;
        bool soundOn;
        HResult result;
        const char* message; // null: none
    };
    const Case cases[] = {
        {folder() + "/damaged.wmv", false, VFW_E_INVALID_FILE_FORMAT,
         "Could not add source filter to graph!  hr=0x8004022f"},
        // No video stream: the pins cannot be connected; rendered with sound, the
        // renderer is left without a texture and the open fails without a message.
        {testsupport::testVideo("sound_only.avi"), false, VFW_E_CANNOT_CONNECT, "Could not connect pins!  hr=0x80040217"},
        {testsupport::testVideo("sound_only.avi"), true, E_FAIL, nullptr},
        // No "Output" pin: the whole file is rendered, its sound only, without a message.
        {testsupport::testVideo("sound_only.wmv"), false, E_FAIL, nullptr},
        {testsupport::testVideo("sound_only.wmv"), true, E_FAIL, nullptr},
    };
    for (const Case& c : cases) {
        // A fresh fake for each case keeps earlier boxes out of messages(). Installing it replaces
        // the one windowSystem pointed to, hence the new pointer on the next line.
        Service<window::WindowSystem>::install(std::make_unique<fake::FakeWindowSystem>());
        windowSystem = static_cast<fake::FakeWindowSystem*>(&Service<window::WindowSystem>::get());
        VideoTexture video;
        EXPECT_EQ(video.open(&device, utf16(c.path), c.soundOn), c.result) << c.path;
        if (c.message)
            EXPECT_EQ(messages(), std::vector<std::string>{c.message}) << c.path;
        else
            EXPECT_TRUE(messages().empty()) << c.path;
        expectPlaysWithoutVideo(video);
    }
}

TEST_F(VideoTextureTest, RendererFailuresFailTheOpen)
{
    struct Case {
        HResult creation;
        gfx::Format format;
        const char* name;
        bool soundOn;
        std::string rendererText;
        const char* lastPrefix; // null: the renderer's messages are the only ones
    };
    char formatText[64];
    // The expected text is built from the enum's value, so it follows the enum if its numbers
    // change.
    std::snprintf(formatText, sizeof formatText, "Texture is format we can't handle! Format = 0x%x",
                  static_cast<unsigned>(gfx::Format::R5G6B5));
    const std::string creationText = "Could not create the D3DX texture!  hr=0x8007000e";
    const Case cases[] = {
        // By pin: the renderer's message, then the failed connection's.
        {E_OUTOFMEMORY, gfx::Format::Unknown, "avi_silent.avi", false, creationText, "Could not connect pins!  hr=0x"},
        // The whole file: the failed rendering shows no message of its own.
        {E_OUTOFMEMORY, gfx::Format::Unknown, "asf_silent.wmv", false, creationText, nullptr},
        // The whole file with its sound rendered: the open still fails, for want of a texture.
        {S_OK, gfx::Format::R5G6B5, "asf_sound.wmv", true, formatText, nullptr},
    };
    for (const Case& c : cases) {
        Service<window::WindowSystem>::install(std::make_unique<fake::FakeWindowSystem>());
        windowSystem = static_cast<fake::FakeWindowSystem*>(&Service<window::WindowSystem>::get());
        // Both settings are written for each case because the device is shared; otherwise the
        // out-of-memory result of the first two would carry over into the third. They must be in
        // place before open, which makes the texture.
        device.creationResult = c.creation;
        device.forcedFormat = c.format;
        VideoTexture video;
        EXPECT_TRUE(failed(video.open(&device, utf16(testsupport::testVideo(c.name)), c.soundOn))) << c.name;
        std::vector<std::string> texts = messages();
        ASSERT_GE(texts.size(), 1u) << c.name;
        EXPECT_EQ(texts.front(), c.rendererText) << c.name;
        if (c.lastPrefix) {
            ASSERT_GE(texts.size(), 2u) << c.name;
            // rfind with position 0 is a starts-with test; the digits after "0x" are left open.
            EXPECT_EQ(texts.back().rfind(c.lastPrefix, 0), 0u) << c.name;
            texts.pop_back();
        }
        // With the connection's message popped, whatever remains must be the renderer's, which may
        // repeat: its number of tries is not fixed here.
        for (const std::string& text : texts)
            EXPECT_EQ(text, c.rendererText) << c.name;
        expectPlaysWithoutVideo(video);
    }
}

TEST_F(VideoTextureTest, BottomUpFramesStandUpsideDownInTheTexture)
{
    VideoTexture video;
    ASSERT_EQ(video.open(&device, utf16(testsupport::testVideo("halves.avi")), false), S_OK);
    ASSERT_TRUE(eventually([&] {
        video.uploadFrame();
        return textureHasPicture();
    }));
    // The picture's top half is red, its bottom half blue; texture row 0 is blue.
    std::uint32_t top = 0, bottom = 0;
    std::memcpy(&top, texels().data(), 4);
    // Skips seven rows of eight texels at 4 bytes each, 224 bytes, to the first texel of row 7. As
    // 0xAARRGGBB values, 0xFF0000FF is blue and 0xFFFF0000 is red.
    std::memcpy(&bottom, texels().data() + 7 * 8 * 4, 4);
    EXPECT_EQ(top, 0xFF0000FFu);
    EXPECT_EQ(bottom, 0xFFFF0000u);
}

TEST_F(VideoTextureTest, WideVideoKeepsItsExactSize)
{
    VideoTexture video;
    ASSERT_EQ(video.open(&device, utf16(testsupport::testVideo("wide318.avi")), false), S_OK);
    EXPECT_EQ(device.made.back().width, 318u);
    EXPECT_EQ(device.made.back().height, 4u);
    ASSERT_TRUE(eventually([&] {
        video.uploadFrame();
        return textureHasPicture();
    }));
    // 318 is not a multiple of 4, so padded rows or a rounded width would show at the edges: the
    // columns tested are the first four and the last three.
    for (int x : {0, 1, 2, 3, 315, 316, 317}) {
        std::uint32_t texel = 0;
        std::memcpy(&texel, texels().data() + x * 4, 4);
        EXPECT_EQ(texel, 0xFF302010u) << x;
    }
}

TEST_F(VideoTextureTest, DamagedAndTruncatedFilesNeverCrashOrHang)
{
    for (const char* name : {"asf_sound.wmv", "avi_sound.avi", "mpg_sound.mpg"}) {
        std::ifstream in(testsupport::testVideo(name), std::ios::binary);
        const std::vector<char> whole((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        for (double part : {0.05, 0.3, 0.7}) {
            const std::string cut = folder() + "/cut_" + std::to_string(int(part * 100)) + "_" + name;
            // Keeps only the leading part, the length rounded down to whole bytes. The stream is a
            // temporary, so the file is closed before it is opened as a video.
            std::ofstream(cut, std::ios::binary).write(whole.data(), static_cast<std::streamsize>(whole.size() * part));
            for (bool sound : {false, true}) {
                VideoTexture video;
                const HResult result = video.open(&device, utf16(cut), sound);
                std::this_thread::sleep_for(std::chrono::milliseconds(30));
                video.uploadFrame();
                // Either result is accepted for a cut file; only a failed open has a fixed
                // behaviour to check.
                if (failed(result))
                    expectPlaysWithoutVideo(video);
                // These run whatever open returned, so a half-built graph has to survive them as
                // well.
                video.stop();
                video.setPosition(0.0);
                video.run();
                video.cleanup();
            }
        }
    }
}

// Opens files with bytes changed at random (seeded, so every run is the same). A
// longer run, for example under a sanitizer: VALMORET_VIDEO_FUZZ_ROUNDS=300.
TEST_F(VideoTextureTest, MutatedFilesNeverCrashOrHang)
{
    const char* rounds = std::getenv("VALMORET_VIDEO_FUZZ_ROUNDS");
    // Unset gives 6 rounds. Text that is not a number reads as 0 and is raised to 1, so at least
    // one round runs.
    const int total = rounds ? std::max(1, std::atoi(rounds)) : 6;
    std::mt19937 random(12345);
    int opened = 0;
    for (int round = 0; round < total; ++round) {
        for (const char* name : {"asf_sound.wmv", "avi_sound.avi", "mpg_sound.mpg"}) {
            std::ifstream in(testsupport::testVideo(name), std::ios::binary);
            std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            // Between 1 and 64 changes. Positions may repeat and a byte may get its old value, so
            // fewer bytes can differ. The file must not be empty, as its size is the divisor
            // below.
            const int changes = 1 + static_cast<int>(random() % 64);
            for (int i = 0; i < changes; ++i)
                bytes[random() % bytes.size()] = static_cast<char>(random());
            const std::string mutated = folder() + "/mutated_" + name;
            std::ofstream(mutated, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
            VideoTexture video;
            // Even rounds open with sound and odd ones without, so a run of a single round covers
            // only the sound path.
            const HResult result = video.open(&device, utf16(mutated), round % 2 == 0);
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            video.uploadFrame();
            if (failed(result))
                expectPlaysWithoutVideo(video);
            else
                ++opened;
            video.stop();
            video.setPosition(0.0);
            video.run();
            video.uploadFrame();
        }
    }
    // Three files per round, so the default run reports out of 18. The count is only printed, as
    // no particular number is required.
    std::printf("mutated files opened: %d of %d\n", opened, total * 3);
}

} // namespace
