// Sound conversions done once, off the audio thread: to interleaved stereo at the
// mixer's rate, and levels in hundredths of a decibel to gains.
#pragma once

#include "platform/audio/WaveFile.h"

#include <vector>

namespace platform::audio {

// The sound as stereo frames at `rate`, resampled linearly; mono goes to both sides.
// Sound past MAX_SOUND_SECONDS (platform/audio/SoundLimits.h) is left out.
std::vector<float> toStereo(const PcmSound& sound, int rate);

// A level in hundredths of a decibel as a linear gain; `silentAt` and below give 0.
float gainFromLevel(long hundredths, long silentAt);

// Left and right gains of a balance of -10000 (right silent) .. 10000 (left silent).
void balanceGains(long balance, float& left, float& right);

} // namespace platform::audio
