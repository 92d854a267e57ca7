// The game's sound effects load as segments and its tunes open as music graphs of the
// length they are written to, on the fake backend's sound device and synthesizer.
#include "framework/sound/AudioLoader.h"
#include "framework/sound/SoundEffect.h"
#include "platform/media/FilterGraph.h"
#include "platform/text/Text.h"
#include "support/FakeBackendTest.h"

#include <memory>
#include <string>

namespace {

using namespace platform;

const std::string MEDIA = std::string(VALMORET_SOURCE_DIR) + "/data/Media/";

class GameSoundFiles : public FakeBackendTest {
protected:
    void TearDown() override
    {
        delete audioLoader; // the last effect takes it down; this only tidies a failed test
        audioLoader = nullptr;
        FakeBackendTest::TearDown();
    }
};

TEST_F(GameSoundFiles, EveryEffectLoadsAsASegment)
{
    for (const char* name : {"shot", "laser", "bom1", "crash", "boss_out", "cap", "bomb", "kasuri", "voice_option"}) {
        SCOPED_TRACE(name);
        SoundEffect effect(MEDIA + "Sound/" + name + ".wav");
        EXPECT_NE(effect.getSegment(), nullptr);
    }
}

struct Tune {
    const char* name;
    double seconds; // bars x 4 beats at the tune's tempo
};

TEST_F(GameSoundFiles, EveryTuneOpensAsAMusicGraphOfItsLength)
{
    const Tune tunes[] = {
        {"zu_disky", 56 * 4 * 60.0 / 150},
        {"zu_bossbattle1", 44 * 4 * 60.0 / 170},
        {"zu_megami(or)", 50 * 4 * 60.0 / 84},
    };
    for (const Tune& tune : tunes) {
        SCOPED_TRACE(tune.name);
        com::Ref<media::FilterGraph> graph;
        ASSERT_EQ(media::createFilterGraph(graph), S_OK);
        ASSERT_EQ(graph->renderFile(*text::toUtf16(MEDIA + "Music/" + tune.name + ".mid")), S_OK);
        double seconds = 0.0;
        ASSERT_EQ(graph->getDurationSeconds(seconds), S_OK);
        EXPECT_NEAR(seconds, tune.seconds, 0.01);
    }
}

} // namespace
