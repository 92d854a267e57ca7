// The music renderer and the stream it hands to the mixer.
#include "platform/media/AudioRenderer.h"

#include "platform/audio/AudioDevice.h"
#include "platform/audio/AudioStream.h"
#include "platform/audio/Conversion.h"

#include <algorithm>
#include <atomic>

namespace platform::media {

namespace {
// Frames pulled from the source per step.
constexpr std::size_t PULL_FRAMES = 1024;
} // namespace

// Shared by the renderer (game thread) and the mixer (audio thread).
class RendererStream final : public audio::AudioStream {
public:
    // Adds up to `frames` stereo frames to the mix and returns how many the source gave. A request
    // for 2500 is pulled as 1024, 1024 and 452; if the second step yields only 300, the result is
    // 1324 and the stream counts as ended.
    std::size_t mixInto(float* mix, std::size_t frames) override
    {
        if (!source || !playing.load(std::memory_order_acquire) || ended.load(std::memory_order_acquire))
            return 0;
        // The gains are read once per call, so a new volume or balance takes effect from the next
        // call and not in the middle of this one.
        const float left = volume.load() * leftGain.load();
        const float right = volume.load() * rightGain.load();
        std::size_t done = 0;
        while (done < frames) {
            const std::size_t step = std::min(frames - done, PULL_FRAMES);
            // Sources add to the buffer they are given, so what the previous step left there has
            // to be cleared first.
            std::fill(scratch, scratch + step * 2, 0.0f);
            const std::size_t got = source->mixInto(scratch, step);
            for (std::size_t i = 0; i < got; ++i) {
                mix[(done + i) * 2] += scratch[i * 2] * left;
                mix[(done + i) * 2 + 1] += scratch[i * 2 + 1] * right;
            }
            done += got;
            // A short step is the only sign of the end. A source that runs out exactly on a step
            // boundary is noticed at the next step, which gets 0 frames.
            if (got < step) {
                ended.store(true, std::memory_order_release);
                break;
            }
        }
        return done;
    }

    // Set once before the mixer first sees this stream.
    std::shared_ptr<audio::AudioStream> source;
    std::atomic<bool> playing{false};
    // Set by the audio thread on a short read, cleared by clearEndOfStream().
    std::atomic<bool> ended{false};
    std::atomic<float> volume{1.0f};
    std::atomic<float> leftGain{1.0f};
    std::atomic<float> rightGain{1.0f};

private:
    float scratch[PULL_FRAMES * 2] = {};
};

class AudioRenderer::InputPin final : public Pin {
public:
    InputPin(AudioRenderer& renderer, int sampleRate)
        : Pin(renderer, INPUT_PIN, PinDirection::Input), rate(sampleRate)
    {
    }
    std::vector<MediaType> mediaTypes() const override { return {pulledType(rate)}; }
    // The rate must equal the mixer's, because mixInto() copies frame for frame and does not
    // resample.
    HResult checkMediaType(const MediaType& type) override
    {
        return type.major == MajorType::Audio && type.sub == SubType::PcmPulled && type.audio.sampleRate == rate &&
                       type.audio.channels == 2
                   ? S_OK
                   : VFW_E_TYPE_NOT_ACCEPTED;
    }

private:
    int rate;
};

MediaType AudioRenderer::pulledType(int sampleRate)
{
    MediaType type;
    type.major = MajorType::Audio;
    type.sub = SubType::PcmPulled;
    type.formatType = FormatType::WaveFormat;
    type.audio.sampleRate = sampleRate;
    type.audio.channels = 2;
    type.audio.bitsPerSample = 32;
    return type;
}

com::Ref<AudioRenderer> AudioRenderer::create()
{
    // The constructor asks the mixer for its sample rate, so a missing one has to be caught here.
    auto deviceMixer = audio::openSharedMixer();
    if (!deviceMixer)
        return nullptr;
    return com::Ref<AudioRenderer>::adopt(new AudioRenderer(std::move(deviceMixer)));
}

AudioRenderer::AudioRenderer(std::shared_ptr<audio::Mixer> deviceMixer)
    : mixer(std::move(deviceMixer)), stream(std::make_shared<RendererStream>())
{
    addPin(std::make_unique<InputPin>(*this, mixer->sampleRate()));
}

AudioRenderer::~AudioRenderer()
{
    // Silenced first, so that a mix that starts before the removal adds nothing.
    stream->playing.store(false);
    if (attached)
        mixer->removeStream(stream);
}

void AudioRenderer::attachStream()
{
    // The source is set once, before the mixer first sees the stream, so the audio
    // thread never reads it while it changes.
    if (attached)
        return;
    // With nothing connected yet, `attached` stays false and the next pause() or run() tries
    // again. Once attached, the source is kept until destruction, even if the pin is connected
    // elsewhere later.
    Pin* upstream = pin(0)->connectedTo();
    if (!upstream)
        return;
    stream->source = upstream->pullStream();
    mixer->addStream(stream);
    attached = true;
}

HResult AudioRenderer::pause()
{
    stream->playing.store(false);
    attachStream();
    return Filter::pause();
}

HResult AudioRenderer::run(ReferenceTime streamStart)
{
    // Attaching comes before the playing flag is raised, so the source is in place by the time
    // mixInto() gets past its check.
    attachStream();
    stream->playing.store(true, std::memory_order_release);
    return Filter::run(streamStart);
}

// The stream stays with the mixer and merely adds nothing; the end flag is left as it was.
HResult AudioRenderer::stop()
{
    stream->playing.store(false);
    return Filter::stop();
}

bool AudioRenderer::endOfStreamReached() const
{
    return stream->ended.load(std::memory_order_acquire);
}

// While the flag is set, mixInto() returns before it asks the source, so a seek made after the end
// is not picked up until this has been called.
void AudioRenderer::clearEndOfStream()
{
    stream->ended.store(false);
}

void AudioRenderer::setVolume(long level)
{
    stream->volume.store(audio::gainFromLevel(level, -10000));
}

void AudioRenderer::setBalance(long level)
{
    float left = 1.0f;
    float right = 1.0f;
    audio::balanceGains(level, left, right);
    stream->leftGain.store(left);
    stream->rightGain.store(right);
}

com::Ref<Filter> AudioRendererFactory::createFor(const MediaType& type)
{
    // Only the kind of sound is checked here; the sample rate is left to the input pin's
    // checkMediaType().
    if (type.major != MajorType::Audio || type.sub != SubType::PcmPulled)
        return nullptr;
    return AudioRenderer::create();
}

} // namespace platform::media
