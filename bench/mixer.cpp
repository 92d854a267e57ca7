// The mixer's cost: 64 overlapping effect voices alone and with a MIDI tune on
// FluidSynth, as a share of one core per second of audio at 48 kHz. Run it from the
// build folder to include one of the game's tunes.
#include "platform/audio/Mixer.h"
#include "platform/audio/Conversion.h"
#include "platform/files/Files.h"
#include "platform/fluidsynth/FluidSynthesizer.h"
#include "platform/media/MidiFile.h"
#include "platform/media/MidiStream.h"

#include "support/SoundFixtures.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr int RATE = 48000;
constexpr int VOICES = 64;
constexpr int SECONDS = 20;
constexpr std::size_t BLOCK = 1024;

// Eight channels, each with a three-note chord (24 notes at once) changing every quarter note, for the
// whole run: a busier tune than the game's.
std::vector<std::uint8_t> busyTune()
{
    std::string track;
    for (int channel = 0; channel < 8; ++channel) {
        track += test::varLength(0);
        track += {static_cast<char>(0xC0 | channel), static_cast<char>(channel * 8)};
    }
    const int quarters = SECONDS * 2 + 4;
    for (int q = 0; q < quarters; ++q) {
        for (int channel = 0; channel < 8; ++channel)
            for (int n = 0; n < 3; ++n) {
                track += test::varLength(0);
                track += {static_cast<char>(0x90 | channel), static_cast<char>(48 + channel * 3 + n * 4 + q % 5), 90};
            }
        for (int channel = 0; channel < 8; ++channel)
            for (int n = 0; n < 3; ++n) {
                track += test::varLength(channel == 0 && n == 0 ? 480 : 0);
                track += {static_cast<char>(0x80 | channel), static_cast<char>(48 + channel * 3 + n * 4 + q % 5), 0};
            }
    }
    track += test::varLength(0);
    track += {static_cast<char>(0xFF), 0x2F, 0x00};
    const std::string file = test::midiFile(0, 480, {track});
    return {file.begin(), file.end()};
}

} // namespace

int main()
{
    using namespace platform;
    audio::Mixer mixer(RATE);

    // One second of a 440 Hz tone at 22050 Hz, converted once as a download does.
    audio::PcmSound tone;
    tone.sampleRate = 22050;
    tone.channels = 1;
    for (int i = 0; i < 22050; ++i)
        tone.samples.push_back(0.01f * static_cast<float>(std::sin(i * 2 * 3.14159265 * 440 / 22050)));
    auto sound = std::make_shared<audio::SoundData>();
    sound->frames = audio::toStereo(tone, RATE);
    auto activity = std::make_shared<audio::SegmentActivity>();
    auto path = std::make_shared<audio::PathGains>();
    for (int v = 0; v < VOICES; ++v)
        mixer.startVoice(sound, activity, path, audio::REPEAT_FOREVER);

    std::vector<float> out(BLOCK * 2);
    const std::size_t frames = static_cast<std::size_t>(RATE) * SECONDS;
    auto timeRun = [&] {
        const auto start = std::chrono::steady_clock::now();
        for (std::size_t done = 0; done < frames; done += BLOCK)
            mixer.render(out.data(), BLOCK);
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    };
    const double voicesOnly = timeRun();
    std::printf("%d voices alone: %.2f ms per second of audio, %.2f %% of one core\n", VOICES,
                voicesOnly * 1000.0 / SECONDS, voicesOnly * 100.0 / SECONDS);

    real::FluidSynthesizerFactory synths;
    std::printf("SoundFont: %s\n", synths.soundFont().empty() ? "none" : synths.soundFont().c_str());
    // The synthetic tune, then one of the game's own when the programs' Media folder is here.
    std::vector<std::pair<std::string, std::vector<std::uint8_t>>> tunes = {{"busy synthetic tune", busyTune()}};
    if (auto game = files::readWholeFile("Media/Music/zu_bossbattle1.mid"))
        tunes.emplace_back("Media/Music/zu_bossbattle1.mid", std::move(*game));
    for (auto& [name, bytes] : tunes) {
        auto synth = synths.create(RATE);
        auto song = media::parseMidi(bytes);
        if (!synth || !song) {
            std::printf("%s: cannot play\n", name.c_str());
            continue;
        }
        auto music = std::make_shared<media::MidiStream>(std::move(*song), std::move(synth), RATE);
        mixer.addStream(music);
        const double spent = timeRun();
        mixer.removeStream(music);
        std::printf("%d voices and %s: %.2f ms per second of audio, %.2f %% of one core\n", mixer.voicesSounding(),
                    name.c_str(), spent * 1000.0 / SECONDS, spent * 100.0 / SECONDS);
    }
    return 0;
}
