// The SMF reader: tracks are read with every length checked, merged by tick, then
// timed through the tempo changes in exact integer arithmetic.
#include "platform/media/MidiFile.h"

#include <algorithm>
#include <cstring>

namespace platform::media {

namespace {

// Turns the bytes of a MIDI file into channel messages with times. parseMidi checks the header and
// walks the chunks, giving each track's bytes to a TrackReader; the readers append to one event
// list and draw on one sequence counter. timeEvents then goes through the sorted list once and
// turns ticks into 100 ns times. Sorting has to come first, because a tempo change found in one
// track governs the events of the others too.
constexpr std::uint32_t DEFAULT_TEMPO = 500'000; // microseconds per quarter note
// Longer than any tune: a file that claims more is damaged.
constexpr std::uint64_t MAX_MICROSECONDS = 24ull * 3600 * 1'000'000;
constexpr std::size_t MAX_EVENTS = 4'000'000;

std::uint32_t read32(const std::uint8_t* p)
{
    return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) | p[3];
}
std::uint16_t read16(const std::uint8_t* p) { return std::uint16_t((p[0] << 8) | p[1]); }

// An event of one track before timing: its tick, track and place keep the order.
struct TrackEvent {
    std::uint64_t tick = 0;
    // Runs on across tracks, so at equal ticks the events of an earlier track come first, and
    // events within a track keep their file order.
    std::uint32_t order = 0;
    // 0: channel message; 1: tempo; 2: end of track.
    std::uint8_t kind = 0;
    std::uint8_t status = 0;
    std::uint8_t data1 = 0;
    std::uint8_t data2 = 0;
    std::uint32_t tempo = 0;
};

class TrackReader {
public:
    TrackReader(std::span<const std::uint8_t> data, std::vector<TrackEvent>& into, std::uint32_t& order)
        : bytes(data), events(into), sequence(order)
    {
    }

    bool read()
    {
        std::uint64_t tick = 0;
        std::uint8_t running = 0;
        while (at < bytes.size()) {
            std::uint32_t delta = 0;
            if (!readVariable(delta))
                return false;
            tick += delta;
            std::uint8_t status = 0;
            if (!next(status))
                return false;
            bool ended = false;
            if (!readEvent(tick, status, running, ended))
                return false;
            // The limit counts the events of all tracks so far, and going over it fails the file
            // even when this event ended the track.
            if (ended || events.size() > MAX_EVENTS)
                return events.size() <= MAX_EVENTS;
        }
        // A track without its end-of-track meta ends at its last event.
        return true;
    }

private:
    bool next(std::uint8_t& byte)
    {
        if (at >= bytes.size())
            return false;
        byte = bytes[at++];
        return true;
    }

    // At most four bytes, as the format allows.
    bool readVariable(std::uint32_t& value)
    {
        // Seven bits per byte, high group first, with the top bit set on all but the last: 0x81
        // 0x48 gives (1 << 7) | 0x48 = 200. A fourth byte that still has its top bit set fails.
        value = 0;
        for (int i = 0; i < 4; ++i) {
            std::uint8_t byte = 0;
            if (!next(byte))
                return false;
            value = (value << 7) | (byte & 0x7F);
            if ((byte & 0x80) == 0)
                return true;
        }
        return false;
    }

    bool skip(std::uint32_t length)
    {
        if (length > bytes.size() - at)
            return false;
        at += length;
        return true;
    }

    bool readEvent(std::uint64_t tick, std::uint8_t status, std::uint8_t& running, bool& ended)
    {
        // Meta and system exclusive events leave the running status alone: files in
        // the wild rely on it surviving them.
        if (status == 0xFF)
            return readMeta(tick, ended);
        if (status == 0xF0 || status == 0xF7) {
            std::uint32_t length = 0;
            return readVariable(length) && skip(length);
        }
        if (status >= 0xF0)
            return false;
        std::uint8_t first = 0;
        if (status < 0x80) {
            // Running status: this byte was the first data byte.
            if (running == 0)
                return false;
            // After 90 3C 40, the bytes 3E 40 give another 0x90 message with 3E as its first data
            // byte.
            first = status;
            status = running;
        } else {
            running = status;
            if (!next(first))
                return false;
        }
        std::uint8_t second = 0;
        const std::uint8_t type = status & 0xF0;
        // Program change and channel pressure carry one data byte; their second stays 0.
        if (type != 0xC0 && type != 0xD0 && !next(second))
            return false;
        if ((first | second) & 0x80)
            return false;
        events.push_back({tick, sequence++, 0, status, first, second, 0});
        return true;
    }

