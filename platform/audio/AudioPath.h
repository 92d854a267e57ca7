// The path a performance plays its segments on: a volume in hundredths of a
// decibel and, for a 3D path, a buffer whose position places the sound left or right.
#pragma once

#include "platform/audio/Mixer.h"
#include "platform/com/Ref.h"
#include "platform/com/RefCounted.h"
#include "platform/com/Result.h"

#include <memory>

namespace platform::audio {

// Quietest level a path takes: silence.
inline constexpr long PATH_SILENT_LEVEL = -9600;

class Sound3DBuffer final : public com::RefCounted {
public:
    explicit Sound3DBuffer(std::shared_ptr<PathGains> pathGains);

    // The listener stands at the origin facing +z with +x to the right; the distance
    // past 1 unit lowers the sound as 1/distance.
    HResult setPosition(float x, float y, float z);
    void position(float& x, float& y, float& z) const;

private:
    std::shared_ptr<PathGains> gains;
    float px = 0;
    float py = 0;
    float pz = 0;
};

class AudioPath final : public com::RefCounted {
public:
    explicit AudioPath(bool with3D);

    // -9600 (silent) .. 0 (full); E_INVALIDARG outside. The duration of a fade is not kept:
    // the level applies at once.
    HResult setVolume(long level, unsigned durationMs);
    long volume() const { return level; }
    // The 3D buffer; E_NOINTERFACE on a stereo path.
    HResult get3DBuffer(com::Ref<Sound3DBuffer>& out);

    const std::shared_ptr<PathGains>& gains() const { return pathGains; }

private:
    std::shared_ptr<PathGains> pathGains = std::make_shared<PathGains>();
    com::Ref<Sound3DBuffer> buffer3D;
    long level = 0;
};

} // namespace platform::audio
