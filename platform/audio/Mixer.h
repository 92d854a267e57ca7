// The one mixer on the sound device: overlapping voices of downloaded segments and
// the streams of the media graphs, mixed into stereo float on the audio thread.
// The game thread hands it work through a queue it holds only for a swap.
#pragma once

#include "platform/audio/AudioStream.h"
#include "platform/audio/Limiter.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

namespace platform::audio {

// Stereo frames at the mixer's rate, shared by every voice of a segment.
struct SoundData {
    std::vector<float> frames;
    std::size_t frameCount() const { return frames.size() / 2; }
};

// Counts the live voices of one segment; the audio thread updates it.
struct SegmentActivity {
    std::atomic<int> voices{0};
};

// The gains of an audio path, set by the game thread and read by the audio thread.
struct PathGains {
    std::atomic<float> volume{1.0f};
    std::atomic<float> left{1.0f};
    std::atomic<float> right{1.0f};
};

inline constexpr std::uint32_t REPEAT_FOREVER = 0xFFFFFFFFu;

class Mixer {
public:
    explicit Mixer(int sampleRate);
    Mixer(const Mixer&) = delete;
    Mixer& operator=(const Mixer&) = delete;

    int sampleRate() const { return rate; }

    // Game thread. A new voice on top of whatever plays; `repeats` more times after
    // the first (REPEAT_FOREVER: no end).
    void startVoice(std::shared_ptr<const SoundData> sound, std::shared_ptr<SegmentActivity> activity,
                    std::shared_ptr<PathGains> path, std::uint32_t repeats);
    // Ends every voice of that segment.
    void stopVoices(std::shared_ptr<SegmentActivity> activity);
    void addStream(std::shared_ptr<AudioStream> stream);
    void removeStream(std::shared_ptr<AudioStream> stream);

    // Audio thread: fills `frames` stereo frames, kept under full scale by the limiter.
    void render(float* out, std::size_t frames);

    // Voices started since the mixer was made, and voices sounding at the last mix.
    std::uint64_t voicesStarted() const { return started.load(); }
    int voicesSounding() const { return sounding.load(); }

private:
    enum class Kind { StartVoice, StopVoices, AddStream, RemoveStream };
    struct Command {
        Kind kind = Kind::StartVoice;
        std::shared_ptr<const SoundData> sound;
        std::shared_ptr<SegmentActivity> activity;
        std::shared_ptr<PathGains> path;
        std::uint32_t repeats = 0;
        std::shared_ptr<AudioStream> stream;
    };
    struct Voice {
        std::shared_ptr<const SoundData> sound;
        std::shared_ptr<SegmentActivity> activity;
        std::shared_ptr<PathGains> path;
        std::uint32_t repeatsLeft = 0;
        std::size_t position = 0;
    };

    void post(Command command);
    void takeCommands();
    void apply(Command& command);
    // Mixes one voice; false when it has ended.
    bool mixVoice(Voice& voice, float* out, std::size_t frames);
    void endVoice(std::size_t index);

    int rate;
    std::mutex queueLock;
    std::vector<Command> pending;
    // Audio thread only.
    std::vector<Command> working;
    std::vector<Voice> voices;
    std::vector<std::shared_ptr<AudioStream>> streams;
    Limiter limiter;
    std::atomic<std::uint64_t> started{0};
    std::atomic<int> sounding{0};
};

} // namespace platform::audio