    bool readMeta(std::uint64_t tick, bool& ended)
    {
        std::uint8_t type = 0;
        std::uint32_t length = 0;
        if (!next(type) || !readVariable(length) || length > bytes.size() - at)
            return false;
        if (type == 0x51 && length == 3) {
            const std::uint32_t tempo = (std::uint32_t(bytes[at]) << 16) | (std::uint32_t(bytes[at + 1]) << 8) | bytes[at + 2];
            // A tempo of zero is dropped, because timeEvents divides by the tempo.
            if (tempo > 0)
                events.push_back({tick, sequence++, 1, 0, 0, 0, tempo});
        } else if (type == 0x2F) {
            // Kept as an event so that silence after the last note counts towards the song's
            // duration.
            events.push_back({tick, sequence++, 2, 0, 0, 0, 0});
            ended = true;
        }
        at += length;
        return true;
    }

    std::span<const std::uint8_t> bytes;
    std::vector<TrackEvent>& events;
    std::uint32_t& sequence;
    std::size_t at = 0;
};

// Times every event; false when the times are absurd.
bool timeEvents(const std::vector<TrackEvent>& events, std::uint16_t division, MidiSong& song)
{
    // With the top bit set, the high byte holds the frame rate as a negative number: 0xE728 gives
    // 256 - 0xE7 = 25 frames of 0x28 = 40 ticks, or 1000 ticks per second.
    const bool smpte = (division & 0x8000) != 0;
    // Ticks per second for SMPTE time (frames per second x ticks per frame).
    const std::uint64_t smpteRate =
        smpte ? std::uint64_t(256 - (division >> 8)) * std::uint64_t(division & 0xFF) : 0;
    if ((smpte && smpteRate == 0) || (!smpte && division == 0))
        return false;
    std::uint64_t lastTick = 0;
    // Microseconds x ticks-per-quarter, exact.
    std::uint64_t scaled = 0;
    std::uint32_t tempo = DEFAULT_TEMPO;
    for (const TrackEvent& event : events) {
        const std::uint64_t delta = event.tick - lastTick;
        lastTick = event.tick;
        ReferenceTime time = 0;
        if (smpte) {
            if (event.tick / smpteRate > MAX_MICROSECONDS / 1'000'000)
                return false;
            time = static_cast<ReferenceTime>(event.tick * UNITS_PER_SECOND / smpteRate);
        } else {
            // Checked by division before multiplying, so that delta * tempo cannot overflow.
            if (delta > (MAX_MICROSECONDS * division) / tempo)
                return false;
            scaled += delta * tempo;
            if (scaled > MAX_MICROSECONDS * division)
                return false;
            // At 480 ticks per quarter and the default tempo, 480 ticks make scaled 240,000,000;
            // times 10 / 480 that is 5,000,000 units, half a second. Dividing only here keeps
            // rounding errors from adding up over the song.
            time = static_cast<ReferenceTime>(scaled * 10 / division);
        }
        // A new tempo takes effect only after this event's own time is worked out, so the ticks
        // leading up to it keep the old one.
        if (event.kind == 1)
            tempo = event.tempo;
        else if (event.kind == 0)
            song.messages.push_back({time, event.status, event.data1, event.data2});
        song.duration = std::max(song.duration, time);
    }
    return true;
}

} // namespace

std::optional<MidiSong> parseMidi(std::span<const std::uint8_t> bytes)
{
    if (bytes.size() < 14 || std::memcmp(bytes.data(), "MThd", 4) != 0)
        return std::nullopt;
    const std::uint32_t headerLength = read32(bytes.data() + 4);
    // Longer headers are accepted and their extra bytes skipped; the upper bound keeps `at` within
    // the data, which the subtraction in the loop below relies on.
    if (headerLength < 6 || headerLength > bytes.size() - 8)
        return std::nullopt;
    const std::uint16_t format = read16(bytes.data() + 8);
    const std::uint16_t trackCount = read16(bytes.data() + 10);
    const std::uint16_t division = read16(bytes.data() + 12);
    if (format > 1 || trackCount == 0 || (format == 0 && trackCount != 1))
        return std::nullopt;
    std::vector<TrackEvent> events;
    std::uint32_t order = 0;
    std::size_t at = 8 + headerLength;
    int tracksRead = 0;
    while (tracksRead < trackCount && bytes.size() - at >= 8) {
        const std::uint32_t length = read32(bytes.data() + at + 4);
        if (length > bytes.size() - at - 8)
            return std::nullopt;
        const auto body = bytes.subspan(at + 8, length);
        // Chunks of other kinds are passed over and do not count as tracks. Fewer tracks than the
        // header claims are accepted, as long as there is one.
        if (std::memcmp(bytes.data() + at, "MTrk", 4) == 0) {
            TrackReader reader(body, events, order);
            if (!reader.read())
                return std::nullopt;
            ++tracksRead;
        }
        at += 8 + length;
    }
    if (tracksRead == 0)
        return std::nullopt;
    // timeEvents subtracts neighbouring ticks as unsigned numbers, so they must never fall.
    std::stable_sort(events.begin(), events.end(), [](const TrackEvent& a, const TrackEvent& b) {
        return a.tick != b.tick ? a.tick < b.tick : a.order < b.order;
    });
    MidiSong song;
    if (!timeEvents(events, division, song))
        return std::nullopt;
    return song;
}

} // namespace platform::media
