// Reading Standard MIDI Files: the tempo map, track merging, running status, and
// damaged files refused.
#include "platform/media/MidiFile.h"
#include "support/SoundFixtures.h"

#include <gtest/gtest.h>

namespace {

using platform::media::MidiSong;
using platform::media::parseMidi;
using platform::media::ReferenceTime;
using test::bytes;
using test::varLength;

// Gives the parser a view of the string's own bytes, so the string must stay alive during the
// call. The length comes from size(), because MIDI data may hold zero bytes anywhere.
std::optional<MidiSong> parse(const std::string& file)
{
    return parseMidi({reinterpret_cast<const std::uint8_t*>(file.data()), file.size()});
}

TEST(MidiFile, TheTempoMapTimesEveryMessage)
{
    auto song = parse(test::tempoChangeTune());
    ASSERT_TRUE(song);
    struct Expected {
        ReferenceTime time;
        int status;
        int data1;
        int data2;
    };
    // Times are in units of 100 ns, so 10'000'000 is one second. The release at 1 s is a note-on
    // with velocity 0, and it must come out with its 0x90 status unchanged rather than as 0x80.
    const Expected expected[] = {
        {0, 0xC0, 5, 0},
        {0, 0x90, 60, 127},
        {10'000'000, 0x90, 60, 0},
        {12'500'000, 0x90, 60, 127},
        {15'000'000, 0x80, 60, 64},
    };
    // A wrong count ends the test here, because the loop uses one index for both arrays.
    ASSERT_EQ(song->messages.size(), std::size(expected));
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        EXPECT_EQ(song->messages[i].time, expected[i].time) << i;
        EXPECT_EQ(song->messages[i].status, expected[i].status) << i;
        EXPECT_EQ(song->messages[i].data1, expected[i].data1) << i;
        EXPECT_EQ(song->messages[i].data2, expected[i].data2) << i;
    }
    EXPECT_EQ(song->duration, 15'000'000);
}

TEST(MidiFile, FormatZeroAndTheDefaultTempo)
{
    // No tempo event: 120 bpm. 96 ticks per quarter: 48 ticks are 0.25 s.
    const std::string track = varLength(48) + bytes({0x91, 64, 100}) + varLength(48) + bytes({64, 0}) +
                              varLength(0) + bytes({0xFF, 0x01, 0x02, 'h', 'i'}) + varLength(0) +
                              bytes({0xE1, 0x00, 0x40}) + test::endOfTrack(96);
    auto song = parse(test::midiFile(0, 96, {track}));
    ASSERT_TRUE(song);
    ASSERT_EQ(song->messages.size(), 3u);
    EXPECT_EQ(song->messages[0].time, 2'500'000);
    EXPECT_EQ(song->messages[1].time, 5'000'000);
    // The second event was written without a status byte, so 0x91 has to be carried over from the
    // first.
    EXPECT_EQ(song->messages[1].status, 0x91);
    // The text event between the notes and the pitch bend yields no message, which makes the bend
    // the third one.
    EXPECT_EQ(song->messages[2].status, 0xE1);
    // The end of track comes 96 ticks after the last message at tick 96. 192 ticks make 1 s, so
    // the length runs to the end of track and not to the last message.
    EXPECT_EQ(song->duration, 10'000'000);
}

TEST(MidiFile, SmpteTimeCountsTicksPerSecond)
{
    // 25 frames of 40 ticks: 1000 ticks a second.
    const std::string track = varLength(500) + bytes({0x90, 60, 1}) + test::endOfTrack(1500);
    // In the division 0xE728 the high byte 0xE7 is -25 as a signed byte, the frame rate negated,
    // and the low byte 0x28 is 40 ticks a frame.
    auto song = parse(test::midiFile(0, 0xE728, {track}));
    ASSERT_TRUE(song);
    EXPECT_EQ(song->messages[0].time, 5'000'000);
    // 500 + 1500 ticks at 1000 a second are 2 s.
    EXPECT_EQ(song->duration, 20'000'000);
}

TEST(MidiFile, UnknownChunksAreSkippedAndAMissingEndOfTrackIsTolerated)
{
    std::string file = test::midiFile(0, 96, {varLength(0) + bytes({0x90, 60, 1}) + varLength(96) + bytes({60, 0})});
    // The header chunk takes 14 bytes (an 8-byte chunk head and 6 of data), so the unknown chunk
    // lands between it and the track. Its odd length has no padding byte after it: the parser must
    // step exactly 8 + 3 bytes to find the track.
    file.insert(14, "XFIH" + test::be32(3) + "abc");
    auto song = parse(file);
    ASSERT_TRUE(song);
    // Without an end of track the last event sets the length: 96 ticks at the default tempo, 0.5
    // s.
    EXPECT_EQ(song->duration, 5'000'000);
}

TEST(MidiFile, DamagedFilesAreRefused)
{
    // This track has no end of track, which is accepted on its own, so the cases built on it must
    // be refused for their other defect.
    const std::string note = varLength(0) + bytes({0x90, 60, 100});
    std::string truncated = test::midiFile(0, 96, {note + test::endOfTrack(0)});
    truncated.resize(truncated.size() - 2);
    std::string longHeader = test::midiFile(0, 96, {note});
    // Byte 7 is the low byte of the big-endian header length, so the header now claims 127 bytes,
    // more than the whole file holds.
    longHeader[7] = 0x7F;
    // Among the track cases are data bytes with no status to reuse, a delta time longer than four
    // bytes, a data byte with its top bit set, and events whose stated length runs past the track.
    const std::string cases[] = {
        "",
        "MThd",
        "RIFF....WAVE",
        truncated,
        longHeader,
        test::midiFile(2, 96, {note}),
        test::midiFile(0, 96, {note, note}),
        test::midiFile(0, 96, {}),
        test::midiFile(0, 0, {note}),
        test::midiFile(0, 96, {varLength(0) + bytes({60, 100})}),
        test::midiFile(0, 96, {bytes({0x81, 0x80, 0x80, 0x80, 0x00, 0x90, 60, 1})}),
        test::midiFile(0, 96, {varLength(0) + bytes({0x90, 60})}),
        test::midiFile(0, 96, {varLength(0) + bytes({0x90, 0xFF, 1})}),
        test::midiFile(0, 96, {varLength(0) + bytes({0xF0, 0x7F, 1, 2})}),
        test::midiFile(0, 96, {varLength(0) + bytes({0xFF, 0x01, 0x40, 'x'})}),
        test::midiFile(0, 96, {varLength(0) + bytes({0xF1, 0x00})}),
        // One maximal delta at 16.7 s per quarter note of one tick: years.
        test::midiFile(0, 1, {test::tempoEvent(0, 0xFFFFFF) + varLength(0x0FFFFFFF) + bytes({0x90, 1, 1})}),
    };
    for (const std::string& file : cases)
        EXPECT_FALSE(parse(file)) << file.size();
}

TEST(MidiFile, EndlessRunningStatusEndsWithItsTrack)
{
    // The one status byte of the track; the 20000 events that follow all depend on it.
    std::string events = varLength(0) + bytes({0x90, 60, 1});
    for (int i = 0; i < 20000; ++i)
        events += varLength(0) + bytes({60, 1});
    auto song = parse(test::midiFile(0, 96, {events}));
    ASSERT_TRUE(song);
    EXPECT_EQ(song->messages.size(), 20001u);
    // Every delta is zero, so 20001 messages still take no time.
    EXPECT_EQ(song->duration, 0);
}

} // namespace
