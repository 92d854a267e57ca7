// The registration of the music filters.
#include "platform/media/SoundFilters.h"

#include "platform/media/AudioRenderer.h"
#include "platform/media/MidiSource.h"

namespace platform::media {

// Fills the shared filter registry in a fixed order, MIDI ahead of other sound files. With a null
// `soundFiles`, the MIDI source and renderer are still registered.
void registerSoundFilters(std::shared_ptr<SourceFactory> soundFiles)
{
    FilterRegistry& registry = FilterRegistry::instance();
    registry.addSource(std::make_shared<MidiSourceFactory>());
    if (soundFiles)
        registry.addSource(std::move(soundFiles));
    registry.addFilter(std::make_shared<AudioRendererFactory>());
}

} // namespace platform::media
