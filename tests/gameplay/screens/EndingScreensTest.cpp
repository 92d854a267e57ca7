// How a game ends, on the fake backend: the game-over timing and record mark, the
// game-clear screen's ending tune and credits in both editions, and the music fade.
#include "framework/music/MusicPlayer.h"
#include "gameplay/game/Edition.h"
#include "gameplay/screens/GameClearScreen.h"
#include "gameplay/screens/GameOverScreen.h"
#include "gameplay/screens/MusicFadeTask.h"
#include "gameplay/screens/PauseScreen.h"
#include "gameplay/screens/ScreenTextReader.h"
#include "gameplay/screens/ScreenTestSupport.h"
#include "platform/fake/FakeAudioDevice.h"
#include "platform/fake/FakeVideos.h"
#include "support/SoundFixtures.h"
#include "video/VideoTexture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

namespace {

using platform::media::FilterState;

// The game-over screen is still there after this many ticks; the title follows on the next one,
// tick 151.
constexpr int GAME_OVER_TICKS = 150;
// Samples in one second of sound, so RATE * 2 renders two seconds.
constexpr std::size_t RATE = platform::fake::FakeAudioDevice::DEFAULT_RATE;
const std::string ENDING_TUNE = "Music/zu_megami(or).mid";

// The reset is a base class and the driver a member, so the reset is constructed before the game
// and destroyed after it.
class EndingScreensTest : public test::ScreenGlobalsReset {
protected:
    Game& game() { return driver.game(); }

    // A game under way: the stage has started and its tune plays.
    void startStage()
    {
        game().startGame(0);
        driver.tick(60);
    }

    // The ending tune replaced by one of 1.5 seconds.
    void shortenTheEndingTune()
    {
        // Must run before the GameClearScreen is made, since that is when the tune is started from
        // this path.
        std::filesystem::remove(driver.mediaPath(ENDING_TUNE));
        driver.folder().write("Media/" + ENDING_TUNE, test::tempoChangeTune());
    }

