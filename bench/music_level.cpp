// The music against the effects, for each SoundFont the game can play on: how loud
// the game's tunes come out of each font (the figures each font's gain was set from),
// and how many samples of the tunes and of a dense 16-channel tutti with many effects
// would be clipped by a plain clamp ("before") and come out at full scale or over
// after the mixer's limiter ("after"). Run it from the build folder (Media/ there).
#include "platform/audio/Conversion.h"
#include "platform/audio/Limiter.h"
#include "platform/audio/WaveFile.h"
#include "platform/files/Files.h"
#include "platform/fluidsynth/FluidSynthesizer.h"
#include "platform/media/MidiFile.h"
#include "platform/media/MidiStream.h"

#include "support/SoundFixtures.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using namespace platform;

constexpr int RATE = 48000;
constexpr std::size_t LEVEL_FRAMES = RATE * 20;   // as the level test measures
constexpr std::size_t LONGEST_TUNE = RATE * 180;  // the game's tunes are shorter
constexpr std::size_t TUTTI_FRAMES = RATE * 6;
constexpr int TUTTI_EFFECTS = 32;
const char* const FLUID_R3 = "/usr/share/sounds/sf2/FluidR3_GM.sf2";
const char* const TUNES[] = {"zu_disky", "zu_bossbattle1", "zu_megami(or)"};
const char* const EFFECTS[] = {"shot", "bom1", "crash", "boss_out", "cap", "bomb", "kasuri", "voice_option"};

double decibels(double power) { return 10.0 * std::log10(std::max(power, 1e-20)); }

double powerOf(const std::vector<float>& samples, std::size_t count)
{
    double power = 0.0;
    count = std::min(count, samples.size());
    for (std::size_t i = 0; i < count; ++i)
        power += double(samples[i]) * samples[i];
    return count == 0 ? 0.0 : power / double(count);
}

float peakOf(const std::vector<float>& samples)
{
    float peak = 0.0f;
    for (float s : samples)
        peak = std::max(peak, std::fabs(s));
    return peak;
}

std::vector<float> effect(const std::string& name, bool stereoAtRate)
{
    const auto bytes = files::readWholeFile("Media/Sound/" + name + ".wav");
    const auto sound = bytes ? audio::parseWave(*bytes) : std::nullopt;
    if (!sound)
        return {};
    return stereoAtRate ? audio::toStereo(*sound, RATE) : sound->samples;
}

std::vector<float> render(real::FluidSynthesizerFactory& synths, const std::vector<std::uint8_t>& bytes,
                          std::size_t frames)
{
    auto song = media::parseMidi(bytes);
    auto synth = synths.create(RATE);
    if (!song || !synth)
        return {};
    media::MidiStream stream(std::move(*song), std::move(synth), RATE);
    std::vector<float> mix(frames * 2, 0.0f);
    mix.resize(stream.mixInto(mix.data(), frames) * 2);
    return mix;
}

std::vector<float> tune(real::FluidSynthesizerFactory& synths, const std::string& name, std::size_t frames)
{
    const auto bytes = files::readWholeFile("Media/Music/" + std::string(name) + ".mid");
    return bytes ? render(synths, *bytes, frames) : std::vector<float>{};
}

// All 16 channels at full volume and velocity, loud programs, a six-note chord each
// struck again every half second, drums on channel 10: louder than any tune.
std::vector<std::uint8_t> denseTutti()
{
    const int programs[16] = {61, 62, 57, 30, 48, 49, 81, 29, 56, 0, 18, 19, 33, 38, 63, 87};
    std::string track;
    auto event = [&](std::uint32_t delta, std::initializer_list<int> bytes) {
        track += test::varLength(delta);
        for (int b : bytes)
            track += static_cast<char>(b);
    };
    for (int channel = 0; channel < 16; ++channel) {
        event(0, {0xC0 | channel, programs[channel]});
        event(0, {0xB0 | channel, 7, 127});
        event(0, {0xB0 | channel, 11, 127});
    }
    const int strikes = static_cast<int>(TUTTI_FRAMES / RATE) * 2;
    for (int strike = 0; strike < strikes; ++strike) {
        for (int channel = 0; channel < 16; ++channel)
            for (int n = 0; n < 6; ++n)
                event(0, {0x90 | channel, channel == 9 ? 35 + n * 2 : 36 + channel * 2 + n * 7, 127});
        for (int channel = 0; channel < 16; ++channel)
            for (int n = 0; n < 6; ++n)
                event(channel == 0 && n == 0 ? 240 : 0,
                      {0x80 | channel, channel == 9 ? 35 + n * 2 : 36 + channel * 2 + n * 7, 0});
    }
    event(0, {0xFF, 0x2F, 0x00});
    const std::string file = test::midiFile(0, 480, {track});
    return {file.begin(), file.end()};
}

struct Clipping {
    std::size_t clamped = 0;  // over full scale: what a clamp flattens
    std::size_t limitedOver = 0;
    std::size_t changed = 0;  // samples the limiter did not pass through exactly
    float rawPeak = 0.0f;
    float limitedPeak = 0.0f;
};

Clipping clippingOf(const std::vector<float>& mix)
{
    Clipping c;
    std::vector<float> limited = mix;
    audio::Limiter limiter(RATE);
    limiter.process(limited.data(), limited.size() / 2);
    for (std::size_t i = 0; i < mix.size(); ++i) {
        c.clamped += std::fabs(mix[i]) > 1.0f;
        c.limitedOver += std::fabs(limited[i]) >= 1.0f;
        c.changed += limited[i] != mix[i];
    }
    c.rawPeak = peakOf(mix);
    c.limitedPeak = peakOf(limited);
    return c;
}

