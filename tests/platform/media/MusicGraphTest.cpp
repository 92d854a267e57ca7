// Music graphs on the fake backend: a MIDI tune and a WAV file rendered through the
// graph into the mixer, with positions, seeking and completion checked against the
// rendered audio and the synthesizer's log.
#include "platform/fake/FakeAudioDevice.h"
#include "platform/fake/FakeSynthesizer.h"
#include "platform/media/FilterGraph.h"
#include "platform/media/MidiSource.h"
#include "platform/text/Text.h"
#include "support/FakeBackendTest.h"
#include "support/ScratchFolder.h"
#include "support/SoundFixtures.h"

namespace {

using namespace platform;
using namespace platform::media;
using com::Ref;

constexpr std::size_t RATE = fake::FakeAudioDevice::DEFAULT_RATE;

// Each test opens a file into a new graph and then moves time itself: positions and completion
// follow the frames that render() pulls from the fake device, not real time.
class MusicGraphTest : public FakeBackendTest {
protected:
    // Returns only the result of renderFile. A second call puts a new graph in place of the
    // earlier one, which lets one test try several files.
    HResult open(const std::string& name, const std::string& contents)
    {
        folder.write(name, contents);
        createFilterGraph(graph);
        return graph->renderFile(*text::toUtf16(folder.file(name)));
    }
    ReferenceTime position()
    {
        // Starts at -1, which no test expects, so a call that leaves the value untouched shows up
        // as a mismatch.
        ReferenceTime current = -1;
        graph->getCurrentPosition(current);
        return current;
    }
    bool complete()
    {
        long code = 0;
        // A timeout of 0 asks without waiting. The answer is false both while the music still
        // plays and when it ended with another code.
        return graph->waitForCompletion(0, code) == S_OK && code == EC_COMPLETE;
    }
    std::vector<float> render(std::size_t frames) { return fake::fakeAudioDevice().render(frames); }

    void TearDown() override
    {
        // The graph has to go before the base fixture tears down, so this order must stay.
        graph.reset();
        FakeBackendTest::TearDown();
    }

