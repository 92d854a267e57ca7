// Base of the sources the mixer pulls (MIDI, decoded sound files): one output pin
// that hands its stream to the audio renderer, and seeking at exact positions.
#pragma once

#include "platform/audio/AudioStream.h"
#include "platform/media/Filter.h"

#include <memory>
#include <string>

namespace platform::media {

class PulledSource : public Filter, public SourceSeeking {
public:
    SourceSeeking* seeking() override { return this; }

protected:
    // The pin offers the pulled type at the mixer's `sampleRate`.
    PulledSource(std::string pinName, int sampleRate, std::shared_ptr<audio::AudioStream> pulled);

private:
    class OutputPin;
};

} // namespace platform::media
