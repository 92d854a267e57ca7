// A peak limiter without look-ahead, so the mix keeps its timing to the frame: both
// sides share one gain, so the stereo image does not move.
#include "platform/audio/Limiter.h"

#include <cmath>

namespace platform::audio {

namespace {
// Long enough that a held loud chord does not pump, short enough that a passing
// burst of effects does not leave the music quieter for long.
constexpr double RECOVERY_SECONDS = 0.25;
// Less than this under unity is unity again, exactly.
constexpr float UNITY_STEP = 1e-5f;
} // namespace

Limiter::Limiter(int sampleRate)
    : keep(static_cast<float>(std::exp(-1.0 / (RECOVERY_SECONDS * (sampleRate > 0 ? sampleRate : 1)))))
{
}

void Limiter::process(float* frames, std::size_t count)
{
    // Kept as the distance under unity, which shrinks exactly toward 0 where the gain
    // itself, near 1, would stop moving in float.
    float reduction = 1.0f - current;
    for (std::size_t i = 0; i < count; ++i) {
        float* frame = frames + i * 2;
        reduction = reduction < UNITY_STEP ? 0.0f : reduction * keep;
        const float peak = std::fmax(std::fabs(frame[0]), std::fabs(frame[1]));
        // A source gone wrong (infinite or not a number) is not worth turning the rest down for.
        if (!std::isfinite(peak) || !std::isfinite(frame[0] + frame[1])) {
            frame[0] = 0.0f;
            frame[1] = 0.0f;
            continue;
        }
        if (peak * (1.0f - reduction) > THRESHOLD)
            reduction = 1.0f - THRESHOLD / peak;
        if (reduction > 0.0f) {
            frame[0] *= 1.0f - reduction;
            frame[1] *= 1.0f - reduction;
        }
    }
    current = 1.0f - reduction;
}

} // namespace platform::audio