    test::GameDriver driver;
};

TEST_F(EndingScreensTest, GameOverShowsForAHundredFiftyTicksThenTheTitleReturns)
{
    // A high score well out of reach. With both scores at 0 the tie would count as a record, and
    // "HI SCORE!" would join the one message expected below.
    game().highScore->setInt(100000);
    startStage();
    new GameOverScreen();
    // Checks both sides on every tick: the game-over screen stays and the title does not come
    // early.
    for (int tick = 1; tick <= GAME_OVER_TICKS; ++tick) {
        driver.tick();
        ASSERT_NE(test::findScreen<GameOverScreen>(game()), nullptr) << tick;
        ASSERT_EQ(test::findScreen<TitleScreen>(game()), nullptr) << tick;
    }
    EXPECT_EQ(test::messagesOfFrame(driver), std::vector{test::expectedRun(driver, "GAME OVER", 248, 240)});
    // Tick 151 makes the change: the title is the one screen left, the play pools are empty, the
    // player is gone and the request flag has been taken back.
    driver.tick();
    EXPECT_EQ(test::findScreen<GameOverScreen>(game()), nullptr);
    EXPECT_NE(test::findScreen<TitleScreen>(game()), nullptr);
    EXPECT_EQ(test::GameDriver::countObjects(game().screenPool.get()), 1);
    for (ObjectPool* pool : {game().backgroundPool.get(), game().playerPool.get(), game().enemyPool.get(),
                             game().bulletPool.get(), game().effectPool.get()}) {
        EXPECT_EQ(test::GameDriver::countObjects(pool), 0);
    }
    EXPECT_EQ(game().getPlayer(), nullptr);
    EXPECT_FALSE(game().returnToTitle);
    EXPECT_EQ(test::musicState(game()), FilterState::Stopped);
}

// "HI SCORE!" when the score's digits equal the high score's as the screen is made.
TEST_F(EndingScreensTest, HiScoreShowsForARecordOrATie)
{
    struct Case {
        int highScore;
        int points;
        bool shown;
    };
    // The screen compares for equality, yet 800 points against 500 count as a record, because the
    // high score has followed the score up to 800 by then. A score of 0 ties with a high score of
    // 0 but not with 900.
    const Case cases[] = {{500, 500, true}, {500, 800, true}, {500, 300, false}, {0, 0, true}, {900, 0, false}};
    for (const Case& c : cases) {
        // The previous round's screen would otherwise draw its own messages into this frame.
        game().screenPool->destroyAll();
        game().highScore->setInt(c.highScore);
        // addScore adds to what is there, so the score starts again from 0.
        game().score->setInt(0);
        game().addScore(c.points);
        auto* screen = new GameOverScreen();
        EXPECT_EQ(screen->newHighScore, c.shown) << c.highScore << " " << c.points;
        // Taken at creation: points scored afterwards change nothing.
        game().addScore(1000);
        driver.tick();
        std::vector expected{test::expectedRun(driver, "GAME OVER", 248, 240)};
        if (c.shown) {
            expected.push_back(test::expectedRun(driver, "HI SCORE!", 128, 240));
        }
        EXPECT_EQ(test::messagesOfFrame(driver), expected) << c.highScore << " " << c.points;
    }
}

TEST_F(EndingScreensTest, APauseDoesNotHoldTheGameOverBack)
{
    startStage();
    new GameOverScreen();
    driver.tick(10);
    driver.tap(test::PAUSE);
    ASSERT_TRUE(game().isPaused());
    // The tap itself takes two ticks: 10 + 2 + 138 makes 150, the last tick on which the title
    // must still be missing. The next one brings it, just as without a pause.
    driver.tick(GAME_OVER_TICKS - 12);
    ASSERT_EQ(test::findScreen<TitleScreen>(game()), nullptr);
    driver.tick();
    EXPECT_NE(test::findScreen<TitleScreen>(game()), nullptr);
    // The return also removes the pause screen and ends the pause, so the title does not start out
    // paused.
    EXPECT_EQ(test::findScreen<PauseScreen>(game()), nullptr);
    EXPECT_FALSE(game().isPaused());
    // Differs from the return without a pause, which leaves the music stopped.
    EXPECT_EQ(test::musicState(game()), FilterState::Running);
}

TEST_F(EndingScreensTest, TheFirstOfSeveralGameOversReturnsAndTheOthersGo)
{
    startStage();
    new GameOverScreen();
    driver.tick(20);
    new GameOverScreen();
    // Brings the first screen to 20 + 131 = 151 ticks, its end. The second has had only 131 and
    // would have 20 more to go, but the return to the title clears it away too.
    driver.tick(GAME_OVER_TICKS - 20 + 1);
    EXPECT_EQ(test::countObjects<GameOverScreen>(game().screenPool.get()), 0);
    EXPECT_EQ(test::countObjects<TitleScreen>(game().screenPool.get()), 1);
    EXPECT_EQ(test::GameDriver::countObjects(game().screenPool.get()), 1);
}

// Game over and game clear leave the video stopped at its start; the next game runs it.
TEST_F(EndingScreensTest, GameOverAndGameClearStopAndRewindTheVideo)
{
    for (const bool clear : {false, true}) {
        startStage();
        platform::fake::fakeVideos().advance(2.0);
        // The video has to be away from its start, or the zero expected later would prove nothing.
        ASSERT_GT(backgroundVideo->currentPosition(), 1.0) << clear;
        if (clear) {
            new GameClearScreen();
        } else {
            new GameOverScreen();
            // The game-over screen leaves the video alone for its whole 150 ticks and rewinds it
            // on the next. The game-clear screen has done so by the time its constructor returns,
            // so its branch needs no tick.
            driver.tick(GAME_OVER_TICKS);
            EXPECT_GT(backgroundVideo->currentPosition(), 1.0) << "not before its end";
            driver.tick();
        }
        EXPECT_EQ(backgroundVideo->currentPosition(), 0.0) << clear;
        // A video that was rewound but still running would now stand at 1.0; staying at 0 shows
        // that it is stopped.
        platform::fake::fakeVideos().advance(1.0);
        driver.tick();
        EXPECT_EQ(backgroundVideo->currentPosition(), 0.0) << clear;
        // Leaves the ending behind, so that the second round starts its stage from the title.
        game().requestReturnToTitle();
        driver.tick();
    }
}

TEST_F(EndingScreensTest, TheCreditsRollByTick)
{
    const char* const lastLine = edition::EASY ? "PLEASE CHALLENGE NORMALLY." : "           THE END.";
    struct Case {
        int tick;
        std::vector<std::pair<const char*, float>> lines;
    };
    // The page changes with each full thousand of ticks, so pairs such as 999 and 1000 test both
    // sides of a change. From 8000 the closing line joins the last page instead of replacing it,
    // and tick 50000 shows that the two then stay.
    const Case cases[] = {
        {1, {{"GAME CLEAR", 224}, {"THANK YOU FOR PLAYING", 256}}},
        {999, {{"GAME CLEAR", 224}, {"THANK YOU FOR PLAYING", 256}}},
        {1000, {{"PROGRAMMING ... VEMO", 272}}},
        {1999, {{"PROGRAMMING ... VEMO", 272}}},
        {2000, {{"3D MODELING ... VEMO", 272}}},
        {3500, {{"MUSIC COMPOSER ... TARKELUN", 272}}},
        {4000, {{"2D GRAPHICS ... VEMO", 272}}},
        {5999, {{"SOUND EFFECT ... BRINU", 272}}},
        {6000, {{"SAMPLE MOVIE ... QUOLM", 272}}},
        {7000, {{"     . . . AND YOU.", 272}}},
        {7999, {{"     . . . AND YOU.", 272}}},
        {8000, {{"     . . . AND YOU.", 272}, {lastLine, 304}}},
        {50000, {{"     . . . AND YOU.", 272}, {lastLine, 304}}},
    };
    auto* screen = new GameClearScreen();
    for (const Case& c : cases) {
        // Sets the count directly instead of running thousands of updates. Drawing a frame does
        // not count on, or 999 would already show the page of 1000.
        screen->tick = c.tick;
        std::vector<test::TextRun> expected;
        for (const auto& [text, y] : c.lines) {
            expected.push_back(test::expectedRun(driver, text, 152, y));
        }
        EXPECT_EQ(test::messagesOfFrame(driver), expected) << c.tick;
    }
}

TEST_F(EndingScreensTest, TheEasyEditionEndsOnItsOwnLine)
{
    auto* screen = new GameClearScreen();
    screen->tick = 8000;
    const auto messages = test::messagesOfFrame(driver);
    ASSERT_EQ(messages.size(), 2u);
    // The build has one edition, so one branch is checked. The blanks leading the other line draw
    // nothing, which puts its first visible letter at 152 + 88 = 240.
    if constexpr (edition::EASY) {
        EXPECT_EQ(messages[1], test::expectedRun(driver, "PLEASE CHALLENGE NORMALLY.", 152, 304));
    } else {
        // Eleven blanks, then the words.
        EXPECT_EQ(messages[1], test::expectedRun(driver, "THE END.", 152 + 11 * 8, 304));
    }
}

TEST_F(EndingScreensTest, TheFirstFrameShowsTickOne)
{
    new GameClearScreen();
    driver.tick();
    // The update counts before the first drawing, so tick 0 is never seen on a frame.
    EXPECT_EQ(test::findScreen<GameClearScreen>(game())->tick, 1);
    EXPECT_EQ(test::messagesOfFrame(driver).size(), 2u);
}

TEST_F(EndingScreensTest, GameClearStartsTheEndingTuneAtFullVolume)
{
    shortenTheEndingTune();
    startStage();
    // A volume other than 1, so that the full volume found below must have been set by the screen.
    game().setMusicVolume(0.25f);
    new GameClearScreen();
    EXPECT_EQ(endingMusicPlaying, 1);
    EXPECT_EQ(test::musicState(game()), FilterState::Running);
    // The length tells the tunes apart: the replacement lasts 1.5 seconds.
    EXPECT_FLOAT_EQ(game().musicPlayer->stopPosition(), 1.5f) << "the ending tune, not the stage's";
    EXPECT_EQ(game().musicPlayer->getVolume(), 1.0f);
    EXPECT_EQ(game().musicPlayer->position(), 0.0f);
}

// The tick's music loop runs before the screens and rewinds a finished tune, so the
// screen never sees it finished: the ending plays on, and the credits with it.
TEST_F(EndingScreensTest, GameClearDoesNotEndWhileItsTuneLoops)
{
    shortenTheEndingTune();
    startStage();
    new GameClearScreen();
    for (int loop = 0; loop < 3; ++loop) {
        // Two seconds of sound run past the end of the 1.5 second tune.
        platform::fake::fakeAudioDevice().render(RATE * 2);
        // Confirms that the tune did finish, as otherwise the tick below would have nothing to
        // rewind.
        ASSERT_TRUE(game().isMusicFinished()) << loop;
        driver.tick();
        EXPECT_NE(test::findScreen<GameClearScreen>(game()), nullptr) << loop;
        EXPECT_FALSE(game().isMusicFinished()) << loop;
        EXPECT_EQ(test::musicState(game()), FilterState::Running) << loop;
    }
}

// Without a tune the player reports it finished: the screen ends on its first update
// and empties the boss gauge.
TEST_F(EndingScreensTest, GameClearEndsAtOnceWithoutItsTune)
{
    // The file is taken away before the screen asks for it, so the player has no tune to run.
    std::filesystem::remove(driver.mediaPath(ENDING_TUNE));
    startStage();
    // Some value other than 0, so that the empty gauge below is the screen's doing.
    game().setBossGauge(0.7f);
    new GameClearScreen();
    driver.tick();
    EXPECT_EQ(test::findScreen<GameClearScreen>(game()), nullptr);
    EXPECT_EQ(game().bossGauge, 0.0f);
    EXPECT_EQ(test::findScreen<TitleScreen>(game()), nullptr) << "it does not return to the title";
}

TEST_F(EndingScreensTest, TheVideoSoundDoesNotSilenceTheEndingTuneButANewGameDoes)
{
    videoSoundOn = 1;
    startStage();
    // With the video's sound on, the stage's tune is silent; this is the state the ending tune
    // must break through.
    EXPECT_EQ(test::musicState(game()), FilterState::Stopped);
    new GameClearScreen();
    driver.tick(30);
    EXPECT_EQ(test::musicState(game()), FilterState::Running);
    game().requestReturnToTitle();
    driver.tick();
    game().startGame(0);
    // Starting a game clears the flag that the game-clear screen set, and after the next tick the
    // music is silent again, as in the first stage.
    EXPECT_EQ(endingMusicPlaying, 0);
    driver.tick();
    EXPECT_EQ(test::musicState(game()), FilterState::Stopped);
}

TEST_F(EndingScreensTest, AFadeSetsEachStepAndExactlyItsEndVolume)
{
    struct Case {
        int ticks;
        float from;
        float to;
        std::vector<float> volumes;
    };
    std::vector<float> sixty;
    // Sixty updates have 59 steps between them: the first sets the start volume, the second 1 -
    // 1/59, and the sixtieth the end volume. The last value is added as a plain 0 to keep rounding
    // out of it.
    for (int i = 0; i < 59; ++i) {
        sixty.push_back(1.0f - static_cast<float>(i) / 59.0f);
    }
    sixty.push_back(0.0f);
    // Three ticks from 0.2 to 0.8 give 0.2, 0.5 and 0.8. A fade of one tick sets its start volume
    // and ends there without reaching the other; 0 and negative lengths behave the same way.
    const Case cases[] = {
        {1, 1.0f, 0.0f, {1.0f}},
        {60, 1.0f, 0.0f, sixty},
        {3, 0.2f, 0.8f, {0.2f, 0.5f, 0.8f}},
        {0, 0.7f, 0.1f, {0.7f}},
        {-4, 0.6f, 0.1f, {0.6f}},
    };
    game().playMusic(0);
    for (const Case& c : cases) {
        // None of the cases starts at 0.9, so the first update has to change the volume to pass.
        game().setMusicVolume(0.9f);
        auto* fade = new MusicFadeTask(c.ticks, c.from, c.to);
        for (std::size_t i = 0; i < c.volumes.size(); ++i) {
            // The task must still be there before each of its updates and, as checked after the
            // loop, be gone after the last.
            ASSERT_EQ(test::findScreen<MusicFadeTask>(game()), fade) << c.ticks << " update " << i;
            driver.tick();
            EXPECT_NEAR(game().musicPlayer->getVolume(), c.volumes[i], 1e-5f) << c.ticks << " update " << i;
        }
        // Compared exactly, unlike the steps: the last volume must be the value itself and not a
        // rounded sum.
        EXPECT_EQ(game().musicPlayer->getVolume(), c.volumes.back()) << c.ticks;
        EXPECT_EQ(test::findScreen<MusicFadeTask>(game()), nullptr) << c.ticks;
    }
}

// The script's fade: three seconds down to silence, with the graph silent at its end.
TEST_F(EndingScreensTest, TheScriptsFadeEndsInSilence)
{
    game().playMusic(0);
    new MusicFadeTask(180, 1.0f, 0.0f);
    // One update before the end the volume is 1 - 178/179, about 0.006, so still above 0.
    driver.tick(179);
    EXPECT_GT(game().musicPlayer->getVolume(), 0.0f);
    driver.tick();
    long level = 0;
    game().musicPlayer->getBasicAudio()->getVolume(level);
    // IBasicAudio counts in hundredths of a decibel, and -10000 is its value for silence.
    EXPECT_EQ(level, -10000);
    EXPECT_EQ(game().musicPlayer->getVolume(), 0.0f);
}

TEST_F(EndingScreensTest, AFadeGoesOnWhileThePlayIsPaused)
{
    startStage();
    driver.tap(test::PAUSE);
    ASSERT_TRUE(game().isPaused());
    // Made after the pause has begun, so its ten updates all fall within it; reaching 0 on the
    // tenth shows that none was skipped.
    new MusicFadeTask(10, 1.0f, 0.0f);
    driver.tick(10);
    EXPECT_EQ(game().musicPlayer->getVolume(), 0.0f);
    EXPECT_EQ(test::findScreen<MusicFadeTask>(game()), nullptr);
}

} // namespace
