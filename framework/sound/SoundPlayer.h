// The performance that plays sound effects on its default audio path, each play a
// new voice over whatever sounds.
#pragma once

#include "platform/audio/AudioPath.h"
#include "platform/audio/Performance.h"
#include "platform/com/Ref.h"

#include <cstdint>

class SoundEffect;

class SoundPlayer {
public:
    // With use3D the default path is a 3D one whose buffer places the sound.
    SoundPlayer(bool use3D, std::uint32_t pchannelCount);
    ~SoundPlayer();
    SoundPlayer(const SoundPlayer&) = delete;
    SoundPlayer& operator=(const SoundPlayer&) = delete;

    // Prepares the effect's sound for playing; done once per effect after loading.
    void download(SoundEffect& effect);
    // A new, overlapping instance of the effect.
    void play(SoundEffect& effect);
    // Ends every instance of the effect.
    void stop(SoundEffect& effect);
    bool isPlaying(SoundEffect& effect);
    // 1.0 is full; applied to the path in hundredths of a decibel.
    void setVolume(float volume);
    void set3DPosition(float x, float y, float z);

    // The path level a volume gives: 2000 x log10, clamped to -9600..0.
    static long volumeLevel(float volume);

    platform::audio::Performance* getPerformance() const { return performance.get(); }
    platform::audio::AudioPath* getAudioPath() const { return audioPath.get(); }
    platform::audio::Sound3DBuffer* getBuffer3D() const { return buffer3D.get(); }

private:
    platform::com::Ref<platform::audio::Performance> performance;
    platform::com::Ref<platform::audio::AudioPath> audioPath;
    platform::com::Ref<platform::audio::Sound3DBuffer> buffer3D;
};
