// Makes the music sources and the music renderer known to the graph builder.
#pragma once

#include "platform/media/FilterRegistry.h"

#include <memory>

namespace platform::media {

// Registers the MIDI source, then `soundFiles` (the source for other sound files),
// then the renderer of pulled sound. Sources registered later see files only when
// these decline them.
void registerSoundFilters(std::shared_ptr<SourceFactory> soundFiles);

} // namespace platform::media
