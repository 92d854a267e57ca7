// What any sound reader takes: sample rates between these two (a slower one would be
// resampled into hundreds of times its own length, a faster one makes resampling filters
// of gigabytes), and at most this many seconds of sound, so that no file of any size
// can ask for all the memory.
#pragma once

namespace platform::audio {

inline constexpr int MIN_SAMPLE_RATE = 100;
inline constexpr int MAX_SAMPLE_RATE = 1'000'000;
inline constexpr int MAX_SOUND_SECONDS = 600;

} // namespace platform::audio
