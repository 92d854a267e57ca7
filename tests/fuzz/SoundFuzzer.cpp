// libFuzzer target over the two sound parsers: the first input byte picks WAV or
// MIDI, the rest is the file. Each must refuse or read it without a fault or a hang.
#include "platform/audio/WaveFile.h"
#include "platform/media/MidiFile.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const std::span<const std::uint8_t> file(data + 1, size - 1);
    if (data[0] & 1) {
        if (auto sound = platform::audio::parseWave(file)) {
            // Every sample read must lie inside what was there.
            volatile float sink = sound->samples.empty() ? 0.0f : sound->samples.back();
            (void)sink;
        }
    } else if (auto song = platform::media::parseMidi(file)) {
        volatile std::int64_t sink = song->duration;
        (void)sink;
    }
    return 0;
}
