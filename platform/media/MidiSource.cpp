// Making MIDI sources from files.
#include "platform/media/MidiSource.h"

#include "platform/Service.h"
#include "platform/audio/AudioDevice.h"
#include "platform/files/Files.h"

#include <algorithm>
#include <cstring>

namespace platform::media {

namespace {

// The largest MIDI file read: 16 MB; the game's tunes are under 100 KB and the
// densest songs people write a few MB, and the parsed events take a few times more.
constexpr std::uint64_t MAX_MIDI_FILE_BYTES = std::uint64_t{16} << 20;

} // namespace

// Builds a playable source from a MIDI file: the factory recognises the file and loads it, then
// create parses it and joins song and synthesizer in a MidiStream. The base class and this one
// share that stream; the base is initialized first, so it copies the pointer before the member
// takes it over.
MidiSource::MidiSource(std::shared_ptr<MidiStream> song, int sampleRate)
    : PulledSource(OUTPUT_PIN, sampleRate, song), stream(std::move(song))
{
}

HResult MidiSource::create(std::span<const std::uint8_t> bytes, com::Ref<Filter>& out)
{
    out.reset();
    auto song = parseMidi(bytes);
    if (!song)
        return VFW_E_INVALID_FILE_FORMAT;
    auto mixer = audio::openSharedMixer();
    if (!mixer || !Service<audio::SynthesizerFactory>::installed())
        return E_FAIL;
    // The synthesizer and the stream both take the mixer's rate, so that rendered frames line up
    // with mixed ones.
    auto synth = Service<audio::SynthesizerFactory>::get().create(mixer->sampleRate());
    if (!synth)
        return E_FAIL;
    auto stream = std::make_shared<MidiStream>(std::move(*song), std::move(synth), mixer->sampleRate());
    out = com::Ref<Filter>::adopt(new MidiSource(std::move(stream), mixer->sampleRate()));
    return S_OK;
}

HResult MidiSource::setPosition(ReferenceTime position)
{
    stream->seek(std::max<ReferenceTime>(position, 0));
    return S_OK;
}

bool MidiSource::currentPosition(ReferenceTime& out) const
{
    out = stream->position();
    return true;
}

HResult MidiSourceFactory::createSource(const std::string& path, com::Ref<Filter>& out)
{
    files::InputFile file;
    char magic[4] = {};
    if (!file.open(path) || file.read(magic, 4) != 4 || std::memcmp(magic, "MThd", 4) != 0)
        return VFW_E_UNKNOWN_FILE_TYPE;
    file.close();
    const auto bytes = files::readWholeFile(path, MAX_MIDI_FILE_BYTES);
    if (!bytes)
        return E_FAIL;
    return MidiSource::create(*bytes, out);
}

} // namespace platform::media
