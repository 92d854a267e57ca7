// Reading WAVE bytes of every sample format, and refusing damaged ones.
#include "platform/audio/SoundLimits.h"
#include "platform/audio/WaveFile.h"
#include "support/SoundFixtures.h"

#include <gtest/gtest.h>

#include <cstring>
#include <iterator>
#include <limits>
#include <string>

namespace {

using platform::audio::parseWave;

// Builds small WAVE files in memory with test::waveFile, damages some of them, and checks what
// parseWave makes of the bytes. The helper's arguments are format tag, channels, rate, bits per
// sample and raw sample data. An accepted file gives a sound with interleaved float samples, a
// refused one an empty result, so tests assert the result before they look inside it. The tests
// share no state.
std::span<const std::uint8_t> bytesOf(const std::string& text)
{
    // The span points into text and copies nothing, so text must live until the parser has
    // returned. A temporary built inside the same call expression lasts just long enough.
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

struct FormatCase {
    const char* label;
    unsigned tag;
    unsigned bits;
    std::string data;
    float first;
    float second;
};

TEST(WaveFile, EverySampleFormatReadsToTheSameScale)
{
    std::string float32;
    const float halves[] = {0.5f, -0.25f};
    for (float value : halves) {
        std::uint32_t bits = 0;
        // Copies the bit pattern of the float, where a plain conversion would turn 0.5 into 0.
        std::memcpy(&bits, &value, 4);
        test::put32(float32, bits);
    }
    // Each row stores the same two levels. 8-bit samples are unsigned around 128: 0xC0 is 192, and
    // (192 - 128) / 128 = 0.5. The wider integers are signed and little-endian: 16384 / 32768 =
    // 0.5, and the 24-bit bytes 00 00 E0 are -0x200000, divided by 0x800000 = -0.25. The char
    // casts are needed because 0xC0 in braces would be a narrowing error where char is signed.
    const FormatCase cases[] = {
        {"8-bit", 1, 8, std::string{char(0xC0), char(0x60)}, 0.5f, -0.25f},
        {"16-bit", 1, 16, test::pcm16({16384, -8192}), 0.5f, -0.25f},
        {"24-bit", 1, 24, std::string{0, 0, 0x40, 0, 0, char(0xE0)}, 0.5f, -0.25f},
        {"32-bit", 1, 32, std::string{0, 0, 0, 0x40, 0, 0, 0, char(0xE0)}, 0.5f, -0.25f},
        {"float", 3, 32, float32, 0.5f, -0.25f},
    };
    for (const FormatCase& c : cases) {
        const std::string file = test::waveFile(c.tag, 1, 22050, c.bits, c.data);
        auto sound = parseWave(bytesOf(file));
        ASSERT_TRUE(sound) << c.label;
        EXPECT_EQ(sound->sampleRate, 22050) << c.label;
        EXPECT_EQ(sound->channels, 1) << c.label;
        // Must stop the test on a mismatch, as the lines below index two samples.
        ASSERT_EQ(sound->frames(), 2u) << c.label;
        EXPECT_FLOAT_EQ(sound->samples[0], c.first) << c.label;
        EXPECT_FLOAT_EQ(sound->samples[1], c.second) << c.label;
    }
}

// Float samples beyond full scale (a damaged or hot file) play at full scale, and values
// that are no numbers play silence, so the -1..1 promise holds for every format.
TEST(WaveFile, FloatSamplesOutsideTheFullScaleAreClipped)
{
    const float values[] = {2.5f, -1e30f, 1.0f, std::numeric_limits<float>::infinity(),
                            std::numeric_limits<float>::quiet_NaN(), -0.75f};
    // Infinity is expected as silence like NaN, not as full scale; only finite values such as 2.5
    // and -1e30 clip to the nearer end.
    const float expected[] = {1.0f, -1.0f, 1.0f, 0.0f, 0.0f, -0.75f};
    std::string data;
    for (float value : values) {
        std::uint32_t bits = 0;
        std::memcpy(&bits, &value, 4);
        test::put32(data, bits);
    }
    // The file is a temporary that is gone after this line, so the sound must hold samples of its
    // own.
    auto sound = parseWave(bytesOf(test::waveFile(3, 1, 8000, 32, data)));
    ASSERT_TRUE(sound);
    ASSERT_EQ(sound->samples.size(), std::size(expected));
    for (std::size_t i = 0; i < std::size(expected); ++i)
        EXPECT_EQ(sound->samples[i], expected[i]) << i;
}

// A sound at 1 Hz would be resampled into 44,100 times its length (a 3 KB file into
// 600 MB); rates outside the sound limits are no sound file's.
TEST(WaveFile, RatesOutsideTheSoundLimitsAreRefused)
{
    using platform::audio::MAX_SAMPLE_RATE;
    using platform::audio::MIN_SAMPLE_RATE;
    const std::string data = test::pcm16({1, 2, 3, 4});
    // One step outside either limit is refused, while the loop below shows that the limits
    // themselves are allowed.
    for (int rate : {1, MIN_SAMPLE_RATE - 1, MAX_SAMPLE_RATE + 1})
        EXPECT_FALSE(parseWave(bytesOf(test::waveFile(1, 1, static_cast<std::uint32_t>(rate), 16, data)))) << rate;
    for (int rate : {MIN_SAMPLE_RATE, MAX_SAMPLE_RATE})
        EXPECT_TRUE(parseWave(bytesOf(test::waveFile(1, 1, static_cast<std::uint32_t>(rate), 16, data)))) << rate;
}

TEST(WaveFile, StereoKeepsItsChannelsInterleaved)
{
    // Two frames of two channels: (32767, -32768) and (0, 16384). Index 1 is the second channel of
    // frame 0, -32768 / 32768 = -1, and index 3 that of frame 1, 0.5.
    const std::string file = test::waveFile(1, 2, 8000, 16, test::pcm16({32767, -32768, 0, 16384}));
    auto sound = parseWave(bytesOf(file));
    ASSERT_TRUE(sound);
    EXPECT_EQ(sound->channels, 2);
    EXPECT_EQ(sound->frames(), 2u);
    EXPECT_FLOAT_EQ(sound->samples[1], -1.0f);
    EXPECT_FLOAT_EQ(sound->samples[3], 0.5f);
}

TEST(WaveFile, ChunksBeforeTheDataAreSkippedWithTheirPadding)
{
    std::string file = test::waveFile(1, 1, 8000, 16, test::pcm16({1000, 2000, 3000}));
    // Insert an odd-sized "LIST" chunk (padded to even) between "fmt " and "data".
    const std::size_t dataAt = file.find("data");
    std::string list = "LIST";
    // The size counts the 3 content bytes without the padding, so the chunk takes 4 + 4 + 3 + 1 =
    // 12 bytes. A parser that stepped by 11 would look for "data" one byte early.
    test::put32(list, 3);
    list += "abc";
    list.push_back('\0');
    file.insert(dataAt, list);
    auto sound = parseWave(bytesOf(file));
    ASSERT_TRUE(sound);
    EXPECT_EQ(sound->frames(), 3u);
}

TEST(WaveFile, ATruncatedDataChunkKeepsItsWholeFrames)
{
    std::string file = test::waveFile(1, 2, 8000, 16, test::pcm16({1, 2, 3, 4, 5, 6}));
    // Three frames of 4 bytes make 12 bytes of data; 9 remain, which is two whole frames and one
    // stray byte.
    file.resize(file.size() - 3);
    auto sound = parseWave(bytesOf(file));
    ASSERT_TRUE(sound);
    EXPECT_EQ(sound->frames(), 2u);
}

TEST(WaveFile, DamagedOrUnsupportedFilesGiveNothing)
{
    const std::string good = test::waveFile(1, 1, 8000, 16, test::pcm16({1, 2}));
    std::string wrongMagic = good;
    wrongMagic[0] = 'X';
    std::string hugeFmt = good;
    // Bytes 16 to 19 are the little-endian size of the "fmt " chunk, here 0x7FFFFFFF, far beyond
    // the end of the file.
    hugeFmt[16] = char(0xFF);
    hugeFmt[17] = char(0xFF);
    hugeFmt[18] = char(0xFF);
    hugeFmt[19] = char(0x7F);
    std::string noData = good.substr(0, good.find("data"));
    // An odd chunk whose padding byte is missing at the very end.
    std::string oddLast = std::string("RIFF") + std::string(4, '\x20') + "WAVELIST" + std::string("\x03\0\0\0", 4) + "abc";
    std::string zeroRate = good;
    // Bytes 24 to 27 hold the sample rate.
    zeroRate[24] = zeroRate[25] = zeroRate[26] = zeroRate[27] = 0;
    const std::string cases[] = {
        "",
        "RIFF",
        good.substr(0, 20),
        wrongMagic,
        hugeFmt,
        noData,
        oddLast,
        zeroRate,
        test::waveFile(2, 1, 8000, 4, "abcd"),                 // ADPCM
        test::waveFile(1, 3, 8000, 16, test::pcm16({1, 2, 3})), // three channels
        test::waveFile(1, 1, 8000, 12, "abc"),                 // 12-bit
        test::waveFile(3, 1, 8000, 64, std::string(8, '\0')),  // double
        test::waveFile(1, 1, 8000, 16, ""),                    // no frame
        test::waveFile(1, 2, 8000, 16, "ab"),                  // half a frame
    };
    // The length labels a failure because the contents are mostly unprintable.
    for (const std::string& bytes : cases)
        EXPECT_FALSE(parseWave(bytesOf(bytes))) << bytes.size();
}

} // namespace
