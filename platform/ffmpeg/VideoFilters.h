// Makes the FFmpeg video sources and filters known to the media graph builder.
#pragma once

namespace platform::real {

// Registers the video source factory and the splitter, decoders, colour converter and
// sound renderer. The source takes files with a video stream or a video file's
// extension (an AVI without pictures is still an AVI) and leaves every other file to
// the sources registered after it. Calling it again does nothing while registered.
void registerVideoFilters();

} // namespace platform::real
