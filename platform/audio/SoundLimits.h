// The highest sample rate any sound reader takes: rates beyond it are no sound file's,
// and resampling from them would make filters of gigabytes.
#pragma once

namespace platform::audio {

inline constexpr int MAX_SAMPLE_RATE = 1'000'000;

} // namespace platform::audio
