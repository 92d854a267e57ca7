// Plays a video's decoded sound through the mixer: takes stereo float samples at the
// mixer's rate on the streaming thread, keeps a short stretch of them ahead of the
// graph clock, and lets the mixer pull them on the audio thread with the graph's
// volume and balance.
#pragma once

#include "platform/audio/Mixer.h"
#include "platform/com/Ref.h"
#include "platform/media/Filter.h"

#include <condition_variable>
#include <memory>
#include <mutex>

namespace platform::media {

class VideoSoundRenderer final : public Filter, public AudioOutput {
public:
    // A renderer on the installed sound device's mixer; null without a device.
    static com::Ref<Filter> create();

    // True for the sound types our decoders make.
    static bool accepts(const MediaType& type);

    bool isRenderer() const override { return true; }
    bool endOfStreamReached() const override;
    void clearEndOfStream() override;
    AudioOutput* audioOutput() override { return this; }

    HResult stop() override;
    HResult pause() override;
    HResult run(ReferenceTime streamStart) override;

    void setVolume(long level) override;
    void setBalance(long level) override;

private:
    class InputPin;
    class Stream;
    friend class InputPin;

    explicit VideoSoundRenderer(std::shared_ptr<audio::Mixer> mixer);
    ~VideoSoundRenderer() override;

    HResult receive(MediaSample* sample);
    void applyGains();

    std::shared_ptr<audio::Mixer> mixer;
    std::shared_ptr<Stream> stream;
    mutable std::mutex stateLock;
    std::condition_variable stateChanged;
    FilterState rendererState = FilterState::Stopped;
    ReferenceTime streamStartTime = 0;
    bool flushing = false;
    bool streamEnded = false;
    long volume = 0;
    long balance = 0;
};

} // namespace platform::media
