// The real backend: SDL2 window, input and audio, GL device, FFmpeg and FluidSynth media.
#pragma once

namespace platform::real {

// Installs the real implementation of every module; called once by the program's entry,
// before anything starts a thread.
void installRealBackend();

} // namespace platform::real
