// Standard MIDI Files as the music player reads them: the reader, then the sequencer
// playing the song into a synthesizer from its start and after seeks into it.
#include "platform/audio/Synthesizer.h"
#include "platform/media/MidiFile.h"
#include "platform/media/MidiStream.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace {

// Takes only channel messages with 7-bit data, as a synthesizer expects.
class CheckingSynthesizer final : public platform::audio::Synthesizer {
public:
    void send(std::uint8_t status, std::uint8_t data1, std::uint8_t data2) override
    {
        if (status < 0x80 || status >= 0xF0 || data1 >= 0x80 || data2 >= 0x80)
            __builtin_trap();
    }
    void reset() override {}
    void render(float* out, std::size_t frames) override
    {
        for (std::size_t i = 0; i < frames * 2; ++i)
            out[i] = 0.0f;
    }
};

void expectOrdered(const platform::media::MidiSong& song)
{
    platform::media::ReferenceTime last = 0;
    for (const platform::media::MidiMessage& message : song.messages) {
        if (message.time < last || message.time > song.duration)
            __builtin_trap();
        last = message.time;
    }
}

// Mixes at most `frames` frames; never more than asked.
void mix(platform::media::MidiStream& stream, std::size_t frames)
{
    std::vector<float> block(frames * 2, 0.0f);
    if (stream.mixInto(block.data(), frames) > frames)
        __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    auto song = platform::media::parseMidi({data, size});
    if (!song)
        return 0;
    expectOrdered(*song);
    const platform::media::ReferenceTime duration = song->duration;
    platform::media::MidiStream stream(std::move(*song), std::make_unique<CheckingSynthesizer>(), 44100);
    mix(stream, 4096);
    stream.seek(duration / 2);
    mix(stream, 2048);
    stream.seek(duration > 1000 ? duration - 1000 : 0);
    stream.setStop(duration);
    mix(stream, 2048);
    return 0;
}
