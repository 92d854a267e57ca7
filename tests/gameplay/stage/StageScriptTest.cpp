// The stage script: the grammar of its lines (fields at single spaces, keywords,
// comment blocks, numbers), what bad lines make, the length limit, and the runner's
// timing with sleeps, the boss's hold, music, fades and the game over.
#include "gameplay/enemies/EnemyTestSupport.h"

#include "gameplay/enemies/EnemyClasses.h"
#include "gameplay/game/Edition.h"
#include "gameplay/screens/GameOverScreen.h"
#include "gameplay/screens/MusicFadeTask.h"
#include "gameplay/screens/TitleScreen.h"
#include "gameplay/stage/EnemyFactory.h"
#include "gameplay/stage/FadeOutCommand.h"
#include "gameplay/stage/GameOverCommand.h"
#include "gameplay/stage/PlayMusicCommand.h"
#include "gameplay/stage/SleepCommand.h"
#include "gameplay/stage/SpawnEnemyCommand.h"
#include "gameplay/stage/StageScript.h"

#include <cstdio>
#include <string>
#include <vector>

using enemytest::countOf;
using enemytest::objectsOf;

namespace {

std::string typeNameOf(EnemyCreator creator)
{
    for (int i = 0; i < ENEMY_TYPE_COUNT; ++i) {
        if (ENEMY_CREATORS[i] == creator) {
            return ENEMY_TYPE_NAMES[i];
        }
    }
    return "?";
}

// A command written back as a line of the script.
std::string describe(const ScriptCommand& command)
{
    char text[64] = {};
    if (auto* spawn = dynamic_cast<const SpawnEnemyCommand*>(&command)) {
        std::snprintf(text, sizeof text, "teki %s %g", typeNameOf(spawn->creator).c_str(), spawn->x);
    } else if (auto* sleep = dynamic_cast<const SleepCommand*>(&command)) {
        std::snprintf(text, sizeof text, "sleep %d", sleep->ticks);
    } else if (auto* play = dynamic_cast<const PlayMusicCommand*>(&command)) {
        std::snprintf(text, sizeof text, "play %d", play->index);
    } else if (auto* fade = dynamic_cast<const FadeOutCommand*>(&command)) {
        std::snprintf(text, sizeof text, "fadeout %d", fade->ticks);
    } else if (dynamic_cast<const GameOverCommand*>(&command) != nullptr) {
        std::snprintf(text, sizeof text, "gameover");
    }
    return text;
}

std::vector<std::string> describeAll(const StageScript& script)
{
    std::vector<std::string> lines;
    for (const auto& command : script.commands) {
        lines.push_back(describe(*command));
    }
    return lines;
}

using Lines = std::vector<std::string>;

} // namespace

class StageScriptTest : public enemytest::EnemyField {
protected:
    // The script read from a file holding exactly these bytes.
    std::unique_ptr<StageScript> load(std::string_view bytes)
    {
        driver.folder().write("stage.txt", bytes);
        return std::make_unique<StageScript>(driver.folder().file("stage.txt"));
    }

    // The same, made the Game's own script, so that the boss holds it.
    StageScript& install(std::string_view bytes)
    {
        game().stageScript = load(bytes);
        return *game().stageScript;
    }
};

TEST_F(StageScriptTest, EachLineMakesItsCommandOrNone)
{
    struct Case {
        const char* text;
        Lines commands;
    };
    const Case cases[] = {
        {"teki obj1 -20\n", {"teki obj1 -20"}},
        {"teki big6 12.5 and more fields\n", {"teki big6 12.5"}},
        {"teki boss\n", {"teki boss 0"}},
        {"teki obj3 abc\n", {"teki obj3 0"}},
        {"teki obj3 7x\n", {"teki obj3 7"}},
        {"teki obj3  5\n", {"teki obj3 0"}}, // field 2 is empty
        {"teki  obj1 5\n", {}},               // field 1 is empty
        {" teki obj1 5\n", {}},               // field 0 is empty
        {"teki\tobj1 5\n", {}},               // a tab is an ordinary character
        {"teki obj7 5\n", {}},
        {"teki OBJ1 5\n", {}},
        {"Teki obj1 5\n", {}},
        {"teki\n", {}},
        {"sleep 30\n", {"sleep 30"}},
        {"sleep\n", {"sleep 0"}},
        {"sleep soon\n", {"sleep 0"}},
        {"sleep -1\n", {"sleep -1"}},
        {"sleep 2147483648\n", {"sleep 0"}},
        {"play 4 loud\n", {"play 4"}},
        {"play 9\n", {"play 9"}},
        {"fadeout 60\n", {"fadeout 60"}},
        {"fadeout\n", {"fadeout 0"}},
        {"gameover\n", {"gameover"}},
        {"gameover now please\n", {"gameover"}},
        {"// teki obj1 5\n", {}},
        {"sleeep 5\n", {}},
        {"\n", {}},
        {"", {}},
        {"teki obj2 3\r\nsleep 4\r\n", {"teki obj2 3", "sleep 4"}},
        {"sleep 5\ngameover", {"sleep 5", "gameover"}}, // no line feed at the end
    };
    for (const Case& c : cases) {
        EXPECT_EQ(describeAll(*load(c.text)), c.commands) << '"' << c.text << '"';
    }
}

