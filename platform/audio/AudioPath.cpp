// Path volume and the stereo placement of a 3D buffer.
#include "platform/audio/AudioPath.h"

#include "platform/audio/Conversion.h"

#include <algorithm>
#include <cmath>

namespace platform::audio {

// Turns a path's level and a 3D position into the linear gains the mixer applies to its voices. An
// AudioPath and its optional Sound3DBuffer share one PathGains: setVolume writes only the volume
// and setPosition only left and right, so neither disturbs the other's part.
Sound3DBuffer::Sound3DBuffer(std::shared_ptr<PathGains> pathGains) : gains(std::move(pathGains)) {}

HResult Sound3DBuffer::setPosition(float x, float y, float z)
{
    // Refused before anything is stored, so the old position and gains stay in force.
    if (!std::isfinite(x) || !std::isfinite(y) || !std::isfinite(z))
        return E_INVALIDARG;
    px = x;
    py = y;
    pz = z;
    const double distance = std::sqrt(double(x) * x + double(y) * y + double(z) * z);
    const double pan = distance > 0 ? std::clamp(double(x) / distance, -1.0, 1.0) : 0.0;
    const double attenuation = distance > 1.0 ? 1.0 / distance : 1.0;
    // At (3, 0, 4) the distance is 5, the pan 0.6 and the attenuation 0.2, so left is 0.4 * 0.2 =
    // 0.08 and right 0.2.
    gains->left.store(static_cast<float>(std::min(1.0, 1.0 - pan) * attenuation));
    gains->right.store(static_cast<float>(std::min(1.0, 1.0 + pan) * attenuation));
    return S_OK;
}

void Sound3DBuffer::position(float& x, float& y, float& z) const
{
    x = px;
    y = py;
    z = pz;
}

AudioPath::AudioPath(bool with3D)
{
    if (with3D)
        buffer3D = com::makeRef<Sound3DBuffer>(pathGains);
}

HResult AudioPath::setVolume(long newLevel, unsigned)
{
    if (newLevel < PATH_SILENT_LEVEL || newLevel > 0)
        return E_INVALIDARG;
    level = newLevel;
    pathGains->volume.store(gainFromLevel(newLevel, PATH_SILENT_LEVEL));
    return S_OK;
}

HResult AudioPath::get3DBuffer(com::Ref<Sound3DBuffer>& out)
{
    out = buffer3D;
    return buffer3D ? S_OK : E_NOINTERFACE;
}

} // namespace platform::audio
