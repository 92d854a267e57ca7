// A stream of sound that the mixer pulls on the audio thread: music sources and the
// media graph's audio renderer hand one to the mixer.
#pragma once

#include <cstddef>

namespace platform::audio {

class AudioStream {
public:
    virtual ~AudioStream() = default;

    // Adds up to `frames` stereo frames (interleaved left, right) into `mix`, already
    // scaled by the stream's own gains, at the mixer's rate. Returns the frames it had;
    // fewer than asked means the stream has nothing more for now. Runs on the audio
    // thread: it must not block and must not allocate.
    virtual std::size_t mixInto(float* mix, std::size_t frames) = 0;
};

} // namespace platform::audio