TEST_F(StageScriptTest, EveryTypeNameHasItsCreator)
{
    std::string text;
    for (const char* name : ENEMY_TYPE_NAMES) {
        text += std::string("teki ") + name + " 1\n";
    }
    const auto script = load(text);
    ASSERT_EQ(script->commands.size(), 10u);
    const EnemyCreator expected[] = {createObj1, createObj2, createObj3, createBig1, createBig2,
                                     createBig3, createBig4, createBig5, createBig6, createBoss};
    for (std::size_t i = 0; i < 10; ++i) {
        EXPECT_EQ(dynamic_cast<SpawnEnemyCommand&>(*script->commands[i]).creator, expected[i]) << i;
    }
}

TEST_F(StageScriptTest, NulAndHighBytesGetTheGrammarsOwnReading)
{
    using namespace std::string_literals;
    struct Case {
        std::string text;
        Lines commands;
    };
    const Case cases[] = {
        // A NUL byte cuts its line there; the next line is read.
        {"teki obj1 12\0 99\nsleep 3\n"s, {"teki obj1 12", "sleep 3"}},
        {"te\0ki obj1 5\ngameover\n"s, {"gameover"}},
        {"\0\nplay 2\n"s, {"play 2"}},
        // A Shift-JIS lead byte takes the space after it as its second byte.
        {"teki obj1 \x81 5\n"s, {"teki obj1 0"}},
        {"teki\x81 obj1 5\n"s, {}},
        {"teki \x82\xA0 5\n"s, {}},
        {"teki obj1 5\xE9\n"s, {"teki obj1 5"}},
        {"sleep \xFF\xFE\n"s, {"sleep 0"}},
        {"\xB1\xB2\xB3\n"s, {}},
        {"gameover\xE0"s, {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(describeAll(*load(c.text)), c.commands);
    }
}

TEST_F(StageScriptTest, CommentBlocksRunFromSlashStarToStarSlashInFieldZero)
{
    struct Case {
        const char* text;
        Lines commands;
    };
    const Case cases[] = {
        {"/*\nteki obj1 5\n*/\nsleep 1\n", {"sleep 1"}},
        {"/* a note */\nteki obj1 5\n*/\nsleep 1\n", {"sleep 1"}}, // closed on its own line: still open
        {"/*\n*/ teki obj1 5\n", {}},                               // the closing line makes nothing
        {"/*\n/*\nsleep 2\n*/\nsleep 3\n", {"sleep 3"}},          // no nesting
        {"*/\nsleep 4\n", {"sleep 4"}},                            // a close outside a block
        {"/*teki obj1 5\nsleep 5\n", {"sleep 5"}},                 // "/*teki" is no opener
        {" /*\nsleep 6\n", {"sleep 6"}},
        {"/*\nsleep 7\n", {}},                                     // open to the end
        {"sleep 8\n/*\n  */\nsleep 9\n", {"sleep 8"}},            // "  */" is no closer
    };
    for (const Case& c : cases) {
        EXPECT_EQ(describeAll(*load(c.text)), c.commands) << c.text;
    }
}

TEST_F(StageScriptTest, ALineOf1024BytesEndsTheFileThere)
{
    const std::string head = "teki obj1 7 ";
    for (std::size_t length : {1023u, 1024u, 5000u}) {
        const std::string longLine = head + std::string(length - head.size(), 'x');
        const auto script = load("sleep 1\n" + longLine + "\nsleep 2\n");
        const Lines expected = length == 1023 ? Lines{"sleep 1", "teki obj1 7", "sleep 2"} : Lines{"sleep 1"};
        EXPECT_EQ(describeAll(*script), expected) << length;
    }
    // The 1023rd byte followed by the end of the file.
    EXPECT_EQ(describeAll(*load(head + std::string(1023 - head.size(), 'x'))), Lines{"teki obj1 7"});
}

TEST_F(StageScriptTest, AMissingFileGivesNoCommands)
{
    const StageScript script(driver.folder().file("no such script.txt"));
    EXPECT_TRUE(script.commands.empty());
}

TEST_F(StageScriptTest, AMissingStageFilePlaysWithoutEnemies)
{
    test::GameDriverOptions options;
    options.missingFiles = {edition::SCRIPT_FILE};
    // One game at a time: the fixture's goes first, or it is never deleted.
    driver.endGame();
    test::GameDriver bare(options);
    EXPECT_TRUE(bare.game().stageScript->commands.empty());
    bare.game().startGame(0);
    bare.tick(3000);
    EXPECT_EQ(test::GameDriver::countObjects(bare.game().enemyPool.get()), 0);
    EXPECT_NE(bare.game().getPlayer(), nullptr);
}

TEST_F(StageScriptTest, TheGameReadsItsEditionsScriptOnce)
{
    const StageScript& script = *game().stageScript;
    ASSERT_GT(script.commands.size(), 100u);
    EXPECT_EQ(describe(*script.commands.front()), "play 0");
    EXPECT_EQ(describe(*script.commands.back()), "gameover");
    int bosses = 0;
    for (const auto& command : script.commands) {
        bosses += describe(*command) == "teki boss 0" ? 1 : 0;
    }
    EXPECT_EQ(bosses, 1);
    const StageScript again(driver.mediaPath(edition::SCRIPT_FILE));
    EXPECT_EQ(describeAll(again), describeAll(script));
}

// All commands up to a positive sleep run in one step; the next runs exactly N
// steps later; a sleep of 0 does not wait.
TEST_F(StageScriptTest, SleepsTimeTheCommandsThatFollow)
{
    const auto script = load("teki obj1 -20\nsleep 30\nteki big1 10\nsleep 0\nteki obj2 0\n");
    script->step();
    auto small = objectsOf<Spreader>(enemies());
    ASSERT_EQ(small.size(), 1u);
    EXPECT_EQ(small[0]->x, -20.0f);
    EXPECT_EQ(script->wait, 30);
    for (int i = 1; i < 30; ++i) {
        script->step();
        ASSERT_EQ(countOf<LargeSpreader>(enemies()), 0) << i;
    }
    script->step();
    const auto large = objectsOf<LargeSpreader>(enemies());
    ASSERT_EQ(large.size(), 1u);
    EXPECT_EQ(large[0]->x, 10.0f);
    EXPECT_EQ(countOf<Weaver>(enemies()), 1) << "after a sleep of 0 in the same step";
    EXPECT_EQ(script->pc, 5);
    script->step();
    EXPECT_EQ(test::GameDriver::countObjects(enemies()), 3) << "nothing more after the last command";
    script->reset();
    EXPECT_EQ(script->pc, 0);
    EXPECT_EQ(script->wait, 0);
    script->step();
    EXPECT_EQ(countOf<Spreader>(enemies()), 2) << "replayed from its first command";
}

TEST_F(StageScriptTest, ANegativeSleepHoldsUntilAResume)
{
    const auto script = load("sleep -5\nteki obj1 0\n");
    for (int i = 0; i < 100; ++i) {
        script->step();
    }
    EXPECT_EQ(test::GameDriver::countObjects(enemies()), 0);
    script->resume();
    script->step();
    EXPECT_EQ(test::GameDriver::countObjects(enemies()), 1);
}

// The boss holds the script until its end; a sleep right after it counts from the
// resume.
TEST_F(StageScriptTest, TheBossHoldsEveryLaterCommand)
{
    StageScript& script = install("teki boss 0\nsleep 120\nteki obj1 5\n");
    script.step();
    EXPECT_EQ(script.wait, -1);
    EXPECT_EQ(script.pc, 1);
    EXPECT_EQ(countOf<BossIntro>(enemies()), 1);
    for (int i = 0; i < 500; ++i) {
        script.step();
    }
    EXPECT_EQ(script.pc, 1);
    script.resume();
    script.step();
    EXPECT_EQ(script.wait, 120);
    for (int i = 1; i < 120; ++i) {
        script.step();
    }
    EXPECT_EQ(countOf<Spreader>(enemies()), 0);
    script.step();
    EXPECT_EQ(countOf<Spreader>(enemies()), 1);
}

TEST_F(StageScriptTest, PlayStartsOneOfTheEightTunes)
{
    const auto script = load("play 9\nplay -1\nsleep 1\nplay 4\n");
    script->step();
    EXPECT_EQ(game().musicPlayer->getGraph(), nullptr) << "no tune: the music is unchanged";
    script->step();
    platform::media::FilterGraph* graph = game().musicPlayer->getGraph();
    ASSERT_NE(graph, nullptr);
    platform::com::Ref<platform::media::Filter> source;
    EXPECT_TRUE(platform::succeeded(graph->findFilterByName(game().musicPath(4), source)));
    EXPECT_STREQ(MUSIC_NAMES[4], "zu_bossbattle1");
}

TEST_F(StageScriptTest, FadeOutSilencesOnlyOverTwoTicksOrMore)
{
    struct Case {
        int ticks;
        float volumeAfter;
    };
    const Case cases[] = {{0, 1.0f}, {1, 1.0f}, {2, 0.0f}, {60, 0.0f}};
    for (const Case& c : cases) {
        const auto script = load("play 0\nfadeout " + std::to_string(c.ticks) + "\n");
        script->step();
        // Below the fade's start, so that its first update shows.
        game().setMusicVolume(0.5f);
        const auto fades = objectsOf<MusicFadeTask>(game().screenPool.get());
        ASSERT_EQ(fades.size(), 1u) << c.ticks;
        EXPECT_EQ(fades[0]->ticksLeft, c.ticks);
        EXPECT_EQ(fades[0]->volume, 1.0f);
        const int updates = std::max(c.ticks, 1);
        for (int i = 1; i < updates; ++i) {
            game().updateList(game().screenPool.get());
        }
        EXPECT_GT(game().musicPlayer->getVolume(), 0.0f) << "not silent before the last update";
        for (int i = 0; i < 5; ++i) {
            game().updateList(game().screenPool.get());
        }
        EXPECT_EQ(countOf<MusicFadeTask>(game().screenPool.get()), 0);
        EXPECT_EQ(game().musicPlayer->getVolume(), c.volumeAfter) << c.ticks;
    }
}

TEST_F(StageScriptTest, GameOverPutsUpTheMessageThatEndsThePlay)
{
    const auto script = load("gameover\n");
    script->step();
    EXPECT_EQ(countOf<GameOverScreen>(game().screenPool.get()), 1);
    driver.tick(151);
    EXPECT_EQ(countOf<TitleScreen>(game().screenPool.get()), 1);
}

TEST_F(StageScriptTest, FullPoolsMakeNothingAndTheRunnerGoesOn)
{
    const auto script = load("teki big6 0\nfadeout 30\ngameover\nteki obj1 0\nsleep 3\n");
    {
        enemytest::PoolFiller fullEnemies(enemies(), 0);
        enemytest::PoolFiller fullScreens(game().screenPool.get(), 0);
        script->step();
    }
    EXPECT_EQ(script->pc, 5);
    EXPECT_EQ(script->wait, 3);
    EXPECT_EQ(test::GameDriver::countObjects(enemies()), 0);
    EXPECT_EQ(test::GameDriver::countObjects(game().screenPool.get()), 0);
}

// Enemies the runner sends in get their first update in the next tick, since the
// runner steps after the play pools; every game start replays the script.
TEST_F(StageScriptTest, EveryGameStartReplaysTheScriptFromItsStart)
{
    install("sleep 10\nteki obj1 25\n");
    for (int start = 0; start < 2; ++start) {
        game().startGame(0);
        int ticks = 0;
        while (test::GameDriver::countObjects(enemies()) == 0 && ticks < 500) {
            driver.tick();
            ++ticks;
        }
        // 51 ticks of get-ready (its last starts the runner), then the sleep of 10.
        EXPECT_EQ(ticks, 61) << start;
        const auto spreaders = objectsOf<Spreader>(enemies());
        ASSERT_EQ(spreaders.size(), 1u);
        EXPECT_EQ(spreaders[0]->tick, 0) << "not yet updated";
        driver.tick();
        EXPECT_EQ(spreaders[0]->tick, 1);
        game().requestReturnToTitle();
        driver.tick();
    }
}
