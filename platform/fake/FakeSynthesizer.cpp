// The measurable test synthesizer.
#include "platform/fake/FakeSynthesizer.h"

#include "platform/Service.h"

#include <cstring>

namespace platform::fake {

// Keeps held up to date for render, which turns it into sound. For example, status 0x93 splits
// into type 0x90 and channel 3; the masks keep both indices inside the table.
void FakeSynthesizer::send(std::uint8_t status, std::uint8_t data1, std::uint8_t data2)
{
    log->messages.push_back({frame, status, data1, data2});
    const int channel = status & 0x0F;
    const int type = status & 0xF0;
    // A note-on with velocity 0 falls through to the next branch and releases the key, as MIDI
    // defines it.
    if (type == 0x90 && data2 > 0)
        held[channel][data1 & 0x7F] = data2;
    else if (type == 0x80 || type == 0x90)
        held[channel][data1 & 0x7F] = 0;
    else if (type == 0xB0 && (data1 == 120 || data1 == 123))
        std::memset(held[channel], 0, sizeof held[channel]);
}

// Silences all keys but keeps the frame count and the logged messages, so later entries still
// count from the start.
void FakeSynthesizer::reset()
{
    ++log->resets;
    std::memset(held, 0, sizeof held);
}

// The level is worked out once per call and fills both interleaved sides. Keys held at 127 and 64
// give 0.1 + 0.0504, about 0.15.
void FakeSynthesizer::render(float* out, std::size_t frames)
{
    float level = 0.0f;
    for (const auto& channel : held)
        for (std::uint8_t velocity : channel)
            level += NOTE_LEVEL * static_cast<float>(velocity) / 127.0f;
    for (std::size_t i = 0; i < frames * 2; ++i)
        out[i] = level;
    frame += frames;
}

std::unique_ptr<audio::Synthesizer> FakeSynthesizerFactory::create(int)
{
    if (!present)
        return nullptr;
    ++count;
    log = std::make_shared<SynthLog>();
    return std::make_unique<FakeSynthesizer>(log);
}

FakeSynthesizerFactory& fakeSynthesizers()
{
    return static_cast<FakeSynthesizerFactory&>(Service<audio::SynthesizerFactory>::get());
}

} // namespace platform::fake
