// The sound renderer of music graphs: hands the stream of a source the mixer pulls
// (MIDI, decoded sound files) to the mixer, with the graph's state, volume and
// balance applied on the audio thread.
#pragma once

#include "platform/audio/Mixer.h"
#include "platform/com/Ref.h"
#include "platform/media/Filter.h"
#include "platform/media/FilterRegistry.h"

#include <memory>

namespace platform::media {

class RendererStream;

class AudioRenderer final : public Filter, public AudioOutput {
public:
    static constexpr const char* INPUT_PIN = "Audio Input";

    // Null when there is no sound device.
    static com::Ref<AudioRenderer> create();

    HResult stop() override;
    HResult pause() override;
    HResult run(ReferenceTime streamStart) override;

    bool isRenderer() const override { return true; }
    bool endOfStreamReached() const override;
    void clearEndOfStream() override;
    AudioOutput* audioOutput() override { return this; }

    void setVolume(long level) override;
    void setBalance(long level) override;

    // The type of a pulled source at the mixer's rate.
    static MediaType pulledType(int sampleRate);

private:
    class InputPin;
    explicit AudioRenderer(std::shared_ptr<audio::Mixer> deviceMixer);
    ~AudioRenderer() override;
    void attachStream();

    std::shared_ptr<audio::Mixer> mixer;
    std::shared_ptr<RendererStream> stream;
    bool attached = false;
};

// Makes an AudioRenderer for pulled sound.
class AudioRendererFactory final : public FilterFactory {
public:
    com::Ref<Filter> createFor(const MediaType& type) override;
};

} // namespace platform::media
