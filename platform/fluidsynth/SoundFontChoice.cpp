// TimGM6mb and no other font: tools/setup.sh installs it on every machine, so the music
// sounds the same everywhere, whatever other fonts a desktop brings.
#include "platform/fluidsynth/SoundFontChoice.h"

#include <sys/stat.h>

namespace platform::real {

namespace {

// Each font with the gain that levels the game's tunes against its effects, measured
// once with bench_music_level: at 0.5 TimGM6mb puts the three tunes up to 3.3 dB
// under the quietest effect at full volume, their peaks 5 dB under full scale.
// FluidR3_GM is not among them: at the same gain it plays two of the tunes (lead
// synths) 8 and 9 dB louder than TimGM6mb and the third (flute and strings) 1 dB
// softer, so no one gain keeps every tune both near the effects and under full scale.
const SoundFontChoice KNOWN_FONTS[] = {
    {"/usr/share/sounds/sf2/TimGM6mb.sf2", 0.5},
};

bool isFile(const std::string& path)
{
    struct stat info {};
    return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

} // namespace

std::vector<SoundFontChoice> installedSoundFonts()
{
    std::vector<SoundFontChoice> found;
    for (const SoundFontChoice& font : KNOWN_FONTS)
        if (isFile(font.path))
            found.push_back(font);
    return found;
}

SoundFontChoice preferredSoundFont()
{
    const auto found = installedSoundFonts();
    return found.empty() ? SoundFontChoice{} : found.front();
}

} // namespace platform::real
