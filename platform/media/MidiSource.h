// The source for Standard MIDI Files: the song is sequenced into a synthesizer as
// the mixer pulls it.
#pragma once

#include "platform/media/FilterRegistry.h"
#include "platform/media/MidiStream.h"
#include "platform/media/PulledSource.h"

#include <cstdint>
#include <memory>
#include <span>

namespace platform::media {

class MidiSource final : public PulledSource {
public:
    static constexpr const char* OUTPUT_PIN = "MIDI Out";

    // VFW_E_INVALID_FILE_FORMAT for a damaged file; E_FAIL without a sound device or
    // a synthesizer.
    static HResult create(std::span<const std::uint8_t> bytes, com::Ref<Filter>& out);

    ReferenceTime duration() const override { return stream->duration(); }
    HResult setPosition(ReferenceTime position) override;
    void setStopPosition(ReferenceTime stop) override { stream->setStop(stop); }
    bool currentPosition(ReferenceTime& out) const override;

private:
    MidiSource(std::shared_ptr<MidiStream> song, int sampleRate);
    std::shared_ptr<MidiStream> stream;
};

// Files that start as a Standard MIDI File.
class MidiSourceFactory final : public SourceFactory {
public:
    HResult createSource(const std::string& path, com::Ref<Filter>& out) override;
};

} // namespace platform::media
