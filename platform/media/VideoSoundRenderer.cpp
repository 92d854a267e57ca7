// The video's sound on the mixer: a single-producer, single-consumer ring between
// the streaming thread and the audio thread, so the audio thread never waits.
#include "platform/media/VideoSoundRenderer.h"

#include "platform/audio/AudioDevice.h"
#include "platform/audio/Conversion.h"
#include "platform/media/FilterGraph.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <vector>

namespace platform::media {

namespace {
// How far ahead of the clock the sound is queued: enough to ride out a late
// streaming thread, short enough that sound and picture stay together.
constexpr ReferenceTime LEAD = UNITS_PER_SECOND / 5;
} // namespace

// The part the mixer holds; it outlives the filter until the mixer lets it go.
class VideoSoundRenderer::Stream final : public audio::AudioStream {
public:
    explicit Stream(int rate) : ring(static_cast<size_t>(rate) * 2 /* one second, stereo */) {}

    std::size_t mixInto(float* mix, std::size_t frames) override
    {
        if (!playing.load(std::memory_order_acquire))
            return 0;
        const float left = leftGain.load(std::memory_order_relaxed);
        const float right = rightGain.load(std::memory_order_relaxed);
        size_t read = readIndex.load(std::memory_order_relaxed);
        const size_t written = writeIndex.load(std::memory_order_acquire);
        const size_t available = (written - read) / 2;
        const size_t count = std::min(available, frames);
        for (size_t i = 0; i < count; ++i) {
            mix[i * 2] += ring[read % ring.size()] * left;
            mix[i * 2 + 1] += ring[(read + 1) % ring.size()] * right;
            read += 2;
        }
        // A clear() from another thread meanwhile wins: its index is never behind ours.
        size_t expected = read - count * 2;
        readIndex.compare_exchange_strong(expected, read, std::memory_order_acq_rel);
        return count;
    }

    // Streaming thread: adds what fits; the rest is dropped (nothing is pulling).
    void write(const float* samples, size_t count)
    {
        size_t written = writeIndex.load(std::memory_order_relaxed);
        const size_t read = readIndex.load(std::memory_order_acquire);
        const size_t room = ring.size() - (written - read);
        count = std::min(count, room) & ~size_t{1};
        for (size_t i = 0; i < count; ++i)
            ring[(written + i) % ring.size()] = samples[i];
        writeIndex.store(written + count, std::memory_order_release);
    }

    bool empty() const
    {
        return writeIndex.load(std::memory_order_acquire) == readIndex.load(std::memory_order_acquire);
    }

    // Only while nothing writes (stopped or flushing): the mixer may still read, so
    // the read index catches up rather than the write index going back, and a mix
    // that was under way does not put it back.
    void clear() { readIndex.store(writeIndex.load(std::memory_order_acquire), std::memory_order_release); }

    std::atomic<bool> playing{false};
    std::atomic<float> leftGain{1.0f};
    std::atomic<float> rightGain{1.0f};

private:
    std::vector<float> ring;
    std::atomic<size_t> readIndex{0};
    std::atomic<size_t> writeIndex{0};
};

class VideoSoundRenderer::InputPin final : public Pin {
public:
    InputPin(VideoSoundRenderer& renderer, int rate)
        : Pin(renderer, "Audio Input pin (rendered)", PinDirection::Input), target(renderer), mixRate(rate)
    {
    }

