// Makes the FFmpeg video sources and filters known to the media graph builder.
#pragma once

namespace platform::real {

// Registers the video source factory (last among sources, so that music and sound
// sources see their files first) and the splitter, decoders and colour converter.
// Calling it again does nothing while they are registered.
void registerVideoFilters();

} // namespace platform::real
