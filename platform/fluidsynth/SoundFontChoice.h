// Which General MIDI SoundFont the music plays on, and the gain that levels each one
// against the game's sound effects.
#pragma once

#include <string>
#include <vector>

namespace platform::real {

struct SoundFontChoice {
    std::string path;
    // FluidSynth's "synth.gain" for this font.
    double gain = 0.0;
};

// The fonts the game plays on, in the order it prefers them, that are installed.
std::vector<SoundFontChoice> installedSoundFonts();

// The first of those, or a choice with an empty path when none is installed.
SoundFontChoice preferredSoundFont();

} // namespace platform::real
