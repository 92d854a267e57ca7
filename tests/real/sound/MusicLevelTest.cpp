// The game's tunes on FluidSynth against its sound effects, both at the full volume
// the game plays them at, on each SoundFont the game may play on that is installed:
// the music must sit near the effects, not far under them, and must not clip on its own.
#include "platform/audio/WaveFile.h"
#include "platform/files/Files.h"
#include "platform/fluidsynth/FluidSynthesizer.h"
#include "platform/fluidsynth/SoundFontChoice.h"
#include "platform/media/MidiFile.h"
#include "platform/media/MidiStream.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using namespace platform;

const std::string MEDIA = std::string(VALMORET_SOURCE_DIR) + "/data/Media/";
constexpr int RATE = 48000;
// Enough of each tune to hear its level; the whole tunes would slow the run.
constexpr std::size_t MEASURED_FRAMES = RATE * 20;

struct Level {
    double rmsDb = -200.0;
    double peak = 0.0;
};

double decibels(double power) { return 10.0 * std::log10(std::max(power, 1e-20)); }

Level levelOf(const std::vector<float>& samples)
{
    double power = 0.0;
    Level level;
    for (float sample : samples) {
        power += double(sample) * sample;
        level.peak = std::max(level.peak, double(std::fabs(sample)));
    }
    level.rmsDb = decibels(samples.empty() ? 0.0 : power / double(samples.size()));
    return level;
}

Level effectLevel(const std::string& name)
{
    const auto bytes = files::readWholeFile(MEDIA + "Sound/" + name + ".wav");
    if (!bytes)
        return {};
    const auto sound = audio::parseWave(*bytes);
    return sound ? levelOf(sound->samples) : Level{};
}

Level tuneLevel(real::FluidSynthesizerFactory& synthesizers, const std::string& name)
{
    const auto bytes = files::readWholeFile(MEDIA + "Music/" + name + ".mid");
    if (!bytes)
        return {};
    auto song = media::parseMidi(*bytes);
    auto synth = synthesizers.create(RATE);
    if (!song || !synth)
        return {};
    media::MidiStream stream(std::move(*song), std::move(synth), RATE);
    std::vector<float> mix(MEASURED_FRAMES * 2, 0.0f);
    const std::size_t frames = stream.mixInto(mix.data(), MEASURED_FRAMES);
    mix.resize(frames * 2);
    return levelOf(mix);
}

TEST(MusicLevel, TheTunesSitNearTheEffectsWithoutClipping)
{
    const auto fonts = real::installedSoundFonts();
    if (fonts.empty())
        GTEST_SKIP() << "no SoundFont the game plays on is installed (timgm6mb-soundfont)";
    double quietestEffect = 0.0;
    double loudestEffect = -200.0;
    for (const char* name : {"shot", "bom1", "crash", "boss_out", "cap", "bomb", "kasuri", "voice_option"}) {
        const Level level = effectLevel(name);
        ASSERT_GT(level.peak, 0.0) << name;
        quietestEffect = std::min(quietestEffect, level.rmsDb);
        loudestEffect = std::max(loudestEffect, level.rmsDb);
    }
    for (const auto& font : fonts) {
        real::FluidSynthesizerFactory synthesizers(font);
        ASSERT_EQ(synthesizers.soundFont(), font.path);
        for (const char* name : {"zu_disky", "zu_bossbattle1", "zu_megami(or)"}) {
            const Level level = tuneLevel(synthesizers, name);
            // No more than 6 dB under the quietest effect, never over the loudest.
            EXPECT_GE(level.rmsDb, quietestEffect - 6.0) << font.path << " " << name;
            EXPECT_LE(level.rmsDb, loudestEffect) << font.path << " " << name;
            // 1 dB of headroom below full scale.
            EXPECT_LT(level.peak, 0.89) << font.path << " " << name;
        }
    }
}

// The same music on every machine: other General MIDI fonts a desktop brings (such as
// FluidR3_GM) are not played, whichever are installed.
TEST(MusicLevel, TheMusicPlaysOnTimGM6mbAlone)
{
    const std::string timGm6mb = "/usr/share/sounds/sf2/TimGM6mb.sf2";
    const bool installed = std::filesystem::is_regular_file(timGm6mb);
    real::FluidSynthesizerFactory synthesizers;
    EXPECT_EQ(synthesizers.soundFont(), installed ? timGm6mb : std::string());
    EXPECT_EQ(synthesizers.create(RATE) != nullptr, installed);
}

} // namespace