// The clamp's count is the clipped samples of the mixer before; the limiter's, after.
void printClipping(const char* what, const std::string& label, const Clipping& c, std::size_t samples)
{
    std::printf("clipped samples, %s, %s: %zu by a clamp, %zu through the limiter;"
                " peak %.2f, %.2f through the limiter, which changed %zu of %zu samples\n",
                what, label.c_str(), c.clamped, c.limitedOver, c.rawPeak, c.limitedPeak, c.changed, samples);
}

std::string fileName(const std::string& path) { return path.substr(path.find_last_of('/') + 1); }

// The figures the gains were set from: each tune's level (its first 20 s) at the font's gain.
double printLevels(real::FluidSynthesizerFactory& synths, const real::SoundFontChoice& font)
{
    double power = 0.0;
    float peak = 0.0f;
    for (const char* name : TUNES) {
        const auto mix = tune(synths, name, LEVEL_FRAMES);
        power += powerOf(mix, mix.size()) / 3.0;
        peak = std::max(peak, peakOf(mix));
        std::printf("  %-16s RMS %6.1f dBFS, peak %.2f\n", name, decibels(powerOf(mix, mix.size())), peakOf(mix));
    }
    std::printf("  the tunes together: RMS %.1f dBFS at gain %.3f; the gain for a peak of 0.80: %.3f\n",
                decibels(power), font.gain, font.gain * 0.80 / std::max(peak, 1e-6f));
    return decibels(power);
}

void printEffectLevels()
{
    double quietest = 0.0, loudest = -200.0;
    for (const char* name : EFFECTS) {
        const auto samples = effect(name, false);
        const double db = decibels(powerOf(samples, samples.size()));
        quietest = std::min(quietest, db);
        loudest = std::max(loudest, db);
    }
    std::printf("effects at full volume: RMS from %.1f to %.1f dBFS\n", quietest, loudest);
}

// The tutti with the loudest effects piled on top, all starting together.
std::vector<float> tuttiWithEffects(real::FluidSynthesizerFactory& synths)
{
    std::vector<float> mix = render(synths, denseTutti(), TUTTI_FRAMES);
    std::vector<std::vector<float>> sounds;
    for (const char* name : EFFECTS)
        sounds.push_back(effect(name, true));
    for (int e = 0; e < TUTTI_EFFECTS; ++e) {
        const auto& sound = sounds[static_cast<std::size_t>(e) % sounds.size()];
        const std::size_t start = static_cast<std::size_t>(e) * RATE / 8 * 2;
        for (std::size_t i = 0; i < sound.size() && start + i < mix.size(); ++i)
            mix[start + i] += sound[i];
    }
    return mix;
}

} // namespace

int main()
{
    const auto fonts = real::installedSoundFonts();
    std::printf("SoundFonts the game plays on, in its order:");
    for (const auto& font : fonts)
        std::printf(" %s", fileName(font.path).c_str());
    std::printf("%s\n", fonts.empty() ? " none installed" : "");
    printEffectLevels();
    // The game's fonts at their gains, and FluidR3_GM (which the game played on first
    // before) at the gain it had then, for comparison.
    std::vector<real::SoundFontChoice> measured = fonts;
    const real::SoundFontChoice before{FLUID_R3, 0.5};
    const bool fluidR3 = std::filesystem::is_regular_file(FLUID_R3);
    if (fluidR3)
        measured.push_back(before);
    double reference = 0.0;
    for (std::size_t i = 0; i < measured.size(); ++i) {
        const auto& font = measured[i];
        const auto start = std::chrono::steady_clock::now();
        real::FluidSynthesizerFactory synths(font);
        auto first = synths.create(RATE);
        const double loadMs =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        first.reset();
        std::printf("%s%s (gain %.3f): first synthesizer ready in %.0f ms\n", fileName(font.path).c_str(),
                    i < fonts.size() ? "" : ", not played", font.gain, loadMs);
        const double level = printLevels(synths, font);
        if (i == 0)
            reference = level;
        else
            std::printf("  the gain that matches %s's level: %.3f\n", fileName(measured.front().path).c_str(),
                        font.gain * std::pow(10.0, (reference - level) / 20.0));
    }
    // Before: FluidR3_GM first when installed, one gain for every font, a clamp on the
    // mix; after: the game's font at its gain, and the limiter.
    std::vector<std::pair<std::string, real::SoundFontChoice>> runs;
    if (fluidR3)
        runs.push_back({"before (" + fileName(FLUID_R3) + ")", before});
    else if (!fonts.empty())
        runs.push_back({"before (" + fileName(fonts.front().path) + ")", {fonts.front().path, 0.5}});
    if (!fonts.empty())
        runs.push_back({"after (" + fileName(fonts.front().path) + ")", fonts.front()});
    for (const auto& [label, font] : runs) {
        real::FluidSynthesizerFactory synths(font);
        std::vector<float> all;
        for (const char* name : TUNES) {
            const auto mix = tune(synths, name, LONGEST_TUNE);
            all.insert(all.end(), mix.begin(), mix.end());
        }
        printClipping("own tunes", label, clippingOf(all), all.size());
        const auto tutti = tuttiWithEffects(synths);
        printClipping("dense tutti and 32 effects", label, clippingOf(tutti), tutti.size());
    }
    return 0;
}
