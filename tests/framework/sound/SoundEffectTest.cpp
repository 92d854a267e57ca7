// Sound effects on the fake backend: the shared loader's life, loading from files and
// packs, every failure staying silent, play counts, overlapping plays in the mix,
// volume and 3D placement.
#include "framework/pack/ArchiveReader.h"
#include "framework/pack/ArchiveWriter.h"
#include "framework/sound/AudioLoader.h"
#include "framework/sound/SoundEffect.h"
#include "framework/sound/SoundPlayer.h"
#include "platform/com/Com.h"
#include "platform/fake/FakeAudioDevice.h"
#include "support/FakeBackendTest.h"
#include "support/ScratchFolder.h"
#include "support/SoundFixtures.h"

#include <cmath>
#include <memory>

namespace {

using platform::fake::fakeAudioDevice;
// Waves are made at the rate the fake device mixes at, so a wave of 1000 frames ends after exactly
// 1000 rendered frames. The tests count on this to tell which frame still sounds.
constexpr std::size_t RATE = platform::fake::FakeAudioDevice::DEFAULT_RATE;

class SoundEffectTest : public FakeBackendTest {
protected:
    void SetUp() override
    {
        FakeBackendTest::SetUp();
        // 16384 is half of 16-bit full scale, so one play peaks at 0.5 in the mix; the checks for
        // "audible" ask for more than 0.4.
        folder.write("shot.wav", test::squareWave(RATE, 1000, 16384));
    }
    void TearDown() override
    {
        // A player alone leaves the loader behind, as in the game; tests tidy it.
        delete audioLoader;
        // Cleared so that the next test starts without a loader and its first effect or player
        // makes a new one.
        audioLoader = nullptr;
        FakeBackendTest::TearDown();
    }
    test::ScratchFolder folder;
};

TEST_F(SoundEffectTest, TheLoaderIsMadeOnceAndAgainAfterTheLastEffect)
{
    ASSERT_EQ(audioLoader, nullptr);
    // Counts are compared with this starting value, so initializations made before the test do not
    // matter.
    const int comBefore = platform::com::initializeCount();
    auto first = std::make_unique<SoundEffect>(folder.file("shot.wav"));
    AudioLoader* shared = audioLoader;
    ASSERT_NE(shared, nullptr);
    EXPECT_NE(shared->getLoader(), nullptr);
    EXPECT_EQ(platform::com::initializeCount(), comBefore + 1);
    // An effect whose file is missing still holds a reference, so the count below is 2.
    auto second = std::make_unique<SoundEffect>(folder.file("missing.wav"));
    {
        // The player comes and goes without changing the loader or its count.
        SoundPlayer player(false, 1);
        EXPECT_EQ(audioLoader, shared);
    }
    EXPECT_EQ(audioLoader->refCount, 2);
    first.reset();
    EXPECT_EQ(audioLoader, shared);
    EXPECT_EQ(audioLoader->refCount, 1);
    // The last effect going deletes the loader, clears the pointer and gives back the one COM
    // initialization.
    second.reset();
    EXPECT_EQ(audioLoader, nullptr);
    EXPECT_EQ(platform::com::initializeCount(), comBefore);

    SoundEffect again(folder.file("shot.wav"));
    ASSERT_NE(audioLoader, nullptr);
    EXPECT_EQ(audioLoader->refCount, 1);
}

TEST_F(SoundEffectTest, APlayerMakesTheLoaderWithoutCountingIt)
{
    SoundPlayer player(false, 1);
    ASSERT_NE(audioLoader, nullptr);
    EXPECT_EQ(audioLoader->refCount, 0);
}

TEST_F(SoundEffectTest, EffectsThatCannotLoadHaveNoSegment)
{
    folder.write("text.wav", "not a sound");
    folder.write("empty.wav", "");
    const std::string tooLong = folder.path() + "/" + std::string(300, 'a') + ".wav";
    // Missing, not a sound, zero bytes long, a path beyond the buffer, and a folder instead of a
    // file.
    const std::string cases[] = {folder.file("missing.wav"), folder.file("text.wav"), folder.file("empty.wav"), tooLong,
                                 folder.path()};
    SoundPlayer player(false, 1);
    for (const std::string& path : cases) {
        SoundEffect effect(path);
        EXPECT_EQ(effect.getSegment(), nullptr) << path;
        // With no segment, download, play and setPlayCount have to return without effect; the
        // voice count of 0 after the loop confirms it.
        player.download(effect);
        player.play(effect);
        effect.setPlayCount(3);
        EXPECT_FALSE(player.isPlaying(effect)) << path;
    }
    EXPECT_EQ(fakeAudioDevice().mixer()->voicesStarted(), 0u);
    EXPECT_EQ(test::peak(fakeAudioDevice().render(100), 0, 100), 0.0f);
}

// A file whose whole path is `length` bytes, written with the effect's sound.
std::string pathOfLength(const test::ScratchFolder& folder, std::size_t length, const std::string& sound)
{
    // The folder's path and the slash after it. The wanted length must cover this plus the four
    // characters of ".wav", or the unsigned subtraction below wraps.
    const std::size_t prefix = folder.path().size() + 1;
    const std::string name = std::string(length - prefix - 4, 'p') + ".wav";
    folder.write(name, sound);
    return folder.file(name);
}

TEST_F(SoundEffectTest, APathLoadsWhenItAndItsEndFitTheBuffer)
{
    const std::string sound = test::squareWave(RATE, 100, 16384);
    // 260 units hold 259 characters and the terminating zero.
    const std::string fits = pathOfLength(folder, 259, sound);
    // 260 characters need 261 units with their zero, one more than there are.
    const std::string tooLong = pathOfLength(folder, 260, sound);
    EXPECT_NE(SoundEffect(fits).getSegment(), nullptr);
    EXPECT_EQ(SoundEffect(tooLong).getSegment(), nullptr);
}

TEST_F(SoundEffectTest, TwoPlaysInOneTickSoundTwiceInTheMix)
{
    // A quarter of full scale, so two overlapping plays add up to 0.5 and stay well clear of the
    // limit.
    folder.write("quiet.wav", test::squareWave(RATE, 1000, 8192));
    SoundPlayer player(false, 1);
    SoundEffect effect(folder.file("quiet.wav"));
    ASSERT_NE(effect.getSegment(), nullptr);
    player.download(effect);
    player.play(effect);
    // Plays the first instance to its end, so the next render holds just the two started together.
    const auto once = fakeAudioDevice().render(1000);
    player.play(effect);
    player.play(effect);
    EXPECT_TRUE(player.isPlaying(effect));
    const auto twice = fakeAudioDevice().render(1000);
    EXPECT_NEAR(test::peak(once, 0, 1000), 0.25f, 1e-4);
    // Both start at the same frame, so their peaks add: 0.25 + 0.25. Had the second play replaced
    // the first, this would still be 0.25.
    EXPECT_NEAR(test::peak(twice, 0, 1000), 0.5f, 1e-4);
    EXPECT_EQ(fakeAudioDevice().mixer()->voicesStarted(), 3u);
    // The waves are used up after 1000 frames; a few more take the mixer past their end before the
    // state is asked.
    fakeAudioDevice().render(10);
    EXPECT_FALSE(player.isPlaying(effect));
}

TEST_F(SoundEffectTest, AnEffectPlaysOnlyOnceDownloaded)
{
    SoundPlayer player(false, 1);
    SoundEffect effect(folder.file("shot.wav"));
    // Played before its download, the effect is silent; the same call after the download is heard.
    player.play(effect);
    EXPECT_EQ(test::peak(fakeAudioDevice().render(100), 0, 100), 0.0f);
    player.download(effect);
    player.play(effect);
    EXPECT_GT(test::peak(fakeAudioDevice().render(100), 0, 100), 0.4f);
}

TEST_F(SoundEffectTest, PlayCountsSetTheRepeats)
{
    struct Case {
        std::int32_t count;
        std::uint32_t repeats;
    };
    // A play count includes the first play while repeats are the extra ones, so 3 becomes 2. Zero
    // acts like 1, and a negative count loops forever.
    const Case cases[] = {{1, 0}, {0, 0}, {3, 2}, {-1, platform::audio::REPEAT_FOREVER}, {-7, platform::audio::REPEAT_FOREVER}};
    SoundEffect effect(folder.file("shot.wav"));
    for (const Case& c : cases) {
        effect.setPlayCount(c.count);
        EXPECT_EQ(effect.getSegment()->repeats(), c.repeats) << c.count;
    }
    SoundPlayer player(false, 1);
    // Needed because the last table case left the effect looping forever.
    effect.setPlayCount(3);
    player.download(effect);
    player.play(effect);
    const auto mix = fakeAudioDevice().render(4000);
    // Three plays of 1000 frames fill frames 0 to 2999: the last of them still sounds and the next
    // is silent.
    EXPECT_GT(test::peak(mix, 2999, 1), 0.4f);
    EXPECT_EQ(test::peak(mix, 3000, 1000), 0.0f);
}

TEST_F(SoundEffectTest, StopEndsEveryInstance)
{
    SoundPlayer player(false, 1);
    SoundEffect effect(folder.file("shot.wav"));
    // Looping forever means that silence can come from stop alone, not from the wave running out.
    effect.setPlayCount(-1);
    player.download(effect);
    player.play(effect);
    player.play(effect);
    fakeAudioDevice().render(100);
    // One call ends both plays started above.
    player.stop(effect);
    EXPECT_EQ(test::peak(fakeAudioDevice().render(100), 0, 100), 0.0f);
    EXPECT_FALSE(player.isPlaying(effect));
}

TEST_F(SoundEffectTest, TheVolumeTable)
{
    struct Case {
        float volume;
        long level;
    };
    // Levels are hundredths of a decibel, 2000 * log10(volume): 0.5 gives -602 and 0.1 gives
    // -2000. The result is held between -9600 and 0, so 2.0 gives 0, and 1e-9, which would be
    // -18000, gives -9600. Zero, negatives and NaN have no logarithm to use and count as silence.
    const Case cases[] = {{1.0f, 0}, {2.0f, 0}, {0.5f, -602}, {0.1f, -2000}, {0.001f, -6000}, {0.0f, -9600},
                          {1e-9f, -9600}, {-1.0f, -9600}, {NAN, -9600}};
    SoundPlayer player(false, 1);
    for (const Case& c : cases) {
        EXPECT_EQ(SoundPlayer::volumeLevel(c.volume), c.level) << c.volume;
        player.setVolume(c.volume);
        EXPECT_EQ(player.getAudioPath()->volume(), c.level) << c.volume;
    }
}

TEST_F(SoundEffectTest, OnlyA3DPlayerHasABufferThatPlacesTheSound)
{
    SoundEffect effect(folder.file("shot.wav"));
    SoundPlayer flat(false, 1);
    EXPECT_NE(flat.getAudioPath(), nullptr);
    EXPECT_EQ(flat.getBuffer3D(), nullptr);
    // Without a buffer the position is dropped: the sound stays centred.
    flat.set3DPosition(5, 0, 0);
    flat.download(effect);
    flat.play(effect);
    const auto centred = fakeAudioDevice().render(10);
    // Samples alternate left and right, so indexes 0 and 1 are the two sides of the first frame.
    EXPECT_NEAR(centred[0], 0.5f, 1e-4);
    EXPECT_NEAR(centred[1], 0.5f, 1e-4);
    // Silences the flat player and renders past it, so nothing of it is left in the second mix.
    flat.stop(effect);
    fakeAudioDevice().render(10);

    SoundPlayer spatial(true, 1);
    ASSERT_NE(spatial.getBuffer3D(), nullptr);
    // One unit along x lies fully to the right: the left sample is 0 and the right keeps the whole
    // 0.5.
    spatial.set3DPosition(1, 0, 0);
    float x = 0, y = 0, z = 0;
    spatial.getBuffer3D()->position(x, y, z);
    EXPECT_EQ(x, 1.0f);
    spatial.download(effect);
    spatial.play(effect);
    const auto mix = fakeAudioDevice().render(10);
    EXPECT_EQ(mix[0], 0.0f);
    EXPECT_NEAR(mix[1], 0.5f, 1e-4);
}

TEST_F(SoundEffectTest, AnEffectLoadsFromAPackEntryOfItsPath)
{
    const std::string path = folder.file("shot.wav");
    ArchiveWriter writer;
    // The entry is later looked up by this same full path, which is also the path the effect is
    // given.
    writer.addFile(path);
    ASSERT_TRUE(writer.save(folder.file("sounds.pak")));
    ArchiveReader pack;
    ASSERT_TRUE(pack.load(folder.file("sounds.pak")));
    // The file itself goes: the sound can only come from the pack.
    std::remove(path.c_str());

    SoundEffect packed(path, &pack);
    ASSERT_NE(packed.getSegment(), nullptr);
    ASSERT_NE(packed.getMemoryCopy(), nullptr);
    // The effect plays from a copy of its own, not from the bytes the pack holds.
    EXPECT_NE(packed.getMemoryCopy(), pack.find(path)->data);
    SoundPlayer player(false, 1);
    player.download(packed);
    player.play(packed);
    EXPECT_GT(test::peak(fakeAudioDevice().render(100), 0, 100), 0.4f);

    SoundEffect absent(folder.file("other.wav"), &pack);
    EXPECT_EQ(absent.getSegment(), nullptr);
    EXPECT_EQ(absent.getMemoryCopy(), nullptr);
    // The same path without the pack fails, which confirms that the file is gone.
    SoundEffect fromDisk(path);
    EXPECT_EQ(fromDisk.getSegment(), nullptr);
}

TEST_F(SoundEffectTest, WithoutASoundDeviceNothingPlaysAndNothingBreaks)
{
    // Set before the player is made, so its setup finds no device: it has a performance but
    // neither an audio path nor, though 3D was asked for, a buffer.
    fakeAudioDevice().setAvailable(false);
    SoundPlayer player(true, 1);
    EXPECT_NE(player.getPerformance(), nullptr);
    EXPECT_EQ(player.getAudioPath(), nullptr);
    EXPECT_EQ(player.getBuffer3D(), nullptr);
    SoundEffect effect(folder.file("shot.wav"));
    // Loading needs no device, so the effect has its segment and the calls below fail for lack of
    // an audio path alone.
    EXPECT_NE(effect.getSegment(), nullptr);
    player.download(effect);
    player.play(effect);
    player.stop(effect);
    player.setVolume(0.5f);
    player.set3DPosition(1, 2, 3);
    EXPECT_FALSE(player.isPlaying(effect));
}

} // namespace
