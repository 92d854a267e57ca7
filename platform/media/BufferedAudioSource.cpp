// Playing decoded frames as the mixer pulls them.
#include "platform/media/BufferedAudioSource.h"

#include "platform/audio/AudioDevice.h"
#include "platform/audio/Conversion.h"
#include "platform/audio/WaveFile.h"
#include "platform/files/Files.h"
#include "platform/media/PullPosition.h"

#include <algorithm>
#include <atomic>
#include <cstring>

namespace platform::media {

class BufferedAudioSource::Stream final : public audio::AudioStream {
public:
    Stream(std::shared_ptr<const audio::SoundData> decoded, int sampleRate)
        : sound(std::move(decoded)), rate(sampleRate), where(sampleRate)
    {
    }

    // Runs on the audio thread: takes a waiting seek, works out the current frame and adds what is
    // left before the end. At frame 900 with the end at 1000, a request for 256 gives 100, and
    // that short count is what RendererStream takes as the end.
    std::size_t mixInto(float* mix, std::size_t frames) override
    {
        ReferenceTime target = 0;
        if (where.takeSeek(target))
            first = frameAt(target);
        const ReferenceTime stop = stopAt.load();
        // A negative stop time means none, so the sound plays to its last frame.
        const std::size_t end = stop >= 0 ? frameAt(stop) : sound->frameCount();
        const std::size_t at = first + static_cast<std::size_t>(where.framesDone());
        // The stop can be moved behind the current frame; without the comparison the unsigned end
        // - at would wrap to a huge count.
        const std::size_t count = at < end ? std::min(frames, end - at) : 0;
        const float* from = sound->frames.data() + at * 2;
        for (std::size_t i = 0; i < count * 2; ++i)
            mix[i] += from[i];
        where.advance(count);
        return count;
    }

    // The frame at a time of 0 or more, at most the end. Whole seconds and the rest
    // are scaled apart, so that no time overflows the product.
    std::size_t frameAt(ReferenceTime time) const
    {
        const auto units = static_cast<std::uint64_t>(time);
        const std::uint64_t perSecond = UNITS_PER_SECOND;
        // At a rate of 44100, 2.5 seconds give 2 * 44100 for the whole seconds and 22050 for the
        // rest, 110250 in all.
        const std::uint64_t frame =
            units / perSecond * static_cast<std::uint64_t>(rate) + units % perSecond * rate / perSecond;
        return static_cast<std::size_t>(std::min<std::uint64_t>(frame, sound->frameCount()));
    }

    ReferenceTime duration() const
    {
        return static_cast<ReferenceTime>(sound->frameCount()) * UNITS_PER_SECOND / rate;
    }

    std::shared_ptr<const audio::SoundData> sound;
    std::int64_t rate;
    PullPosition where;
    // Read afresh at each mixInto(), so a new stop time works while the sound is playing.
    std::atomic<ReferenceTime> stopAt{-1};
    // Audio thread only: the frame the last seek went to.
    std::size_t first = 0;
};

// The base class is initialised first and is passed `frames` as it stands; only afterwards is the
// pointer moved into `stream`, so both refer to the same object.
BufferedAudioSource::BufferedAudioSource(std::shared_ptr<Stream> frames, int sampleRate)
    : PulledSource(OUTPUT_PIN, sampleRate, frames), stream(std::move(frames))
{
}

com::Ref<Filter> BufferedAudioSource::create(std::shared_ptr<const audio::SoundData> sound, int sampleRate)
{
    // duration() divides by the rate, so zero must not get through.
    if (!sound || sampleRate <= 0)
        return nullptr;
    auto stream = std::make_shared<Stream>(std::move(sound), sampleRate);
    return com::Ref<Filter>::adopt(new BufferedAudioSource(std::move(stream), sampleRate));
}

ReferenceTime BufferedAudioSource::duration() const
{
    return stream->duration();
}

HResult BufferedAudioSource::setPosition(ReferenceTime position)
{
    // Only leaves a request, which the next mixInto() takes up; times before the start become 0.
    stream->where.requestSeek(std::max<ReferenceTime>(position, 0));
    return S_OK;
}

void BufferedAudioSource::setStopPosition(ReferenceTime stop)
{
    stream->stopAt.store(stop);
}

bool BufferedAudioSource::currentPosition(ReferenceTime& out) const
{
    out = stream->where.position();
    return true;
}

HResult WaveSourceFactory::createSource(const std::string& path, com::Ref<Filter>& out)
{
    const auto bytes = files::readWholeFile(path);
    // The size is tested first, since the second tag occupies bytes 8 to 11. A file that fails
    // here is of an unknown type, while one with both tags that cannot be parsed is reported as
    // invalid.
    if (!bytes || bytes->size() < 12 || std::memcmp(bytes->data(), "RIFF", 4) != 0 ||
        std::memcmp(bytes->data() + 8, "WAVE", 4) != 0)
        return VFW_E_UNKNOWN_FILE_TYPE;
    auto sound = audio::parseWave(*bytes);
    if (!sound)
        return VFW_E_INVALID_FILE_FORMAT;
    auto mixer = audio::openSharedMixer();
    if (!mixer)
        return E_FAIL;
    auto data = std::make_shared<audio::SoundData>();
    // Converted to the mixer's rate in advance, so mixInto() can add frames one for one and the
    // renderer's input pin finds the rate it requires.
    data->frames = audio::toStereo(*sound, mixer->sampleRate());
    out = BufferedAudioSource::create(std::move(data), mixer->sampleRate());
    return out ? S_OK : E_FAIL;
}

} // namespace platform::media
