// What flows over a pin connection: the major and sub type, and the format block of
// video (size, bit count, row stride) or audio (rate, channels).
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace platform::media {

// Media times in 100 ns units.
using ReferenceTime = std::int64_t;
inline constexpr ReferenceTime UNITS_PER_SECOND = 10'000'000;

enum class MajorType { Unknown, Video, Audio, Stream };

enum class SubType {
    Unknown,
    // Uncompressed video.
    RGB24,
    RGB32,
    RGB565,
    RGB555,
    YUY2,
    YV12,
    I420,
    NV12,
    // Uncompressed audio: integer PCM of `bitsPerSample`, or 32-bit float.
    PcmInteger,
    PcmFloat,
    // Float stereo that the mixer pulls from the source's stream (Pin::pullStream);
    // no samples flow over the connection.
    PcmPulled,
    // Coded data of some codec (see MediaType::codec), a container's stream or bytes.
    Compressed,
    Midi,
};

// Which format block the type carries.
enum class FormatType { None, VideoInfo, VideoInfo2, WaveFormat };

struct VideoFormat {
    int width = 0;
    // Positive: rows stored bottom-up, as uncompressed RGB comes; negative: top-down.
    int height = 0;
    int bitCount = 0;
    // Bytes from one row to the next in a sample.
    int stride = 0;
    ReferenceTime averageTimePerFrame = 0;
};

struct AudioFormat {
    int sampleRate = 0;
    int channels = 0;
    int bitsPerSample = 0;
};

struct MediaType {
    MajorType major = MajorType::Unknown;
    SubType sub = SubType::Unknown;
    FormatType formatType = FormatType::None;
    VideoFormat video;
    AudioFormat audio;
    // For coded types: the codec's name as the backend knows it ("wmv3", "mp3" ...).
    std::string codec;
    // Backend data that a source hands to its own decoder (codec parameters); opaque
    // to everything else.
    std::shared_ptr<const void> codecParameters;
};

// The 4-byte aligned length of one row of `width` pixels of `bitCount` bits.
constexpr int alignedStride(int width, int bitCount) { return ((width * bitCount / 8) + 3) & ~3; }

} // namespace platform::media
