// One sound file loaded as a segment, from a WAV file or from a resource pack.
#pragma once

#include "platform/audio/Segment.h"
#include "platform/com/Ref.h"

#include <cstdint>
#include <memory>
#include <string>

class ArchiveReader;

class SoundEffect {
public:
    // `path`: the WAV file's full path (Shift-JIS bytes); with a pack, the entry of
    // that name is read instead. A failed load leaves the effect without a segment
    // and reports nothing.
    explicit SoundEffect(const std::string& path, ArchiveReader* pack = nullptr);
    ~SoundEffect();
    SoundEffect(const SoundEffect&) = delete;
    SoundEffect& operator=(const SoundEffect&) = delete;

    // Plays `count` times, once for 0, without end for a negative count.
    void setPlayCount(std::int32_t count);

    platform::audio::Segment* getSegment() const { return segment.get(); }
    const std::uint8_t* getMemoryCopy() const { return memoryCopy.get(); }

private:
    platform::com::Ref<platform::audio::Segment> segment;
    // The pack entry's bytes, kept for as long as the segment lives.
    std::unique_ptr<std::uint8_t[]> memoryCopy;
};