    test::ScratchFolder folder;
    Ref<FilterGraph> graph;
};

TEST_F(MusicGraphTest, AMidiFileRendersToASourceAndTheSoundRenderer)
{
    ASSERT_EQ(open("tune.mid", test::tempoChangeTune()), S_OK);
    ASSERT_EQ(graph->filters().size(), 2u);
    ReferenceTime duration = 0;
    graph->getDuration(duration);
    EXPECT_EQ(duration, 15'000'000);
    ReferenceTime stop = 0;
    // No stop position was set, so it reads as the full duration.
    graph->getStopPosition(stop);
    EXPECT_EQ(stop, 15'000'000);
}

TEST_F(MusicGraphTest, TheTunePlaysItsTempoMapAndIsSilentAfterItsEnd)
{
    ASSERT_EQ(open("tune.mid", test::tempoChangeTune()), S_OK);
    graph->run();
    // Running alone completes nothing; no frame has been rendered yet.
    EXPECT_FALSE(complete());
    const auto mix = render(RATE * 2);
    // Note held 0..1 s, rest to 1.25 s, held to 1.5 s, then nothing.
    const float held = fake::FakeSynthesizer::NOTE_LEVEL;
    EXPECT_NEAR(test::peak(mix, 0, RATE), held, 1e-6);
    // The mix holds left and right samples in turn, so frame n starts at index n * 2. This is the
    // last frame of the first second, and together with the silence checked from frame RATE on it
    // pins the release to the exact frame.
    EXPECT_NEAR(mix[(RATE - 1) * 2], held, 1e-6);
    EXPECT_EQ(test::peak(mix, RATE, RATE / 4), 0.0f);
    EXPECT_NEAR(mix[(RATE + RATE / 4) * 2], held, 1e-6);
    EXPECT_NEAR(mix[(RATE + RATE / 2 - 1) * 2], held, 1e-6);
    EXPECT_EQ(test::peak(mix, RATE + RATE / 2, RATE / 2), 0.0f);

    auto log = fake::fakeSynthesizers().lastLog();
    ASSERT_TRUE(log);
    std::vector<std::uint64_t> noteFrames;
    // The mask drops the channel number. The release at 1 s is a note-on with velocity 0 and is
    // therefore collected too, while the final 0x80 is not: three frames in all.
    for (const auto& message : log->messages)
        if ((message.status & 0xF0) == 0x90)
            noteFrames.push_back(message.frame);
    EXPECT_EQ(noteFrames, (std::vector<std::uint64_t>{0, RATE, RATE + RATE / 4}));

    EXPECT_TRUE(complete());
    // Two seconds were rendered, but the position stays at the end of the tune.
    EXPECT_EQ(position(), 15'000'000);
    EXPECT_EQ(test::peak(render(RATE / 10), 0, RATE / 10), 0.0f);
}

TEST_F(MusicGraphTest, PositionsAreExactAndOnlyMoveWhileRunning)
{
    ASSERT_EQ(open("tune.mid", test::tempoChangeTune()), S_OK);
    // Rendering before run() must not move the position.
    render(RATE / 2);
    EXPECT_EQ(position(), 0);
    graph->run();
    render(RATE / 2);
    EXPECT_EQ(position(), 5'000'000);
    graph->pause();
    // The device goes on rendering during a pause; the graph adds silence and its position holds.
    EXPECT_EQ(test::peak(render(RATE / 2), 0, RATE / 2), 0.0f);
    EXPECT_EQ(position(), 5'000'000);
    graph->run();
    render(RATE / 4);
    EXPECT_EQ(position(), 7'500'000);
    graph->stop();
    // Stopping keeps the position at 0.5 + 0.25 s and does not rewind.
    EXPECT_EQ(position(), 7'500'000);
    EXPECT_FALSE(complete());
}

TEST_F(MusicGraphTest, SeekingGoesExactlyThereAndCarriesTheChannelState)
{
    ASSERT_EQ(open("tune.mid", test::tempoChangeTune()), S_OK);
    // The very end of the tune is still a valid target and must be reported back unchanged.
    ReferenceTime target = 15'000'000;
    graph->setPositions(&target, Positioning::Absolute, nullptr, Positioning::None);
    EXPECT_EQ(position(), 15'000'000);

    // 1.1 s lies in the rest between the release at 1 s and the next note at 1.25 s, so 0.15 s of
    // silence is due first.
    graph->putCurrentSeconds(1.1);
    graph->run();
    const auto mix = render(RATE / 4);
    auto log = fake::fakeSynthesizers().lastLog();
    // The program change before the target is sent again; the note that ended is not.
    ASSERT_FALSE(log->messages.empty());
    EXPECT_EQ(log->messages.front().status, 0xC0);
    EXPECT_EQ(log->resets, 1);
    // One frame is left open on either side of the note's start, since 1.1 s need not fall on a
    // whole frame.
    EXPECT_EQ(test::peak(mix, 0, RATE * 15 / 100 - 1), 0.0f);
    EXPECT_NEAR(mix[(RATE * 15 / 100 + 1) * 2], fake::FakeSynthesizer::NOTE_LEVEL, 1e-6);
}

TEST_F(MusicGraphTest, ACompletedTuneLoopsThroughSeekAndRun)
{
    ASSERT_EQ(open("tune.mid", test::tempoChangeTune()), S_OK);
    graph->run();
    render(RATE * 2);
    ASSERT_TRUE(complete());
    graph->putCurrentSeconds(0.0);
    graph->run();
    // The seek and the new run must clear the earlier completion, or a loop that polls for it
    // would restart the tune at once.
    EXPECT_FALSE(complete());
    const auto again = render(RATE / 10);
    EXPECT_NEAR(test::peak(again, 0, RATE / 10), fake::FakeSynthesizer::NOTE_LEVEL, 1e-6);
    EXPECT_EQ(position(), 1'000'000);
}

TEST_F(MusicGraphTest, VolumeAndBalanceScaleTheMusic)
{
    ASSERT_EQ(open("tune.mid", test::tempoChangeTune()), S_OK);
    struct Case {
        long volume;
        long balance;
        float left;
        float right;
    };
    // Values are hundredths of a decibel: -2000 is -20 dB, a factor of 0.1, and -10000 counts as
    // silence. A positive balance lowers the left side, a negative one the right.
    const Case cases[] = {
        {0, 0, 1.0f, 1.0f}, {-2000, 0, 0.1f, 0.1f}, {-10000, 0, 0.0f, 0.0f}, {0, 2000, 0.1f, 1.0f}, {0, -10000, 1.0f, 0.0f},
    };
    graph->run();
    for (const Case& c : cases) {
        EXPECT_EQ(graph->putVolume(c.volume), S_OK);
        EXPECT_EQ(graph->putBalance(c.balance), S_OK);
        // Five cases of 10 frames stay well inside the first note, which sounds for a whole
        // second. Checking the first frame shows that a change applies from the next render on.
        const auto mix = render(10);
        EXPECT_NEAR(mix[0], fake::FakeSynthesizer::NOTE_LEVEL * c.left, 1e-5) << c.volume << " " << c.balance;
        EXPECT_NEAR(mix[1], fake::FakeSynthesizer::NOTE_LEVEL * c.right, 1e-5) << c.volume << " " << c.balance;
    }
}

TEST_F(MusicGraphTest, AWaveFilePlaysThroughTheSameGraph)
{
    // Half a second of 16-bit mono samples; 16384 of 32768 is the level 0.5 expected below.
    ASSERT_EQ(open("music.wav", test::waveFile(1, 1, RATE, 16, test::pcm16(std::vector<int>(RATE / 2, 16384)))), S_OK);
    ReferenceTime duration = 0;
    graph->getDuration(duration);
    EXPECT_EQ(duration, 5'000'000);
    graph->run();
    const auto mix = render(RATE);
    EXPECT_NEAR(mix[(RATE / 2 - 1) * 2], 0.5f, 1e-4);
    EXPECT_EQ(test::peak(mix, RATE / 2, RATE / 2), 0.0f);
    EXPECT_TRUE(complete());
    // There is no second run() here: the graph is still running after completion, so the seek
    // alone lets the position advance, from 0.25 to 0.35 s.
    graph->putCurrentSeconds(0.25);
    EXPECT_EQ(position(), 2'500'000);
    render(RATE / 10);
    EXPECT_EQ(position(), 3'500'000);
}

TEST_F(MusicGraphTest, ASeekFarPastTheEndOfASoundFilePlaysNothing)
{
    ASSERT_EQ(open("music.wav", test::waveFile(1, 1, RATE, 16, test::pcm16(std::vector<int>(RATE / 2, 16384)))), S_OK);
    // The first time whose frame number no longer fits in 64 bits at this rate.
    ReferenceTime farPast = static_cast<ReferenceTime>(UINT64_MAX / RATE + 1);
    graph->setPositions(&farPast, Positioning::Absolute, nullptr, Positioning::None);
    graph->run();
    EXPECT_EQ(test::peak(render(RATE / 10), 0, RATE / 10), 0.0f);
    EXPECT_TRUE(complete());
}

TEST_F(MusicGraphTest, FilesThatCannotPlayFailToRender)
{
    std::string truncatedMidi = test::tempoChangeTune();
    truncatedMidi.resize(truncatedMidi.size() - 5);
    struct Case {
        const char* name;
        std::string contents;
        HResult expected;
    };
    // The broken WAV is given its length of 20 because it contains zero bytes. Its format chunk
    // claims 0x40 bytes and the file ends right there.
    const Case cases[] = {
        {"broken.mid", truncatedMidi, VFW_E_INVALID_FILE_FORMAT},
        {"broken.wav", std::string("RIFF\x10\0\0\0WAVEfmt \x40\0\0\0", 20), VFW_E_INVALID_FILE_FORMAT},
        {"text.txt", "just words", VFW_E_UNKNOWN_FILE_TYPE},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(open(c.name, c.contents), c.expected) << c.name;
        // A failed render must leave no half-built chain of filters in the graph.
        EXPECT_TRUE(graph->filters().empty()) << c.name;
    }
    // open() would create the file, so the missing one is rendered on a new graph directly.
    createFilterGraph(graph);
    EXPECT_EQ(graph->renderFile(*text::toUtf16(folder.file("missing.mid"))), VFW_E_NOT_FOUND);
}

// Does without the fixture, so installing and removing the backend is done by hand.
TEST(MusicGraphWithoutDevice, NothingRendersWithoutASoundDevice)
{
    fake::installFakeBackend();
    fake::fakeAudioDevice().setAvailable(false);
    test::ScratchFolder folder;
    folder.write("tune.mid", test::tempoChangeTune());
    Ref<FilterGraph> graph;
    createFilterGraph(graph);
    EXPECT_TRUE(failed(graph->renderFile(*text::toUtf16(folder.file("tune.mid")))));
    // Released by hand, because the local would otherwise outlive the backend removed on the next
    // line.
    graph.reset();
    fake::uninstallFakeBackend();
}

} // namespace