    std::vector<MediaType> mediaTypes() const override
    {
        MediaType type;
        type.major = MajorType::Audio;
        type.sub = SubType::PcmFloat;
        type.formatType = FormatType::WaveFormat;
        type.audio = {mixRate, 2, 32};
        return {type};
    }
    HResult checkMediaType(const MediaType& type) override
    {
        return accepts(type) && type.audio.sampleRate == mixRate && type.audio.channels == 2 ? S_OK : E_FAIL;
    }
    HResult receive(MediaSample* sample) override { return target.receive(sample); }
    void endOfStream() override
    {
        std::lock_guard<std::mutex> guard(target.stateLock);
        if (target.rendererState != FilterState::Stopped && !target.flushing)
            target.streamEnded = true;
    }
    void beginFlush() override
    {
        {
            std::lock_guard<std::mutex> guard(target.stateLock);
            target.flushing = true;
            target.streamEnded = false;
        }
        target.stateChanged.notify_all();
        target.stream->clear();
    }
    void endFlush() override
    {
        std::lock_guard<std::mutex> guard(target.stateLock);
        target.flushing = false;
    }

private:
    VideoSoundRenderer& target;
    int mixRate;
};

com::Ref<Filter> VideoSoundRenderer::create()
{
    std::shared_ptr<audio::Mixer> mixer = audio::openSharedMixer();
    if (!mixer)
        return nullptr;
    return com::Ref<Filter>::adopt(new VideoSoundRenderer(std::move(mixer)));
}

bool VideoSoundRenderer::accepts(const MediaType& type)
{
    return type.major == MajorType::Audio && type.sub == SubType::PcmFloat && type.audio.bitsPerSample == 32;
}

VideoSoundRenderer::VideoSoundRenderer(std::shared_ptr<audio::Mixer> soundMixer)
    : mixer(std::move(soundMixer)), stream(std::make_shared<Stream>(mixer->sampleRate()))
{
    addPin(std::make_unique<InputPin>(*this, mixer->sampleRate()));
    mixer->addStream(stream);
}

VideoSoundRenderer::~VideoSoundRenderer()
{
    stream->playing = false;
    mixer->removeStream(stream);
}

bool VideoSoundRenderer::endOfStreamReached() const
{
    std::lock_guard<std::mutex> guard(stateLock);
    return streamEnded && stream->empty();
}

void VideoSoundRenderer::clearEndOfStream()
{
    std::lock_guard<std::mutex> guard(stateLock);
    streamEnded = false;
}

HResult VideoSoundRenderer::stop()
{
    {
        std::lock_guard<std::mutex> guard(stateLock);
        rendererState = FilterState::Stopped;
        streamEnded = false;
    }
    stateChanged.notify_all();
    stream->playing = false;
    stream->clear();
    return Filter::stop();
}

HResult VideoSoundRenderer::pause()
{
    {
        std::lock_guard<std::mutex> guard(stateLock);
        rendererState = FilterState::Paused;
    }
    stateChanged.notify_all();
    stream->playing = false;
    return Filter::pause();
}

HResult VideoSoundRenderer::run(ReferenceTime streamStart)
{
    {
        std::lock_guard<std::mutex> guard(stateLock);
        rendererState = FilterState::Running;
        streamStartTime = streamStart;
    }
    stateChanged.notify_all();
    stream->playing = true;
    return Filter::run(streamStart);
}

void VideoSoundRenderer::setVolume(long level)
{
    volume = level;
    applyGains();
}

void VideoSoundRenderer::setBalance(long level)
{
    balance = level;
    applyGains();
}

void VideoSoundRenderer::applyGains()
{
    const float gain = audio::gainFromLevel(volume, -10000);
    float left = 1.0f, right = 1.0f;
    audio::balanceGains(balance, left, right);
    stream->leftGain = gain * left;
    stream->rightGain = gain * right;
}

HResult VideoSoundRenderer::receive(MediaSample* sample)
{
    if (!sample)
        return E_POINTER;
    std::unique_lock<std::mutex> guard(stateLock);
    for (;;) {
        if (rendererState == FilterState::Stopped)
            return VFW_E_WRONG_STATE;
        if (flushing)
            return S_OK;
        if (rendererState == FilterState::Running) {
            // Without a clock at once. Sound plays on from what is queued, so a sample
            // may go in up to the lead ahead of its time; into an empty queue (the
            // start, or after a gap) only once it is due.
            if (!graph() || !sample->hasTimes())
                break;
            const ReferenceTime due = streamStartTime + sample->startTime();
            const ReferenceTime now = graph()->clock().now();
            if (now >= due || (!stream->empty() && now + LEAD >= due))
                break;
        }
        stateChanged.wait_for(guard, std::chrono::milliseconds(5));
    }
    // Still under the lock, so that a stop or flush clearing the queue comes after
    // this write, never before it (the ring itself never waits).
    stream->write(reinterpret_cast<const float*>(sample->pointer()), sample->size() / sizeof(float));
    return S_OK;
}

} // namespace platform::media
