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

namespace test {

// A variable-length quantity as Standard MIDI Files write it.
inline std::string varLength(std::uint32_t value)
{
    std::string out(1, static_cast<char>(value & 0x7F));
    while ((value >>= 7) != 0)
        out.insert(out.begin(), static_cast<char>(0x80 | (value & 0x7F)));
    return out;
}

inline std::string bytes(std::initializer_list<int> values)
{
    std::string out;
    for (int value : values)
        out.push_back(static_cast<char>(value));
    return out;
}

inline std::string be32(std::uint32_t value)
{
    return bytes({int(value >> 24), int((value >> 16) & 0xFF), int((value >> 8) & 0xFF), int(value & 0xFF)});
}

inline std::string midiTrack(const std::string& events)
{
    return "MTrk" + be32(static_cast<std::uint32_t>(events.size())) + events;
}

inline std::string midiFile(int format, int division, const std::vector<std::string>& tracks)
{
    std::string file = "MThd" + be32(6) +
                       bytes({format >> 8, format & 0xFF, int(tracks.size()) >> 8, int(tracks.size()) & 0xFF,
                              (division >> 8) & 0xFF, division & 0xFF});
    for (const std::string& track : tracks)
        file += midiTrack(track);
    return file;
}

inline std::string tempoEvent(std::uint32_t delta, std::uint32_t microsPerQuarter)
{
    return varLength(delta) + bytes({0xFF, 0x51, 0x03, int(microsPerQuarter >> 16), int((microsPerQuarter >> 8) & 0xFF),
                                     int(microsPerQuarter & 0xFF)});
}

inline std::string endOfTrack(std::uint32_t delta) { return varLength(delta) + bytes({0xFF, 0x2F, 0x00}); }

// The tune the music tests play, 480 ticks per quarter note, format 1:
// track 0: 120 bpm, then from tick 960 (1.0 s) 240 bpm; ends at tick 1920 (1.5 s).
// track 1: a program change and a sysex at 0; note 60 on at 0 s, off at 1.0 s (a note
// on of velocity 0 under running status); on again at 1.25 s, off at 1.5 s.
inline std::string tempoChangeTune()
{
    const std::string conductor = tempoEvent(0, 500000) + tempoEvent(960, 250000) + endOfTrack(960);
    const std::string notes = varLength(0) + bytes({0xC0, 0x05}) + varLength(0) + bytes({0xF0, 0x03, 0x7E, 0x09, 0xF7}) +
                              varLength(0) + bytes({0x90, 60, 127}) + varLength(960) + bytes({60, 0}) +
                              varLength(480) + bytes({0x90, 60, 127}) + varLength(480) + bytes({0x80, 60, 64}) +
                              endOfTrack(0);
    return midiFile(1, 480, {conductor, notes});
}

} // namespace test
