// Makes segments from WAV files or from WAV bytes in memory.
#pragma once

#include "platform/audio/Segment.h"
#include "platform/com/Ref.h"
#include "platform/com/RefCounted.h"
#include "platform/com/Result.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace platform::audio {

class Loader final : public com::RefCounted {
public:
    // The path as the program's UTF-16 form of its byte string. E_FILE_NOT_FOUND when
    // the file cannot be read, E_FAIL when it holds no sound this layer plays.
    HResult loadSegmentFromFile(const std::u16string& path, com::Ref<Segment>& out);
    // E_POINTER without bytes, E_FAIL when they hold no sound.
    HResult loadSegmentFromMemory(const std::uint8_t* bytes, std::size_t size, com::Ref<Segment>& out);
};

// A new loader; fails only when there is no memory for it.
HResult createLoader(com::Ref<Loader>& out);

} // namespace platform::audio
