// The test synthesizer: each held note adds a constant level to both sides, and
// every message is logged with the frame it arrived at.
#pragma once

#include "platform/audio/Synthesizer.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace platform::fake {

struct SynthLog {
    struct Entry {
        std::uint64_t frame = 0;
        std::uint8_t status = 0;
        std::uint8_t data1 = 0;
        std::uint8_t data2 = 0;
    };
    std::vector<Entry> messages;
    int resets = 0;
};

class FakeSynthesizer final : public audio::Synthesizer {
public:
    // The level a held note of velocity 127 adds.
    static constexpr float NOTE_LEVEL = 0.1f;

    explicit FakeSynthesizer(std::shared_ptr<SynthLog> sharedLog) : log(std::move(sharedLog)) {}
    void send(std::uint8_t status, std::uint8_t data1, std::uint8_t data2) override;
    void reset() override;
    void render(float* out, std::size_t frames) override;

private:
    std::shared_ptr<SynthLog> log;
    std::uint64_t frame = 0;
    // Velocity of each held note by channel and key.
    std::uint8_t held[16][128] = {};
};

class FakeSynthesizerFactory final : public audio::SynthesizerFactory {
public:
    std::unique_ptr<audio::Synthesizer> create(int sampleRate) override;

    // No synthesizer can be made (as without a SoundFont).
    void setAvailable(bool available) { present = available; }
    // The log of the last synthesizer made, null before one.
    std::shared_ptr<SynthLog> lastLog() const { return log; }
    int created() const { return count; }

private:
    bool present = true;
    int count = 0;
    std::shared_ptr<SynthLog> log;
};

// The installed fake factory.
FakeSynthesizerFactory& fakeSynthesizers();

} // namespace platform::fake
