// The music player on the fake backend: the never-opened player, the volume and
// balance tables, seeking, stop and pause against run, a second open, completion and
// looping, and files that cannot play.
#include "framework/music/MusicPlayer.h"
#include "platform/com/Com.h"
#include "platform/fake/FakeAudioDevice.h"
#include "platform/fake/FakeSynthesizer.h"
#include "support/FakeBackendTest.h"
#include "support/ScratchFolder.h"
#include "support/SoundFixtures.h"

#include <cmath>

namespace {

using platform::fake::fakeAudioDevice;
// Frames per second of the fake device, so render(RATE) advances the sound by one second and RATE
// / 10 by a tenth.
constexpr std::size_t RATE = platform::fake::FakeAudioDevice::DEFAULT_RATE;
// The peak expected in the mix while a note of the test tune sounds at full volume.
constexpr float HELD = platform::fake::FakeSynthesizer::NOTE_LEVEL;

class MusicPlayerTest : public FakeBackendTest {
protected:
    // The base class comes first because the player is created on the backend that it installs.
    // The tune is written for every test, but no test has it open until it calls open itself.
    void SetUp() override
    {
        FakeBackendTest::SetUp();
        folder.write("tune.mid", test::tempoChangeTune());
        player = std::make_unique<MusicPlayer>();
    }
    void TearDown() override
    {
        // The player goes before the backend is taken down, since it still holds objects made from
        // it. Left to the fixture's destructor, it would be released too late.
        player.reset();
        FakeBackendTest::TearDown();
    }
    std::vector<float> render(std::size_t frames) { return fakeAudioDevice().render(frames); }
    long graphVolume()
    {
        // No case expects a level of 1, so a getVolume call that left the variable untouched would
        // fail the comparison. graphBalance does the same. Both helpers need an opened player.
        long level = 1;
        player->getBasicAudio()->getVolume(level);
        return level;
    }
    long graphBalance()
    {
        long level = 1;
        player->getBasicAudio()->getBalance(level);
        return level;
    }
    test::ScratchFolder folder;
    std::unique_ptr<MusicPlayer> player;
};

// Before the first open there is no graph, so each call must return without effect. The setters
// store nothing either: after setVolume(0.5f) the volume still reads 1. isComplete is true here,
// unlike after a failed open, which leaves an empty graph behind.
TEST_F(MusicPlayerTest, ANeverOpenedPlayerIsCompleteAndDoesNothing)
{
    EXPECT_TRUE(player->isComplete());
    player->run();
    player->pause();
    player->stop();
    player->seek(1.5f);
    player->setVolume(0.5f);
    player->setBalance(0.5f);
    player->seekRelative(1.0f);
    EXPECT_EQ(player->position(), 0.0f);
    EXPECT_EQ(player->stopPosition(), 0.0f);
    EXPECT_EQ(player->balance(), 0.0f);
    EXPECT_EQ(player->getVolume(), 1.0f);
    EXPECT_EQ(player->getGraph(), nullptr);
}

TEST_F(MusicPlayerTest, TheVolumeTable)
{
    struct Case {
        float volume;
        long level;
        float kept;
    };
    // The level is 1000 * log10(volume), cut toward zero and limited to -10000: 0.5 gives -301.03,
    // so -301. As a float, 0.1 lies slightly above a tenth and gives -999, while 0.01 lies
    // slightly below and gives -2000. The kept volume is limited to 0 to 1, and NaN becomes 0.
    // 1e-12 would give -12000, so its level is limited although the volume itself is kept.
    const Case cases[] = {
        {1.0f, 0, 1.0f},         {0.5f, -301, 0.5f},       {0.1f, -999, 0.1f},   {0.01f, -2000, 0.01f},
        {0.0f, -10000, 0.0f},    {-1.0f, -10000, 0.0f},    {2.0f, 0, 1.0f},      {1e-12f, -10000, 1e-12f},
        {NAN, -10000, 0.0f},
    };
    ASSERT_TRUE(player->open(folder.file("tune.mid")));
    EXPECT_EQ(graphVolume(), 0);
    for (const Case& c : cases) {
        // volumeLevel is given the kept value, not the raw one, because setVolume limits the
        // volume before it converts it.
        EXPECT_EQ(MusicPlayer::volumeLevel(c.kept), c.level) << c.volume;
        player->setVolume(c.volume);
        EXPECT_EQ(graphVolume(), c.level) << c.volume;
        EXPECT_EQ(player->getVolume(), c.kept) << c.volume;
    }
}

TEST_F(MusicPlayerTest, TheBalanceTable)
{
    struct Case {
        float balance;
        long level;
    };
    // The level is balance * 10000, cut toward zero and limited to 10000 either way: 0.12345 gives
    // 1234.5, so 1234. NaN counts as centred.
    const Case cases[] = {{1.0f, 10000}, {-0.5f, -5000}, {3.0f, 10000}, {-3.0f, -10000}, {0.0f, 0}, {0.12345f, 1234},
                          {NAN, 0}};
    ASSERT_TRUE(player->open(folder.file("tune.mid")));
    for (const Case& c : cases) {
        // Unlike volumeLevel, balanceLevel is tested with the raw value, so it must handle 3.0 and
        // NaN itself.
        EXPECT_EQ(MusicPlayer::balanceLevel(c.balance), c.level) << c.balance;
        player->setBalance(c.balance);
        EXPECT_EQ(graphBalance(), c.level) << c.balance;
        // The balance reads back from the whole level, so digits beyond the fourth are lost:
        // 0.12345 comes back as 0.1234. The volume, in contrast, reads back exactly as kept.
        EXPECT_FLOAT_EQ(player->balance(), static_cast<float>(c.level / 10000.0)) << c.balance;
    }
}

TEST_F(MusicPlayerTest, AnOpenTuneIsStoppedAtZeroFullAndCentred)
{
    ASSERT_TRUE(player->open(folder.file("tune.mid")));
    EXPECT_EQ(graphVolume(), 0);
    EXPECT_EQ(graphBalance(), 0);
    EXPECT_EQ(player->position(), 0.0f);
    EXPECT_FLOAT_EQ(player->stopPosition(), 1.5f);
    EXPECT_FALSE(player->isComplete());
    // Opening does not start the tune; a tenth of a second rendered without run must be silent.
    EXPECT_EQ(test::peak(render(RATE / 10), 0, RATE / 10), 0.0f);
}

TEST_F(MusicPlayerTest, SeekToOneAndAHalfSecondsSetsTheExactPosition)
{
    ASSERT_TRUE(player->open(folder.file("tune.mid")));
    player->seek(1.5f);
    platform::media::ReferenceTime position = 0;
    player->getMediaSeeking()->getCurrentPosition(position);
    // The graph counts ten million units to the second, so 1.5 s is 15,000,000. Since 1.5 is exact
    // as a float, the comparison needs no tolerance.
    EXPECT_EQ(position, 15'000'000);
    EXPECT_FLOAT_EQ(player->stopPosition(), 1.5f);
    player->seek(0.25f);
    // seekRelative adds to the current position: 0.25 + 0.5 = 0.75. Neither seek needs a running
    // tune.
    player->seekRelative(0.5f);
    EXPECT_FLOAT_EQ(player->position(), 0.75f);
}

TEST_F(MusicPlayerTest, StopThenRunStartsFromTheBeginning)
{
    ASSERT_TRUE(player->open(folder.file("tune.mid")));
    player->run();
    // Renders 1.1 s, which ends in the rest between the two notes. A run that wrongly resumed
    // there would stay silent, so the sound after the restart proves that it began at 0.
    render(RATE * 11 / 10);
    EXPECT_FLOAT_EQ(player->position(), 1.1f);
    player->stop();
    EXPECT_EQ(player->position(), 0.0f);
    EXPECT_EQ(test::peak(render(RATE / 10), 0, RATE / 10), 0.0f);
    player->run();
    // At 0 s the note sounds again (at 1.1 s it would not).
    EXPECT_NEAR(test::peak(render(RATE / 10), 0, RATE / 10), HELD, 1e-6);
    EXPECT_FLOAT_EQ(player->position(), 0.1f);
}

TEST_F(MusicPlayerTest, PauseThenRunResumesWhereItWas)
{
    ASSERT_TRUE(player->open(folder.file("tune.mid")));
    player->run();
    render(RATE * 11 / 10);
    player->pause();
    // The device keeps rendering for a full second while the player is paused. That must add no
    // sound and must not move the position from 1.1 s.
    EXPECT_EQ(test::peak(render(RATE), 0, RATE), 0.0f);
    EXPECT_FLOAT_EQ(player->position(), 1.1f);
    EXPECT_FALSE(player->isComplete());
    player->run();
    // 1.1 s to 1.25 s is the rest, then the second note.
    const auto mix = render(RATE / 4);
    // The second note is due 1.25 - 1.1 = 0.15 s into this mix. One frame is left out on each side
    // of that point to allow for rounding.
    EXPECT_EQ(test::peak(mix, 0, RATE * 15 / 100 - 1), 0.0f);
    EXPECT_NEAR(test::peak(mix, RATE * 15 / 100 + 1, RATE / 20), HELD, 1e-6);
}

TEST_F(MusicPlayerTest, CompletionThenSeekAndRunLoopsTheTune)
{
    ASSERT_TRUE(player->open(folder.file("tune.mid")));
    player->run();
    EXPECT_FALSE(player->isComplete());
    // One frame short of the 1.5 s tune, so completion must not be reported yet. The next render
    // crosses the end.
    render(RATE * 3 / 2 - 1);
    EXPECT_FALSE(player->isComplete());
    render(RATE);
    EXPECT_TRUE(player->isComplete());
    EXPECT_EQ(test::peak(render(RATE / 2), 0, RATE / 2), 0.0f);
    for (int loop = 0; loop < 3; ++loop) {
        // A completed tune does not rewind by itself. Looping takes a seek to 0 and then run, and
        // run must also clear the completion so that the next end can be noticed.
        player->seek(0.0f);
        player->run();
        EXPECT_FALSE(player->isComplete()) << loop;
        const auto mix = render(RATE * 2);
        EXPECT_NEAR(test::peak(mix, 0, RATE), HELD, 1e-6) << loop;
        // Each mix lasts 2 s, so its last half second lies past the end of the tune and must be
        // silent: one pass plays the tune once only.
        EXPECT_EQ(test::peak(mix, RATE * 3 / 2, RATE / 2), 0.0f) << loop;
        EXPECT_TRUE(player->isComplete()) << loop;
    }
}

TEST_F(MusicPlayerTest, AnOpenButStoppedOrPausedTuneIsNotComplete)
{
    ASSERT_TRUE(player->open(folder.file("tune.mid")));
    EXPECT_FALSE(player->isComplete());
    player->run();
    render(RATE * 2);
    ASSERT_TRUE(player->isComplete());
    // Completion is reported only while the player is in the running state. Pausing or stopping a
    // finished tune hides it, so a loop that waits for isComplete has to look before it does
    // either.
    player->pause();
    EXPECT_FALSE(player->isComplete());
    player->stop();
    EXPECT_FALSE(player->isComplete());
}

TEST_F(MusicPlayerTest, ASecondOpenStopsTheFirstTuneAtOnce)
{
    folder.write("other.mid", test::tempoChangeTune());
    ASSERT_TRUE(player->open(folder.file("tune.mid")));
    player->run();
    EXPECT_NEAR(test::peak(render(RATE / 10), 0, RATE / 10), HELD, 1e-6);
    ASSERT_TRUE(player->open(folder.file("other.mid")));
    // The second open cuts off the sounding note and leaves the new tune stopped at 0; it needs a
    // run of its own.
    EXPECT_EQ(test::peak(render(RATE / 10), 0, RATE / 10), 0.0f);
    EXPECT_EQ(player->position(), 0.0f);
    player->run();
    EXPECT_NEAR(test::peak(render(RATE / 10), 0, RATE / 10), HELD, 1e-6);
}

TEST_F(MusicPlayerTest, AFailedOpenStillEndsThePreviousTune)
{
    ASSERT_TRUE(player->open(folder.file("tune.mid")));
    player->run();
    EXPECT_NEAR(test::peak(render(RATE / 10), 0, RATE / 10), HELD, 1e-6);
    EXPECT_FALSE(player->open(folder.file("missing.mid")));
    // The earlier tune is gone although the open failed, so this run has nothing to play.
    player->run();
    EXPECT_EQ(test::peak(render(RATE / 10), 0, RATE / 10), 0.0f);
}

TEST_F(MusicPlayerTest, AMissingFileFailsAndTheEmptyGraphIsHarmless)
{
    EXPECT_FALSE(player->open(folder.file("missing.mid")));
    // A failed open still leaves a graph with its interfaces, which is why isComplete is now false
    // and setVolume is kept, both unlike the player that was never opened.
    ASSERT_NE(player->getMediaEvent(), nullptr);
    EXPECT_FALSE(player->isComplete());
    player->setVolume(0.5f);
    EXPECT_EQ(player->getVolume(), 0.5f);
    player->seek(1.0f);
    player->stop();
    EXPECT_EQ(player->position(), 0.0f);
    EXPECT_EQ(test::peak(render(100), 0, 100), 0.0f);
}

TEST_F(MusicPlayerTest, FilesThatCannotPlayFailToOpen)
{
    std::string truncated = test::tempoChangeTune();
    // Cuts only the end of the tune, so the file still starts like a proper one and has to be
    // refused for its incomplete track.
    truncated.resize(truncated.size() - 3);
    folder.write("broken.mid", truncated);
    folder.write("notes.txt", "la la la");
    // The other cases are a text file, the folder itself, and a path whose 300-letter name alone
    // is longer than the 260-unit buffer.
    const std::string cases[] = {folder.file("broken.mid"), folder.file("notes.txt"), folder.path(),
                                 folder.path() + "/" + std::string(300, 'x') + ".mid"};
    for (const std::string& path : cases) {
        EXPECT_FALSE(player->open(path)) << path;
        player->run();
        EXPECT_EQ(test::peak(render(100), 0, 100), 0.0f) << path;
    }
}

TEST_F(MusicPlayerTest, APathOpensWhenItAndItsEndFitTheBuffer)
{
    // 260 units hold 259 characters and the terminating zero.
    const std::size_t prefix = folder.path().size() + 1;
    // The prefix is the folder and its slash, and 4 stands for the extension. With a prefix of 31,
    // a length of 259 takes 224 letters: 31 + 224 + 4 = 259. The scratch folder's path must be
    // short enough for the subtraction not to wrap.
    for (std::size_t length : {259u, 260u}) {
        const std::string name = std::string(length - prefix - 4, 'm') + ".mid";
        // The file exists for both lengths, so the refusal at 260 comes from the length and not
        // from a missing file.
        folder.write(name, test::tempoChangeTune());
        EXPECT_EQ(player->open(folder.file(name)), length == 259u) << length;
    }
}

TEST_F(MusicPlayerTest, AWaveFilePlaysLikeAnyOtherTune)
{
    // 22050 samples over 2 channels are 11025 frames, which last 0.5 s at 22050 Hz. The sample
    // value 8192 is a quarter of the 16-bit full scale of 32768, hence the expected peak of 0.25.
    folder.write("music.wav", test::waveFile(1, 2, 22050, 16, test::pcm16(std::vector<int>(22050, 8192))));
    ASSERT_TRUE(player->open(folder.file("music.wav")));
    EXPECT_FLOAT_EQ(player->stopPosition(), 0.5f);
    player->run();
    EXPECT_NEAR(test::peak(render(RATE / 4), 0, RATE / 4), 0.25f, 1e-4);
    render(RATE);
    EXPECT_TRUE(player->isComplete());
}

TEST(MusicPlayerDevice, WithoutASoundDeviceOpenFailsQuietly)
{
    // This test has no fixture, so it installs and removes the backend itself. The device must be
    // made unavailable before the player tries to open a tune.
    platform::fake::installFakeBackend();
    fakeAudioDevice().setAvailable(false);
    test::ScratchFolder folder;
    folder.write("tune.mid", test::tempoChangeTune());
    {
        // The inner block destroys the player before the backend is uninstalled below.
        MusicPlayer player;
        EXPECT_FALSE(player.open(folder.file("tune.mid")));
        EXPECT_FALSE(player.isComplete());
        // A running graph without renderers has nothing left to play.
        player.run();
        EXPECT_TRUE(player.isComplete());
        player.seek(0.0f);
        player.run();
        // Shows that open really tried the device, so the failure above comes from there and not
        // from the tune.
        EXPECT_GT(fakeAudioDevice().openAttempts(), 0);
    }
    platform::fake::uninstallFakeBackend();
}

TEST(MusicPlayerCom, ThePlayerInitialisesTheObjectLibraryForItsLife)
{
    // The count is compared with its value beforehand, not with 0, so the test does not depend on
    // who else has the library initialised.
    const int before = platform::com::initializeCount();
    {
        MusicPlayer player;
        EXPECT_EQ(platform::com::initializeCount(), before + 1);
    }
    EXPECT_EQ(platform::com::initializeCount(), before);
}

} // namespace
