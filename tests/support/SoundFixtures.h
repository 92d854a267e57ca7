// Small sound files built at test time: WAV bytes of any sample format, and the
// rendered-mix measurements the sound tests compare.
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace test {

inline void put16(std::string& out, unsigned value)
{
    out.push_back(static_cast<char>(value & 0xFF));
    out.push_back(static_cast<char>((value >> 8) & 0xFF));
}

inline void put32(std::string& out, std::uint32_t value)
{
    put16(out, value & 0xFFFF);
    put16(out, value >> 16);
}

// A WAVE file of the given format whose data chunk holds `data` as it stands.
inline std::string waveFile(unsigned formatTag, unsigned channels, std::uint32_t rate, unsigned bits,
                            const std::string& data)
{
    std::string fmt;
    put16(fmt, formatTag);
    put16(fmt, channels);
    put32(fmt, rate);
    put32(fmt, rate * channels * bits / 8);
    put16(fmt, channels * bits / 8);
    put16(fmt, bits);
    std::string body = "WAVEfmt ";
    put32(body, static_cast<std::uint32_t>(fmt.size()));
    body += fmt;
    body += "data";
    put32(body, static_cast<std::uint32_t>(data.size()));
    body += data;
    std::string file = "RIFF";
    put32(file, static_cast<std::uint32_t>(body.size()));
    return file + body;
}

// 16-bit PCM samples as data-chunk bytes.
inline std::string pcm16(const std::vector<int>& samples)
{
    std::string data;
    for (int sample : samples)
        put16(data, static_cast<unsigned>(sample) & 0xFFFF);
    return data;
}

// A mono 16-bit square wave of `frames` frames at `rate`, amplitude `level` (of 32767).
inline std::string squareWave(std::uint32_t rate, std::size_t frames, int level)
{
    std::vector<int> samples(frames);
    for (std::size_t i = 0; i < frames; ++i)
        samples[i] = (i / 50) % 2 == 0 ? level : -level;
    return waveFile(1, 1, rate, 16, pcm16(samples));
}

// The largest magnitude in a span of interleaved stereo frames.
inline float peak(const std::vector<float>& mix, std::size_t firstFrame, std::size_t frameCount)
{
    float highest = 0.0f;
    for (std::size_t i = firstFrame * 2; i < (firstFrame + frameCount) * 2 && i < mix.size(); ++i)
        highest = std::fmax(highest, std::fabs(mix[i]));
    return highest;
}

} // namespace test
