// Resampling to the mixer's format and the decibel arithmetic.
#include "platform/audio/Conversion.h"

#include "platform/audio/SoundLimits.h"

#include <algorithm>
#include <cmath>

namespace platform::audio {

// Prepares sounds and levels for the mixer: toStereo resamples a whole sound by interpolating
// between neighbouring frames, and gainFromLevel turns hundredths of a decibel into a factor,
// which balanceGains uses to lower one side while the other stays at full.
std::vector<float> toStereo(const PcmSound& sound, int rate)
{
    const std::size_t inFrames = sound.frames();
    if (inFrames == 0 || rate <= 0 || sound.sampleRate <= 0)
        return {};
    const double step = static_cast<double>(sound.sampleRate) / rate;
    // Rounded up so that the tail is kept: 3 frames from 22050 to 44100 Hz have step 0.5 and give
    // 6, the last at position 2.5, where both neighbours are frame 2.
    const auto outFrames = std::min(static_cast<std::size_t>(std::ceil(static_cast<double>(inFrames) / step)),
                                    static_cast<std::size_t>(rate) * MAX_SOUND_SECONDS);
    std::vector<float> out(outFrames * 2);
    const std::size_t channels = static_cast<std::size_t>(sound.channels);
    auto sample = [&](std::size_t frame, std::size_t channel) {
        return sound.samples[frame * channels + std::min(channel, channels - 1)];
    };
    for (std::size_t i = 0; i < outFrames; ++i) {
        const double where = static_cast<double>(i) * step;
        const auto first = std::min(static_cast<std::size_t>(where), inFrames - 1);
        const std::size_t second = std::min(first + 1, inFrames - 1);
        const auto t = static_cast<float>(where - static_cast<double>(first));
        for (std::size_t c = 0; c < 2; ++c)
            out[i * 2 + c] = sample(first, c) + (sample(second, c) - sample(first, c)) * t;
    }
    return out;
}

float gainFromLevel(long hundredths, long silentAt)
{
    if (hundredths <= silentAt)
        return 0.0f;
    if (hundredths >= 0)
        return 1.0f;
    // A level of -600, which is -6 dB, gives 10^-0.3, about 0.5.
    return static_cast<float>(std::pow(10.0, static_cast<double>(hundredths) / 2000.0));
}

void balanceGains(long balance, float& left, float& right)
{
    // The clamp also keeps the negation below from overflowing for the lowest long.
    const long clamped = std::clamp(balance, -10000L, 10000L);
    left = clamped > 0 ? gainFromLevel(-clamped, -10000) : 1.0f;
    right = clamped < 0 ? gainFromLevel(clamped, -10000) : 1.0f;
}

} // namespace platform::audio
