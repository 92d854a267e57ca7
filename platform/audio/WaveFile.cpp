// The RIFF WAVE reader: walks the chunks with every size checked against the bytes.
#include "platform/audio/WaveFile.h"

#include "platform/audio/SoundLimits.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace platform::audio {

namespace {

constexpr std::uint16_t FORMAT_PCM = 1;
constexpr std::uint16_t FORMAT_FLOAT = 3;
constexpr std::uint16_t FORMAT_EXTENSIBLE = 0xFFFE;

// Builds the value byte by byte, low byte first, so neither the host's byte order nor the
// pointer's alignment matters.
std::uint16_t read16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }

std::uint32_t read32(const std::uint8_t* p)
{
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

struct Format {
    std::uint16_t tag = 0;
    std::uint16_t channels = 0;
    std::uint32_t rate = 0;
    std::uint16_t blockAlign = 0;
    std::uint16_t bits = 0;
};

// Returns a format only when decodeSample can handle it, so the later code needs no checks of its
// own. Bytes 8 to 11, the average byte rate, are skipped because nothing here depends on them.
std::optional<Format> readFormat(std::span<const std::uint8_t> chunk)
{
    if (chunk.size() < 16)
        return std::nullopt;
    Format format;
    format.tag = read16(&chunk[0]);
    format.channels = read16(&chunk[2]);
    format.rate = read32(&chunk[4]);
    format.blockAlign = read16(&chunk[12]);
    format.bits = read16(&chunk[14]);
    // The extensible form names the real format in the first two bytes of its sub-format.
    if (format.tag == FORMAT_EXTENSIBLE) {
        // The sub-format starts at byte 24, and its first two bytes need a chunk of at least 26.
        if (chunk.size() < 26)
            return std::nullopt;
        format.tag = read16(&chunk[24]);
    }
    const bool pcm = format.tag == FORMAT_PCM &&
                     (format.bits == 8 || format.bits == 16 || format.bits == 24 || format.bits == 32);
    const bool real = format.tag == FORMAT_FLOAT && format.bits == 32;
    if (!(pcm || real) || format.channels < 1 || format.channels > 2 ||
        format.rate < static_cast<std::uint32_t>(MIN_SAMPLE_RATE) ||
        format.rate > static_cast<std::uint32_t>(MAX_SAMPLE_RATE))
        return std::nullopt;
    // Frames must be packed without gaps: 16-bit stereo has to give 2 * 2 = 4. parseWave divides
    // by this value and steps through samples by their width alone, so a zero or a mismatch would
    // break both.
    if (format.blockAlign != format.channels * (format.bits / 8))
        return std::nullopt;
    return format;
}

float decodeSample(const std::uint8_t* p, const Format& format)
{
    switch (format.bits) {
    case 8:
        // 8-bit samples are unsigned with silence at 128: 0 gives -1, 128 gives 0 and 255 gives
        // about 0.992.
        return (static_cast<int>(p[0]) - 128) / 128.0f;
    case 16:
        return static_cast<std::int16_t>(read16(p)) / 32768.0f;
    case 24: {
        // The three bytes go into the top of the word so that the sample's sign bit lands in bit
        // 31. The bytes 00 00 80 become 0x80000000, which is -1.
        const std::uint32_t bits = static_cast<std::uint32_t>(p[0]) << 8 | static_cast<std::uint32_t>(p[1]) << 16 |
                                   static_cast<std::uint32_t>(p[2]) << 24;
        return static_cast<float>(static_cast<std::int32_t>(bits) / 2147483648.0);
    }
    default:
        break;
    }
    // Only 32-bit samples get this far, as readFormat lets no other width through; the tag then
    // tells float from integer.
    const std::uint32_t bits = read32(p);
    if (format.tag == FORMAT_FLOAT) {
        float value = 0;
        std::memcpy(&value, &bits, sizeof value);
        // Float files may hold any value; what plays is the full scale.
        return std::isfinite(value) ? std::clamp(value, -1.0f, 1.0f) : 0.0f;
    }
    return static_cast<float>(static_cast<std::int32_t>(bits) / 2147483648.0);
}

} // namespace

// Accepts more than parseWave does: RF64 and BW64 pass here but not there, which lets the loader
// offer such files to the decoder.
bool isWaveContainer(std::span<const std::uint8_t> bytes)
{
    if (bytes.size() < 12 || std::memcmp(bytes.data() + 8, "WAVE", 4) != 0)
        return false;
    return std::memcmp(bytes.data(), "RIFF", 4) == 0 || std::memcmp(bytes.data(), "RF64", 4) == 0 ||
           std::memcmp(bytes.data(), "BW64", 4) == 0;
}

std::optional<PcmSound> parseWave(std::span<const std::uint8_t> bytes)
{
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 || std::memcmp(bytes.data() + 8, "WAVE", 4) != 0)
        return std::nullopt;
    std::optional<Format> format;
    std::size_t at = 12;
    // The padding byte of an odd last chunk may lie past the end: `at` can pass the size.
    while (at < bytes.size() && bytes.size() - at >= 8) {
        const std::uint8_t* header = bytes.data() + at;
        const std::size_t declared = read32(header + 4);
        const std::size_t available = bytes.size() - at - 8;
        // The body is cut to the bytes present: a chunk declaring 1000 bytes with 600 left gets
        // 600. Only a data chunk may go on with such a short body; the others are refused below.
        const std::span<const std::uint8_t> body = bytes.subspan(at + 8, declared < available ? declared : available);
        if (std::memcmp(header, "fmt ", 4) == 0) {
            if (declared > available)
                return std::nullopt;
            format = readFormat(body);
            if (!format)
                return std::nullopt;
        } else if (std::memcmp(header, "data", 4) == 0) {
            // The samples cannot be split into frames before the format is known, so a data chunk
            // ahead of it ends the read.
            if (!format)
                return std::nullopt;
            // The division drops a partial last frame: 10 bytes at 4 per frame give 2 frames.
            const std::size_t frames = body.size() / format->blockAlign;
            if (frames == 0)
                return std::nullopt;
            PcmSound sound;
            sound.sampleRate = static_cast<int>(format->rate);
            sound.channels = format->channels;
            sound.samples.resize(frames * format->channels);
            const std::size_t width = format->bits / 8;
            for (std::size_t i = 0; i < sound.samples.size(); ++i)
                sound.samples[i] = decodeSample(body.data() + i * width, *format);
            // The first data chunk ends the walk, and anything after it is not looked at.
            return sound;
        }
        // Nothing can follow a chunk that runs past the end. Refusing it also keeps the next
        // position at most one byte beyond the size.
        if (declared > available)
            return std::nullopt;
        // Chunks are padded to an even length.
        at += 8 + declared + (declared & 1);
    }
    return std::nullopt;
}

} // namespace platform::audio
