// A MIDI song played on a synthesizer as the mixer pulls it: messages are sent at
// the exact frame their time falls on, so positions are exact in seconds.
#pragma once

#include "platform/audio/AudioStream.h"
#include "platform/audio/Synthesizer.h"
#include "platform/media/MidiFile.h"
#include "platform/media/PullPosition.h"

#include <atomic>
#include <memory>

namespace platform::media {

class MidiStream final : public audio::AudioStream {
public:
    MidiStream(MidiSong tune, std::unique_ptr<audio::Synthesizer> synthesizer, int sampleRate);

    // Audio thread; fewer frames than asked once the song has reached its end.
    std::size_t mixInto(float* mix, std::size_t frames) override;

    // Game thread.
    void seek(ReferenceTime position) { where.requestSeek(position); }
    void setStop(ReferenceTime stop) { stopAt.store(stop); }
    ReferenceTime position() const { return where.position(); }
    ReferenceTime duration() const { return song.duration; }

private:
    static constexpr std::size_t SCRATCH_FRAMES = 512;

    // Sounds nothing and brings every channel to its state at `target`.
    void chaseTo(ReferenceTime target);
    void sendDue();

    MidiSong song;
    std::unique_ptr<audio::Synthesizer> synth;
    PullPosition where;
    std::atomic<ReferenceTime> stopAt{-1};
    // Audio thread only.
    std::size_t nextMessage = 0;
    float scratch[SCRATCH_FRAMES * 2] = {};
};

} // namespace platform::media
