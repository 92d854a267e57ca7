// The performance's plays go to the mixer's queue; nothing here waits on the audio thread.
#include "platform/audio/Performance.h"

#include "platform/audio/AudioDevice.h"

#include <algorithm>
#include <new>

namespace platform::audio {

// Puts segments on the shared mixer and reports each outcome as a result code. initAudio obtains
// the mixer and the default path; until it succeeds, downloading and playing fail. A segment must
// then be downloaded at the mixer's rate before playSegment can queue a voice, and closeDown
// returns the object to its state before initAudio.
HResult Performance::initAudio(AudioPathType pathType, std::uint32_t)
{
    if (mixer)
        return S_FALSE;
    mixer = openSharedMixer();
    if (!mixer)
        return E_FAIL;
    defaultPath = com::makeRef<AudioPath>(pathType == AudioPathType::Stereo3D);
    return S_OK;
}

HResult Performance::getDefaultAudioPath(com::Ref<AudioPath>& out)
{
    out = defaultPath;
    return defaultPath ? S_OK : E_FAIL;
}

HResult Performance::download(Segment* segment)
{
    if (!segment)
        return E_POINTER;
    if (!mixer)
        return E_FAIL;
    segment->download(mixer->sampleRate());
    return S_OK;
}

HResult Performance::playSegment(Segment* segment, AudioPath* path)
{
    if (!segment)
        return E_POINTER;
    if (!mixer)
        return E_FAIL;
    AudioPath* target = path ? path : defaultPath.get();
    auto data = segment->downloaded(mixer->sampleRate());
    if (!target || !data)
        return E_FAIL;
    // Each activity is listed once, however often its segment plays, so stopping everything posts
    // one command per segment.
    if (std::find(played.begin(), played.end(), segment->activity()) == played.end())
        played.push_back(segment->activity());
    mixer->startVoice(std::move(data), segment->activity(), target->gains(), segment->repeats());
    return S_OK;
}

HResult Performance::stop(Segment* segment)
{
    if (!mixer)
        return S_OK;
    if (segment) {
        mixer->stopVoices(segment->activity());
        return S_OK;
    }
    for (const auto& activity : played)
        mixer->stopVoices(activity);
    return S_OK;
}

HResult Performance::isPlaying(Segment* segment)
{
    if (!segment)
        return E_POINTER;
    if (!mixer)
        return E_FAIL;
    // The count rises inside startVoice but falls only when the audio thread ends the voice, so
    // S_OK can persist briefly after a stop.
    return segment->activity()->voices.load() > 0 ? S_OK : S_FALSE;
}

HResult Performance::closeDown()
{
    // Must come first: stop needs both the played list and the mixer, which the next lines drop.
    stop(nullptr);
    played.clear();
    defaultPath.reset();
    mixer.reset();
    return S_OK;
}

HResult createPerformance(com::Ref<Performance>& out)
{
    out = com::Ref<Performance>::adopt(new (std::nothrow) Performance());
    return out ? S_OK : E_OUTOFMEMORY;
}

} // namespace platform::audio
