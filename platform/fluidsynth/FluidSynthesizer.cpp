// FluidSynth engines lent out as synthesizers, taken back when a tune ends, and made
// ahead of need on a thread of their own.
#include "platform/fluidsynth/FluidSynthesizer.h"

#include "platform/fluidsynth/FluidEngine.h"

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <vector>

namespace platform::real {

namespace {

// The rate the sound device asks for; most devices give it.
constexpr int USUAL_RATE = 48000;

// FluidSynth prints its warnings to the terminal; the game reports nothing.
void quietLog(int, const char*, void*) {}

} // namespace

// The engines not lent out, and the work of the thread that makes them.
struct FluidSynthesizerFactory::Pool {
    // Held while an engine is made: FluidSynth's first synth sets up state that every
    // later one shares, so two are never made at once.
    std::mutex making;
    std::mutex lock;
    std::condition_variable changed;
    std::vector<std::unique_ptr<FluidEngine>> idle;
    // Rates to make a spare engine at, and the one being made (0: none).
    std::vector<int> wanted;
    int makingRate = 0;
    bool fontFailed = false;
    bool closed = false;

    bool hasIdle(int rate) const
    {
        return std::any_of(idle.begin(), idle.end(), [&](const auto& engine) { return engine->sampleRate() == rate; });
    }
    bool busyWith(int rate) const
    {
        return makingRate == rate || std::find(wanted.begin(), wanted.end(), rate) != wanted.end();
    }
    // One idle engine at a rate is enough; returns one more than that, if any.
    std::unique_ptr<FluidEngine> takeSurplus()
    {
        for (auto it = idle.begin(); it != idle.end(); ++it) {
            const int rate = (*it)->sampleRate();
            if (std::count_if(idle.begin(), idle.end(), [&](const auto& e) { return e->sampleRate() == rate; }) > 1) {
                auto engine = std::move(*it);
                idle.erase(it);
                return engine;
            }
        }
        return nullptr;
    }
    std::unique_ptr<FluidEngine> takeIdle(int rate)
    {
        for (auto it = idle.begin(); it != idle.end(); ++it) {
            if ((*it)->sampleRate() == rate) {
                auto engine = std::move(*it);
                idle.erase(it);
                return engine;
            }
        }
        return nullptr;
    }
};

// A synthesizer lent from the factory; its engine goes back when it is destroyed.
class FluidSynthesizerFactory::Lease final : public audio::Synthesizer {
public:
    Lease(std::shared_ptr<Pool> owner, std::unique_ptr<FluidEngine> lent)
        : pool(std::move(owner)), engine(std::move(lent))
    {
    }
    ~Lease() override
    {
        reset();
        {
            std::lock_guard<std::mutex> guard(pool->lock);
            if (pool->closed)
                return;
            pool->idle.push_back(std::move(engine));
        }
        pool->changed.notify_all();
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

    void reset() override { fluid_synth_system_reset(engine->get()); }

    void render(float* out, std::size_t frames) override
    {
        fluid_synth_write_float(engine->get(), static_cast<int>(frames), out, 0, 2, out, 1, 2);
    }

private:
    std::shared_ptr<Pool> pool;
    std::unique_ptr<FluidEngine> engine;
};

FluidSynthesizerFactory::FluidSynthesizerFactory() : FluidSynthesizerFactory(preferredSoundFont()) {}

FluidSynthesizerFactory::FluidSynthesizerFactory(SoundFontChoice chosen)
    : font(std::move(chosen)), pool(std::make_shared<Pool>())
{
    for (int level = FLUID_PANIC; level <= FLUID_DBG; ++level)
        fluid_set_log_function(level, quietLog, nullptr);
    if (font.path.empty())
        return;
    pool->wanted.push_back(USUAL_RATE);
    maker = std::thread([this] { makeSpares(); });
}

FluidSynthesizerFactory::~FluidSynthesizerFactory()
{
    {
        std::lock_guard<std::mutex> guard(pool->lock);
        pool->closed = true;
        pool->wanted.clear();
    }
    pool->changed.notify_all();
    if (maker.joinable())
        maker.join();
    std::vector<std::unique_ptr<FluidEngine>> left;
    std::lock_guard<std::mutex> guard(pool->lock);
    left.swap(pool->idle);
}

std::unique_ptr<FluidEngine> FluidSynthesizerFactory::makeEngine(int sampleRate)
{
    std::lock_guard<std::mutex> one(pool->making);
    return std::make_unique<FluidEngine>(font, sampleRate);
}

// Makes the spares asked for, and frees engines beyond one idle per rate (a lease
// comes back from whichever thread drops it; freeing an engine takes a while).
void FluidSynthesizerFactory::makeSpares()
{
    std::unique_lock<std::mutex> guard(pool->lock);
    for (;;) {
        std::unique_ptr<FluidEngine> surplus;
        pool->changed.wait(guard, [&] {
            surplus = pool->takeSurplus();
            return pool->closed || !pool->wanted.empty() || surplus;
        });
        if (pool->closed)
            return;
        if (surplus) {
            guard.unlock();
            surplus.reset();
            guard.lock();
            continue;
        }
        const int rate = pool->wanted.front();
        pool->makingRate = rate;
        pool->wanted.erase(pool->wanted.begin());
        guard.unlock();
        auto engine = makeEngine(rate);
        guard.lock();
        pool->makingRate = 0;
        if (engine->ready())
            pool->idle.push_back(std::move(engine));
        else
            pool->fontFailed = true;
        pool->changed.notify_all();
    }
}

std::unique_ptr<audio::Synthesizer> FluidSynthesizerFactory::create(int sampleRate)
{
    if (font.path.empty())
        return nullptr;
    std::unique_lock<std::mutex> guard(pool->lock);
    // A spare being made at this rate is nearer done than a new one.
    pool->changed.wait(guard, [&] { return pool->fontFailed || !pool->busyWith(sampleRate); });
    if (pool->fontFailed)
        return nullptr;
    auto engine = pool->takeIdle(sampleRate);
    if (!engine) {
        guard.unlock();
        engine = makeEngine(sampleRate);
        guard.lock();
        if (!engine->ready()) {
            pool->fontFailed = true;
            return nullptr;
        }
    }
    if (!pool->hasIdle(sampleRate)) {
        pool->wanted.push_back(sampleRate);
        pool->changed.notify_all();
    }
    return std::make_unique<Lease>(pool, std::move(engine));
}

} // namespace platform::real
