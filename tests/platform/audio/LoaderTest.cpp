// Segments from WAV bytes: integer PCM and 32-bit float in mono or stereo are read
// by the WAV reader itself; any other WAV file goes to the installed decoder; bytes
// that are no WAV file never do.
#include "platform/audio/Loader.h"
#include "platform/fake/FakeCodecs.h"
#include "support/FakeBackendTest.h"
#include "support/SoundFixtures.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace platform;
using namespace platform::audio;

class LoaderTest : public FakeBackendTest {
protected:
    // Each call starts with a new Loader. Its creation is checked with EXPECT because gtest's
    // ASSERT macros return without a value and so cannot be used in a function that returns
    // HResult.
    HResult load(const std::string& bytes, com::Ref<Segment>& segment)
    {
        com::Ref<Loader> loader;
        EXPECT_EQ(createLoader(loader), S_OK);
        return loader->loadSegmentFromMemory(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(),
                                             segment);
    }
};

// Two stereo frames at 11025 Hz. The PCM case uses 8000 Hz and other samples, so the loaded sound
// shows which reader made it.
PcmSound decodedSound()
{
    PcmSound sound;
    sound.sampleRate = 11025;
    sound.channels = 2;
    sound.samples = {0.25f, -0.25f, 0.5f, -0.5f};
    return sound;
}

// Only the four leading bytes change; the size fields and sample data stay as waveFile wrote them.
std::string asRf64(std::string riff)
{
    riff.replace(0, 4, "RF64");
    return riff;
}

TEST_F(LoaderTest, EachWaveFileGoesToTheReaderThatPlaysIt)
{
    const std::string adpcm = test::waveFile(2, 1, 11025, 4, "abcd");
    const std::string sixChannels = test::waveFile(1, 6, 11025, 16, test::pcm16({1, 2, 3, 4, 5, 6}));
    const std::string rf64 = asRf64(test::waveFile(1, 2, 11025, 16, test::pcm16({1, 2})));
    const std::string ogg = "OggS" + std::string(40, '\0');
    // The Ogg bytes are registered too, so a count of 0 for them shows that the decoder was not
    // asked, rather than that it did not know them. unknownAdpcm is left out: the decoder is asked
    // once and the load ends in E_FAIL.
    for (const std::string* bytes : {&adpcm, &sixChannels, &rf64, &ogg})
        fake::fakeSoundDecoder().addSound(*bytes, decodedSound());
    struct Case {
        const char* name;
        const std::string& bytes;
        bool decoded; // by the decoder
        bool loaded;
    };
    const std::string pcm = test::waveFile(1, 2, 8000, 16, test::pcm16({16384, -16384}));
    const std::string unknownAdpcm = test::waveFile(2, 1, 11025, 4, "wxyz");
    const Case cases[] = {
        {"PCM", pcm, false, true},         {"ADPCM", adpcm, true, true},
        {"six channels", sixChannels, true, true}, {"RF64", rf64, true, true},
        {"unreadable ADPCM", unknownAdpcm, true, false}, {"no WAV file", ogg, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one decoder, so its count restarts before each load.
        fake::fakeSoundDecoder().decodeCount = 0;
        com::Ref<Segment> segment;
        EXPECT_EQ(load(c.bytes, segment), c.loaded ? S_OK : E_FAIL);
        EXPECT_EQ(fake::fakeSoundDecoder().decodeCount, c.decoded ? 1 : 0);
        // An ASSERT, since the code below dereferences the segment.
        ASSERT_EQ(segment != nullptr, c.loaded);
        if (!c.loaded)
            continue;
        const PcmSound& sound = segment->sound();
        if (c.decoded) {
            EXPECT_EQ(sound.sampleRate, 11025);
            EXPECT_EQ(sound.samples, decodedSound().samples);
        } else {
            EXPECT_EQ(sound.sampleRate, 8000);
            // 16-bit samples are scaled by 1/32768, so 16384 becomes 0.5 and -16384 becomes -0.5.
            EXPECT_EQ(sound.samples, (std::vector<float>{0.5f, -0.5f}));
        }
    }
}

} // namespace
