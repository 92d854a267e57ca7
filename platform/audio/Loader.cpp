// Reading sound files into segments.
#include "platform/audio/Loader.h"

#include "platform/Service.h"
#include "platform/audio/SoundDecoder.h"
#include "platform/files/Files.h"
#include "platform/text/Text.h"

#include <new>
#include <optional>

namespace platform::audio {

// Turns WAV data into segments: loading by path reads the file and then takes the same route as
// loading from memory, and both clear `out` first, so a failed load leaves no earlier segment in
// it.
HResult Loader::loadSegmentFromFile(const std::u16string& path, com::Ref<Segment>& out)
{
    out.reset();
    const std::string bytePath = text::fromUtf16(path);
    if (bytePath.empty())
        return E_FILE_NOT_FOUND;
    const auto contents = files::readWholeFile(bytePath);
    if (!contents)
        return E_FILE_NOT_FOUND;
    return loadSegmentFromMemory(contents->data(), contents->size(), out);
}

HResult Loader::loadSegmentFromMemory(const std::uint8_t* bytes, std::size_t size, com::Ref<Segment>& out)
{
    out.reset();
    if (!bytes)
        return E_POINTER;
    // Integer PCM and 32-bit float in mono or stereo are read here; WAV files in other
    // codecs or with more channels go to the decoder.
    std::optional<PcmSound> sound = parseWave({bytes, size});
    if (!sound && isWaveContainer({bytes, size}) && Service<SoundDecoder>::installed())
        sound = Service<SoundDecoder>::get().decodeWave({bytes, size});
    if (!sound)
        return E_FAIL;
    out = com::makeRef<Segment>(std::move(*sound));
    return S_OK;
}

HResult createLoader(com::Ref<Loader>& out)
{
    // The nothrow form gives null instead of throwing, so a lack of memory for the loader comes
    // back as a result code.
    out = com::Ref<Loader>::adopt(new (std::nothrow) Loader());
    return out ? S_OK : E_OUTOFMEMORY;
}

} // namespace platform::audio
