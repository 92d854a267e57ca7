// Mixing voices and streams on the audio thread.
#include "platform/audio/Mixer.h"

#include <algorithm>
#include <cstring>

namespace platform::audio {

namespace {
// Room made once so that mixing does not allocate in the usual case.
constexpr std::size_t VOICE_ROOM = 256;
constexpr std::size_t STREAM_ROOM = 16;
} // namespace

Mixer::Mixer(int sampleRate) : rate(sampleRate), limiter(sampleRate)
{
    pending.reserve(VOICE_ROOM);
    working.reserve(VOICE_ROOM);
    voices.reserve(VOICE_ROOM);
    streams.reserve(STREAM_ROOM);
}

// The lock covers one push here and one swap in takeCommands, so the audio thread never waits for
// mixing work or for a command to be applied.
void Mixer::post(Command command)
{
    std::lock_guard<std::mutex> guard(queueLock);
    pending.push_back(std::move(command));
}

void Mixer::startVoice(std::shared_ptr<const SoundData> sound, std::shared_ptr<SegmentActivity> activity,
                       std::shared_ptr<PathGains> path, std::uint32_t repeats)
{
    // An empty sound must stop here: in mixVoice a length of 0 with REPEAT_FOREVER would rewind
    // without end and never fill a frame.
    if (!sound || sound->frameCount() == 0 || !activity || !path)
        return;
    // Counted at once, so that a playing test right after the call sees the voice.
    activity->voices.fetch_add(1);
    // Both counts rise before the command is queued. The matching decrement is in endVoice, which
    // can run only after the audio thread has taken the command, so the activity count cannot drop
    // below zero.
    started.fetch_add(1);
    Command command;
    command.kind = Kind::StartVoice;
    command.sound = std::move(sound);
    command.activity = std::move(activity);
    command.path = std::move(path);
    command.repeats = repeats;
    post(std::move(command));
}

void Mixer::stopVoices(std::shared_ptr<SegmentActivity> activity)
{
    Command command;
    command.kind = Kind::StopVoices;
    command.activity = std::move(activity);
    post(std::move(command));
}

void Mixer::addStream(std::shared_ptr<AudioStream> stream)
{
    Command command;
    command.kind = Kind::AddStream;
    command.stream = std::move(stream);
    post(std::move(command));
}

void Mixer::removeStream(std::shared_ptr<AudioStream> stream)
{
    Command command;
    command.kind = Kind::RemoveStream;
    command.stream = std::move(stream);
    post(std::move(command));
}

void Mixer::takeCommands()
{
    {
        std::lock_guard<std::mutex> guard(queueLock);
        // The emptied working vector becomes the new queue, so the two buffers alternate and keep
        // their reserved room.
        pending.swap(working);
    }
    for (Command& command : working)
        apply(command);
    // Without this, the next swap would put the applied commands back in the queue and they would
    // run again.
    working.clear();
}

void Mixer::endVoice(std::size_t index)
{
    // The count is lowered first because the next line overwrites this slot with the last voice.
    // Removal therefore does not keep the order of voices.
    voices[index].activity->voices.fetch_sub(1);
    voices[index] = std::move(voices.back());
    voices.pop_back();
}

void Mixer::apply(Command& command)
{
    switch (command.kind) {
    case Kind::StartVoice:
        voices.push_back(Voice{std::move(command.sound), std::move(command.activity), std::move(command.path),
                               command.repeats, 0});
        break;
    case Kind::StopVoices:
        // Runs backwards because endVoice fills the gap from the end. With voices A, B, C, ending
        // B moves C into slot 1, and C has already been checked.
        for (std::size_t i = voices.size(); i-- > 0;)
            if (voices[i].activity == command.activity)
                endVoice(i);
        break;
    case Kind::AddStream:
        // A stream added twice would otherwise be mixed twice in each block.
        if (std::find(streams.begin(), streams.end(), command.stream) == streams.end())
            streams.push_back(std::move(command.stream));
        break;
    case Kind::RemoveStream:
        streams.erase(std::remove(streams.begin(), streams.end(), command.stream), streams.end());
        break;
    }
}

bool Mixer::mixVoice(Voice& voice, float* out, std::size_t frames)
{
    // The gains are read once per call, so a change made during a block is heard from the next
    // one.
    const float volume = voice.path->volume.load(std::memory_order_relaxed);
    const float left = volume * voice.path->left.load(std::memory_order_relaxed);
    const float right = volume * voice.path->right.load(std::memory_order_relaxed);
    const std::vector<float>& data = voice.sound->frames;
    const std::size_t length = voice.sound->frameCount();
    std::size_t done = 0;
    while (done < frames) {
        if (voice.position >= length) {
            // With repeats 2 the sound plays three times: two rewinds count down to 0, and the
            // third end finishes the voice.
            if (voice.repeatsLeft == 0)
                return false;
            if (voice.repeatsLeft != REPEAT_FOREVER)
                --voice.repeatsLeft;
            voice.position = 0;
        }
        // Mixes up to the end of the block or of the sound, whichever is nearer. With 512 frames
        // wanted and 100 left, it mixes 100, rewinds if a repeat remains, and takes the other 412
        // from the start.
        const std::size_t run = std::min(frames - done, length - voice.position);
        const float* from = data.data() + voice.position * 2;
        float* to = out + done * 2;
        for (std::size_t i = 0; i < run; ++i) {
            to[i * 2] += from[i * 2] * left;
            to[i * 2 + 1] += from[i * 2 + 1] * right;
        }
        voice.position += run;
        done += run;
    }
    // A voice that ended exactly at the block's end is finished too.
    return voice.position < length || voice.repeatsLeft != 0;
}

void Mixer::render(float* out, std::size_t frames)
{
    takeCommands();
    // Voices and streams add to what is in the buffer, so it has to start as silence.
    std::memset(out, 0, frames * 2 * sizeof(float));
    for (std::size_t i = voices.size(); i-- > 0;)
        if (!mixVoice(voices[i], out, frames))
            endVoice(i);
    for (const auto& stream : streams)
        stream->mixInto(out, frames);
    // Has to come last, since only the finished sum shows how far the peaks reach.
    limiter.process(out, frames);
    sounding.store(static_cast<int>(voices.size()));
}

} // namespace platform::audio
