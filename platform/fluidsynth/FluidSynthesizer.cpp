// FluidSynth engines (settings, synth and SoundFont in one RAII owner) lent out as
// synthesizers and taken back when a tune ends.
#include "platform/fluidsynth/FluidSynthesizer.h"

#include <fluidsynth.h>

#include <sys/stat.h>

namespace platform::real {

namespace {

const char* const SOUND_FONTS[] = {
    "/usr/share/sounds/sf2/FluidR3_GM.sf2",
    "/usr/share/sounds/sf2/TimGM6mb.sf2",
};

bool isFile(const char* path)
{
    struct stat info {};
    return stat(path, &info) == 0 && S_ISREG(info.st_mode);
}

// FluidSynth's own default (0.2) leaves the game's tunes near -31 dBFS RMS, 10 dB and
// more under its effects at full volume; 0.5 puts them a few dB under the effects,
// with their peaks still about 5 dB under full scale.
constexpr double MUSIC_GAIN = 0.5;

// FluidSynth prints its warnings to the terminal; the game reports nothing.
void quietLog(int, const char*, void*) {}

} // namespace

class FluidSynthesizerFactory::Engine {
public:
    Engine(const std::string& font, int sampleRate) : rate(sampleRate)
    {
        settings = new_fluid_settings();
        if (!settings)
            return;
        fluid_settings_setnum(settings, "synth.sample-rate", sampleRate);
        fluid_settings_setnum(settings, "synth.gain", MUSIC_GAIN);
        // The sequencer calls the synth from the mixer's thread only.
        fluid_settings_setint(settings, "synth.threadsafe-api", 0);
        fluid_settings_setint(settings, "synth.cpu-cores", 1);
        synth = new_fluid_synth(settings);
        if (synth && fluid_synth_sfload(synth, font.c_str(), 1) == FLUID_FAILED) {
            delete_fluid_synth(synth);
            synth = nullptr;
        }
    }
    ~Engine()
    {
        if (synth)
            delete_fluid_synth(synth);
        if (settings)
            delete_fluid_settings(settings);
    }
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    bool ready() const { return synth != nullptr; }
    int sampleRate() const { return rate; }
    fluid_synth_t* get() const { return synth; }

private:
    fluid_settings_t* settings = nullptr;
    fluid_synth_t* synth = nullptr;
    int rate = 0;
};

// A synthesizer lent from the factory; its engine goes back when it is destroyed.
class FluidSynthesizerFactory::Lease final : public audio::Synthesizer {
public:
    Lease(FluidSynthesizerFactory& owner, std::unique_ptr<Engine> lent)
        : factory(&owner), engine(std::move(lent)), factoryAlive(owner.alive), lock(owner.idleLock)
    {
    }
    ~Lease() override
    {
        reset();
        std::lock_guard<std::mutex> guard(*lock);
        if (*factoryAlive)
            factory->idle.push_back(std::move(engine));
    }
    Lease(const Lease&) = delete;
    Lease& operator=(const Lease&) = delete;

    void send(std::uint8_t status, std::uint8_t data1, std::uint8_t data2) override
    {
        fluid_synth_t* synth = engine->get();
        const int channel = status & 0x0F;
        switch (status & 0xF0) {
        case 0x80:
            fluid_synth_noteoff(synth, channel, data1);
            break;
        case 0x90:
            // A note on of velocity 0 is a note off.
            if (data2 == 0)
                fluid_synth_noteoff(synth, channel, data1);
            else
                fluid_synth_noteon(synth, channel, data1, data2);
            break;
        case 0xA0:
            fluid_synth_key_pressure(synth, channel, data1, data2);
            break;
        case 0xB0:
            fluid_synth_cc(synth, channel, data1, data2);
            break;
        case 0xC0:
            fluid_synth_program_change(synth, channel, data1);
            break;
        case 0xD0:
            fluid_synth_channel_pressure(synth, channel, data1);
            break;
        case 0xE0:
            fluid_synth_pitch_bend(synth, channel, data1 | (data2 << 7));
            break;
        default:
            break;
        }
    }

    void reset() override
    {
        fluid_synth_system_reset(engine->get());
    }

    void render(float* out, std::size_t frames) override
    {
        fluid_synth_write_float(engine->get(), static_cast<int>(frames), out, 0, 2, out, 1, 2);
    }

private:
    FluidSynthesizerFactory* factory;
    std::unique_ptr<Engine> engine;
    std::shared_ptr<bool> factoryAlive;
    std::shared_ptr<std::mutex> lock;
};

FluidSynthesizerFactory::FluidSynthesizerFactory()
{
    for (const char* candidate : SOUND_FONTS) {
        if (isFile(candidate)) {
            fontPath = candidate;
            break;
        }
    }
    for (int level = FLUID_PANIC; level <= FLUID_DBG; ++level)
        fluid_set_log_function(level, quietLog, nullptr);
}

FluidSynthesizerFactory::~FluidSynthesizerFactory()
{
    std::lock_guard<std::mutex> guard(*idleLock);
    *alive = false;
    idle.clear();
}

std::unique_ptr<audio::Synthesizer> FluidSynthesizerFactory::create(int sampleRate)
{
    if (fontPath.empty())
        return nullptr;
    std::unique_ptr<Engine> engine;
    {
        std::lock_guard<std::mutex> guard(*idleLock);
        for (auto it = idle.begin(); it != idle.end(); ++it) {
            if ((*it)->sampleRate() == sampleRate) {
                engine = std::move(*it);
                idle.erase(it);
                break;
            }
        }
    }
    if (!engine) {
        engine = std::make_unique<Engine>(fontPath, sampleRate);
        if (!engine->ready())
            return nullptr;
    }
    return std::make_unique<Lease>(*this, std::move(engine));
}

} // namespace platform::real
