// Standard MIDI Files (formats 0 and 1): the channel messages of every track merged
// in time order, with times in 100 ns units from the file's tempo map.
#pragma once

#include "platform/media/MediaType.h"

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace platform::media {

struct MidiMessage {
    ReferenceTime time = 0;
    std::uint8_t status = 0;
    std::uint8_t data1 = 0;
    std::uint8_t data2 = 0;
};

struct MidiSong {
    // Channel messages in playing order; system exclusive and meta events are not kept.
    std::vector<MidiMessage> messages;
    // The time of the last event of any track, its end-of-track included.
    ReferenceTime duration = 0;
};

// The song, or nothing when the bytes are no format 0 or 1 file or are damaged
// (truncated chunk, bad length, data byte without a running status, absurd times).
std::optional<MidiSong> parseMidi(std::span<const std::uint8_t> bytes);

} // namespace platform::media
