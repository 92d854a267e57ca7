// Playing effects through the performance; every call without what it needs does nothing.
#include "framework/sound/SoundPlayer.h"

#include "framework/sound/AudioLoader.h"
#include "framework/sound/SoundEffect.h"

#include <cmath>

using platform::audio::AudioPathType;

SoundPlayer::SoundPlayer(bool use3D, std::uint32_t pchannelCount)
{
    // The player uses no loader; making it initialises the object library.
    if (!audioLoader)
        audioLoader = new AudioLoader();
    platform::audio::createPerformance(performance);
    // Without a performance all three references stay null, and the methods test for that before
    // using them.
    if (!performance)
        return;
    performance->initAudio(use3D ? AudioPathType::Stereo3D : AudioPathType::Stereo, pchannelCount);
    performance->getDefaultAudioPath(audioPath);
    // Fetched for a 3D path alone, so set3DPosition has no effect on a player made without use3D.
    if (audioPath && use3D)
        audioPath->get3DBuffer(buffer3D);
}

SoundPlayer::~SoundPlayer()
{
    // Released in reverse order of creation: the buffer came from the path and the path from the
    // performance, which is closed down before its own reference is dropped.
    buffer3D.reset();
    audioPath.reset();
    if (performance) {
        performance->closeDown();
        performance.reset();
    }
}

void SoundPlayer::download(SoundEffect& effect)
{
    if (effect.getSegment() && performance)
        performance->download(effect.getSegment());
}

void SoundPlayer::play(SoundEffect& effect)
{
    if (effect.getSegment() && performance && audioPath)
        performance->playSegment(effect.getSegment(), audioPath.get());
}

void SoundPlayer::stop(SoundEffect& effect)
{
    if (performance)
        performance->stop(effect.getSegment());
}

bool SoundPlayer::isPlaying(SoundEffect& effect)
{
    // Compared with S_OK exactly, since S_FALSE is also a success code and would pass a plain
    // success test.
    return performance && performance->isPlaying(effect.getSegment()) == platform::S_OK;
}

long SoundPlayer::volumeLevel(float volume)
{
    // A volume of 0.5 gives about -602.06 and returns -602, as the cast drops the fraction; 0.1
    // gives about -2000. Zero gives minus infinity, which the lower clamp catches.
    const float x = static_cast<float>(2000.0 * std::log10(static_cast<double>(volume)));
    // A negative or undefined volume (log10 gives NaN) is taken as silence.
    if (std::isnan(x) || x < -9600.0f)
        return -9600;
    if (x > 0.0f)
        return 0;
    return static_cast<long>(x);
}

void SoundPlayer::setVolume(float volume)
{
    if (audioPath)
        audioPath->setVolume(volumeLevel(volume), 0);
}

void SoundPlayer::set3DPosition(float x, float y, float z)
{
    if (buffer3D)
        buffer3D->setPosition(x, y, z);
}
