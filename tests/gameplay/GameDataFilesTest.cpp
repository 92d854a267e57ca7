// The game's data folder holds every file the game loads, under its exact name, and
// each picture, sound, tune and the video is a well-formed file of its kind.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Each test loads whole files into strings and checks bytes at fixed header offsets, using
// bigEndian for PNG and MIDI and littleEndian for WAV. Tunes are read more deeply: readMidi steps
// from track chunk to track chunk, readTrack steps through the events inside one, and both fill a
// single MidiSummary that the tune test then judges. Damage found in a tune clears wellFormed,
// while an offset beyond the data makes at() throw, which also fails the test. Sizes are therefore
// asserted before any fixed offset is read.
const std::string MEDIA = std::string(VALMORET_SOURCE_DIR) + "/data/Media/";

// Binary mode keeps line-ending bytes, such as those in the PNG signature, untranslated. A file
// that cannot be opened comes back as an empty string, so the failure shows up in the caller's
// size or signature check.
std::string readFile(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

// Earlier bytes end up higher: 01 E0 gives 1 * 256 + 224 = 480. The cast stops bytes from 0x80 up
// being sign-extended over the bits already gathered, and a count above 4 would shift the first
// bytes out.
std::uint32_t bigEndian(const std::string& b, std::size_t at, int count)
{
    std::uint32_t value = 0;
    for (int i = 0; i < count; ++i) {
        value = (value << 8) | static_cast<unsigned char>(b.at(at + i));
    }
    return value;
}

// Runs from the last byte back to the first, so 44 AC gives 0xAC44 = 44100.
std::uint32_t littleEndian(const std::string& b, std::size_t at, int count)
{
    std::uint32_t value = 0;
    for (int i = count - 1; i >= 0; --i) {
        value = (value << 8) | static_cast<unsigned char>(b.at(at + i));
    }
    return value;
}

TEST(GameDataFiles, EveryFileTheGameLoadsIsThere)
{
    std::vector<std::string> files = {
        "Texture/title.png", "Texture/ship.png", "Texture/bomb.png", "Texture/a.png", "Font/fonts.png",
        "Music/zu_disky.mid", "Music/zu_megami(or).mid", "Music/zu_bossbattle1.mid",
        "script.txt", "script_easy.txt",
    };
    for (const char* mesh : {"obj1", "beam", "crash_1", "crash_2", "obj2", "big1", "obj3", "obj4", "item1", "item2",
                             "effect1", "bg1", "ship", "shot", "obj5", "obj6", "bomb1", "bomb2", "bomb3", "bomb4",
                             "bomb5", "bullet1", "bullet2", "needle1", "needle2"}) {
        files.push_back(std::string("Model/") + mesh + ".x");
    }
    for (const char* sound : {"shot", "laser", "bom1", "crash", "boss_out", "cap", "bomb", "kasuri", "voice_option"}) {
        files.push_back(std::string("Sound/") + sound + ".wav");
    }
    // EXPECT rather than ASSERT, so one run names every missing file.
    for (const std::string& name : files) {
        EXPECT_TRUE(std::filesystem::is_regular_file(MEDIA + name)) << name;
    }
    // The game looks for its video as Media/video2.wmv under the folder it starts in, the build folder.
    EXPECT_TRUE(std::filesystem::is_regular_file(std::string(VALMORET_BINARY_DIR) + "/Media/video2.wmv"));
}

// The name is a path under MEDIA with its ending, whereas Sound and Tune hold bare names that
// their tests complete.
struct Picture {
    const char* name;
    std::uint32_t width;
    std::uint32_t height;
};

TEST(GameDataFiles, PicturesAreRgbaPngsOfTheirSizes)
{
    const Picture pictures[] = {
        {"Texture/title.png", 640, 480}, {"Texture/ship.png", 32, 32}, {"Texture/bomb.png", 32, 32},
        {"Texture/a.png", 64, 64},       {"Font/fonts.png", 256, 56},  {"Model/bg1.png", 256, 256},
    };
    for (const Picture& p : pictures) {
        SCOPED_TRACE(p.name);
        const std::string png = readFile(MEDIA + p.name);
        // The 8-byte signature and the whole IHDR chunk (4 length, 4 type, 13 data, 4 checksum)
        // make 33 bytes, which covers every offset read below.
        ASSERT_GE(png.size(), 33u);
        EXPECT_EQ(png.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
        EXPECT_EQ(png.substr(12, 4), "IHDR");
        // Width follows the signature, the chunk length and the chunk type, 8 + 4 + 4 = 16; the
        // bytes 00 00 02 80 read as 640.
        EXPECT_EQ(bigEndian(png, 16, 4), p.width);
        EXPECT_EQ(bigEndian(png, 20, 4), p.height);
        EXPECT_EQ(static_cast<int>(png[24]), 8); // bits per channel
        EXPECT_EQ(static_cast<int>(png[25]), 6); // RGBA
    }
}

struct Sound {
    const char* name;
    double shortest; // seconds
    double longest;
};

TEST(GameDataFiles, SoundsAre16BitPcmOfFittingLengths)
{
    const Sound sounds[] = {
        {"shot", 0.03, 0.15},  {"laser", 0.1, 0.6},  {"bom1", 0.15, 0.6}, {"crash", 0.5, 1.5},
        {"boss_out", 1.2, 3.0}, {"cap", 0.05, 0.4},  {"bomb", 0.6, 2.0},  {"kasuri", 0.01, 0.08},
        {"voice_option", 0.3, 1.2},
    };
    for (const Sound& s : sounds) {
        SCOPED_TRACE(s.name);
        const std::string wav = readFile(MEDIA + "Sound/" + s.name + ".wav");
        // 44 bytes is the plain layout: 12 for the RIFF header, 24 for a 16-byte fmt chunk with
        // its head, 8 for the data chunk's head. A file with another chunk before its samples
        // fails the "data" check at 36.
        ASSERT_GE(wav.size(), 44u);
        EXPECT_EQ(wav.substr(0, 4), "RIFF");
        EXPECT_EQ(wav.substr(8, 4), "WAVE");
        EXPECT_EQ(wav.substr(12, 4), "fmt ");
        EXPECT_EQ(littleEndian(wav, 20, 2), 1u);  // PCM
        EXPECT_EQ(littleEndian(wav, 34, 2), 16u); // bits per sample
        const std::uint32_t channels = littleEndian(wav, 22, 2);
        const std::uint32_t rate = littleEndian(wav, 24, 4);
        ASSERT_EQ(wav.substr(36, 4), "data");
        const std::uint32_t bytes = littleEndian(wav, 40, 4);
        // The samples must run exactly to the end of the file, with no chunk or padding after
        // them.
        EXPECT_EQ(bytes + 44, wav.size());
        // Two bytes per sample: 88200 bytes of mono at 44100 last 88200 / (2 * 1 * 44100) = 1
        // second. A zero channel count or rate gives infinity or NaN, which fails a bound below.
        const double seconds = static_cast<double>(bytes) / (2.0 * channels * rate);
        EXPECT_GE(seconds, s.shortest);
        EXPECT_LE(seconds, s.longest);
    }
}

// What a standard MIDI file holds, read back event by event.
struct MidiSummary {
    int tracks = 0;
    // Goes from true to false and never back, so one bad track condemns the tune.
    bool wellFormed = true;
    std::set<int> channelsWithNotes;
    // A note never released leaves its count above zero and a release without a start leaves it
    // below, so a final zero rules out both when they don't cancel out.
    std::map<std::pair<int, int>, int> openNotes; // (channel, key) -> count still sounding
    // Starts at the maximum so that the first note on any track lowers it; a tune without notes
    // keeps it there.
    std::uint32_t firstNote = UINT32_MAX; // ticks
    std::uint32_t lastNoteEnd = 0;
    std::uint32_t length = 0; // the longest track, up to its end event
    std::uint32_t division = 0;
    double seconds = 0.0;
};

// Each byte carries seven bits, and a set top bit says another follows: 81 48 gives 1 * 128 + 72 =
// 200. Moves `at` past the bytes used, and stops after four, the longest form MIDI files allow.
std::uint32_t readVarLen(const std::string& b, std::size_t& at)
{
    std::uint32_t value = 0;
    for (int i = 0; i < 4; ++i) {
        const unsigned char c = static_cast<unsigned char>(b.at(at++));
        value = (value << 7) | (c & 0x7F);
        if ((c & 0x80) == 0) {
            break;
        }
    }
    return value;
}

// Reads one track; returns its length in ticks and keeps the tempo it sets (one tempo per tune).
std::uint32_t readTrack(const std::string& b, std::size_t at, std::size_t end, MidiSummary& out,
                        std::uint32_t& tempo)
{
    std::uint32_t tick = 0;
    bool ended = false;
    while (at < end && !ended) {
        // Each event is preceded by its distance from the one before, so the running sum is the
        // time since the track began.
        tick += readVarLen(b, at);
        const unsigned char status = static_cast<unsigned char>(b.at(at++));
        if (status == 0xFF) {
            const unsigned char kind = static_cast<unsigned char>(b.at(at++));
            const std::uint32_t length = readVarLen(b, at);
            if (kind == 0x51) {
                // Microseconds per quarter note in three bytes: 07 A1 20 is 500000.
                tempo = bigEndian(b, at, 3);
            }
            // The loop stops at the end event even if bytes remain; the last check then finds `at`
            // short of `end`.
            ended = kind == 0x2F;
            at += length;
        } else if ((status & 0xF0) == 0x90 || (status & 0xF0) == 0x80) {
            const int channel = status & 0x0F;
            const int key = b.at(at);
            const int velocity = b.at(at + 1);
            at += 2;
            // By MIDI convention a note-on with velocity 0 is a release, so it takes the other
            // branch.
            if ((status & 0xF0) == 0x90 && velocity > 0) {
                out.channelsWithNotes.insert(channel);
                ++out.openNotes[{channel, key}];
                out.firstNote = std::min(out.firstNote, tick);
            } else {
                --out.openNotes[{channel, key}];
                out.lastNoteEnd = std::max(out.lastNoteEnd, tick);
            }
        } else if ((status & 0xF0) == 0xC0 || (status & 0xF0) == 0xD0) {
            // Program change and channel pressure carry one data byte; the kinds left for the next
            // branch, 0xA0, 0xB0 and 0xE0, carry two.
            at += 1;
        } else if ((status & 0xF0) >= 0x80 && (status & 0xF0) <= 0xE0) {
            at += 2;
        } else {
            out.wellFormed = false; // running status or system events: not written by the generator
            return tick;
        }
    }
    // The end event must be present and must finish exactly where the chunk's declared length
    // does.
    out.wellFormed = out.wellFormed && ended && at == end;
    return tick;
}

MidiSummary readMidi(const std::string& b)
{
    MidiSummary out;
    if (b.size() < 14 || b.substr(0, 4) != "MThd") {
        out.wellFormed = false;
        return out;
    }
    const std::uint32_t trackCount = bigEndian(b, 10, 2);
    const std::uint32_t division = bigEndian(b, 12, 2);
    // The MIDI default, 120 beats a minute, holds until a track sets a tempo.
    std::uint32_t tempo = 500000;
    std::uint32_t longest = 0;
    std::size_t at = 14;
    for (std::uint32_t t = 0; t < trackCount; ++t) {
        // A declared length running past the file leaves `at` beyond the end; the size test comes
        // first so that substr is not called there.
        if (at + 8 > b.size() || b.substr(at, 4) != "MTrk") {
            out.wellFormed = false;
            return out;
        }
        const std::size_t length = bigEndian(b, at + 4, 4);
        // The tempo is shared by reference across tracks, so one set in the first track times the
        // whole tune. `at` is passed by value: the next chunk is found from the declared length,
        // not from where the events stopped.
        longest = std::max(longest, readTrack(b, at + 8, at + 8 + length, out, tempo));
        at += 8 + length;
        ++out.tracks;
    }
    out.wellFormed = out.wellFormed && at == b.size();
    out.length = longest;
    out.division = division;
    // Ticks over ticks per beat gives beats: 96000 / 480 = 200, which at 500000 microseconds each
    // last 100 seconds.
    out.seconds = static_cast<double>(longest) / division * tempo / 1e6;
    return out;
}

struct Tune {
    const char* name;
    double shortest;
    double longest;
    bool loops; // the game restarts it at its end
};

TEST(GameDataFiles, TunesAreGeneralMidiWithMelodyBassAndDrums)
{
    // The ending tune outlasts the credits, which reach their last line after 8000 ticks.
    const Tune tunes[] = {{"zu_disky", 60.0, 120.0, true}, {"zu_bossbattle1", 40.0, 120.0, true},
                          {"zu_megami(or)", 8000.0 / 60.0, 160.0, false}};
    for (const Tune& tune : tunes) {
        SCOPED_TRACE(tune.name);
        const MidiSummary midi = readMidi(readFile(MEDIA + "Music/" + tune.name + ".mid"));
        EXPECT_TRUE(midi.wellFormed);
        EXPECT_GE(midi.tracks, 4);
        EXPECT_TRUE(midi.channelsWithNotes.count(0));  // melody
        EXPECT_TRUE(midi.channelsWithNotes.count(1));  // bass
        // General MIDI keeps the tenth channel, 9 counted from zero, for percussion.
        EXPECT_TRUE(midi.channelsWithNotes.count(9));  // drums
        for (const auto& [note, open] : midi.openNotes) {
            EXPECT_EQ(open, 0) << "channel " << note.first << " key " << note.second;
        }
        EXPECT_GE(midi.seconds, tune.shortest);
        EXPECT_LE(midi.seconds, tune.longest);
        if (tune.loops) {
            // Restarted at its end, it keeps the beat: whole 4/4 bars, sound from the first
            // tick to the last beat.
            ASSERT_GT(midi.division, 0u);
            EXPECT_EQ(midi.firstNote, 0u);
            // A bar is four beats, so at 480 ticks a beat 107520 ticks are exactly 56 bars. The
            // assertion on division above keeps this from dividing by zero.
            EXPECT_EQ(midi.length % (4 * midi.division), 0u);
            // No note ends after the longest track does, so the unsigned difference cannot wrap.
            EXPECT_LE(midi.length - midi.lastNoteEnd, midi.division);
        }
    }
}

TEST(GameDataFiles, VideoIsAnAsfFileOfAFewMegabytes)
{
    const std::string video = readFile(MEDIA + "video2.wmv");
    // The length is given because the bytes include zeros; without it the string would stop after
    // ten.
    const std::string asfHeader("\x30\x26\xB2\x75\x8E\x66\xCF\x11\xA6\xD9\x00\xAA\x00\x62\xCE\x6C", 16);
    ASSERT_GE(video.size(), 16u);
    EXPECT_EQ(video.substr(0, 16), asfHeader);
    EXPECT_LT(video.size(), 5u * 1024 * 1024);
}

} // namespace
