// Sequencing a song into its synthesizer, block by block, split at each message.
#include "platform/media/MidiStream.h"

#include <algorithm>

namespace platform::media {

// Plays a song by rendering the synthesizer in chunks that end where the next message falls due,
// so each message takes effect on its own frame. mixInto drives it: it first carries out a pending
// seek through chaseTo, then alternates sendDue and rendering until the request or the song is
// done.
MidiStream::MidiStream(MidiSong tune, std::unique_ptr<audio::Synthesizer> synthesizer, int sampleRate)
    : song(std::move(tune)), synth(std::move(synthesizer)), where(sampleRate)
{
}

void MidiStream::chaseTo(ReferenceTime target)
{
    synth->reset();
    nextMessage = 0;
    // Messages exactly at the target are left for sendDue, so notes that start there still sound.
    while (nextMessage < song.messages.size() && song.messages[nextMessage].time < target) {
        const MidiMessage& message = song.messages[nextMessage++];
        const int type = message.status & 0xF0;
        // Notes before the target are skipped; programs, controllers and bends hold.
        if (type == 0xB0 || type == 0xC0 || type == 0xD0 || type == 0xE0)
            synth->send(message.status, message.data1, message.data2);
    }
}

void MidiStream::sendDue()
{
    while (nextMessage < song.messages.size() &&
           where.frameOf(song.messages[nextMessage].time) <= where.framesDone()) {
        const MidiMessage& message = song.messages[nextMessage++];
        synth->send(message.status, message.data1, message.data2);
    }
}

std::size_t MidiStream::mixInto(float* mix, std::size_t frames)
{
    ReferenceTime target = 0;
    if (where.takeSeek(target))
        chaseTo(target);
    const ReferenceTime stop = stopAt.load();
    const ReferenceTime end = stop >= 0 ? std::min(stop, song.duration) : song.duration;
    const std::uint64_t endFrame = where.frameOf(end);
    const std::uint64_t startFrame = where.framesDone();
    // Zero once the end is reached or a stop position lies behind the current frame, which the
    // unsigned subtraction could not express.
    const std::size_t wanted =
        static_cast<std::size_t>(std::min<std::uint64_t>(frames, endFrame > startFrame ? endFrame - startFrame : 0));
    std::size_t done = 0;
    while (done < wanted) {
        sendDue();
        std::size_t chunk = std::min(wanted - done, SCRATCH_FRAMES);
        if (nextMessage < song.messages.size()) {
            // sendDue has taken everything up to the current frame, so due is at least 1: the
            // subtraction cannot wrap and the loop moves on.
            const std::uint64_t due = where.frameOf(song.messages[nextMessage].time) - where.framesDone();
            chunk = static_cast<std::size_t>(std::min<std::uint64_t>(chunk, due));
        }
        synth->render(scratch, chunk);
        // Two floats per frame, added to what the mix already holds.
        for (std::size_t i = 0; i < chunk * 2; ++i)
            mix[done * 2 + i] += scratch[i];
        done += chunk;
        where.advance(chunk);
    }
    return done;
}

} // namespace platform::media
