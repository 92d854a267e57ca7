// The play flow on the fake backend: get ready, the stage run with its pause, the
// boss warning, the continue screen, and a full screen pool.
#include "gameplay/player/PlayerShipRespawning.h"
#include "gameplay/screens/ContinueScreen.h"
#include "gameplay/screens/GameOverScreen.h"
#include "gameplay/screens/GetReadyScreen.h"
#include "gameplay/screens/MusicFadeTask.h"
#include "gameplay/screens/PauseScreen.h"
#include "gameplay/screens/ScreenTextReader.h"
#include "gameplay/screens/ScreenTestSupport.h"
#include "gameplay/screens/StageRunTask.h"
#include "gameplay/screens/WarningScreen.h"
#include "gameplay/stage/StageScript.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

using platform::media::FilterState;

// Get ready is still up after its 50th update and goes on the 51st, so reaching the stage takes
// GET_READY_TICKS + 1 ticks.
constexpr int GET_READY_TICKS = 50;

// The base class resets the program-wide globals in its constructor and destructor. As a base it
// is built before the driver member and destroyed after it, so the reset happens before the
// driver's Game exists and again once it is gone.
class PlayFlowTest : public test::ScreenGlobalsReset {
protected:
    Game& game() { return driver.game(); }

    // A game started from the title, run until the stage-run task has taken over.
    void startStage()
    {
        game().startGame(0);
        // The extra tick is the one in which get ready hands over. The task also runs in it, so
        // the script has already taken its first step when this returns.
        driver.tick(GET_READY_TICKS + 1);
        ASSERT_NE(test::findScreen<StageRunTask>(game()), nullptr);
    }

    // Returns copies of the two values, so a state taken before a tick can be compared with the
    // one after it.
    std::pair<int, int> scriptState() { return {game().stageScript->pc, game().stageScript->wait}; }

    // Ticks once; whether the script took a step in it.
    bool tickSteps()
    {
        // A step is seen as a change in pc or wait, whichever moved, so a false result means that
        // both stood still over the tick.
        const auto before = scriptState();
        driver.tick();
        return scriptState() != before;
    }

    test::GameDriver driver;
};

TEST_F(PlayFlowTest, GetReadyShowsForFiftyTicksThenTheStageStartsInTheSameTick)
{
    game().startGame(0);
    // Covers updates 1 to 50. The ASSERT comes before the tick counter is read because a screen
    // that ended early would be found as null. The (0, 0) check shows that the script does not
    // move while the text is up.
    for (int tick = 1; tick <= GET_READY_TICKS; ++tick) {
        driver.tick();
        ASSERT_NE(test::findScreen<GetReadyScreen>(game()), nullptr) << tick;
        EXPECT_EQ(test::findScreen<GetReadyScreen>(game())->tick, tick);
        EXPECT_EQ(test::findScreen<StageRunTask>(game()), nullptr) << tick;
        EXPECT_EQ(scriptState(), std::make_pair(0, 0)) << tick;
    }
    EXPECT_EQ(test::messagesOfFrame(driver), std::vector{test::expectedRun(driver, "GET READY", 288, 240)});
    // The shadow, 2 pixels right and down, half black.
    EXPECT_EQ(test::messagesOfFrame(driver, 0x80000000u),
              std::vector{test::expectedRun(driver, "GET READY", 290, 242, 0x80000000u)});

    // Update 51: get ready goes, the task appears and the script moves, all within one tick, so no
    // empty tick lies between them.
    driver.tick();
    EXPECT_EQ(test::findScreen<GetReadyScreen>(game()), nullptr);
    EXPECT_NE(test::findScreen<StageRunTask>(game()), nullptr);
    EXPECT_NE(scriptState(), std::make_pair(0, 0)) << "the first step runs in the task's first tick";
    EXPECT_TRUE(test::messagesOfFrame(driver).empty());
}

TEST_F(PlayFlowTest, TheStageRunTaskRewindsTheScriptWhenItIsMade)
{
    // The script is put out of place by hand. No tick follows, so finding (0, 0) afterwards means
    // that the constructor itself did the rewinding.
    game().stageScript->pc = 7;
    game().stageScript->wait = -1;
    new StageRunTask();
    EXPECT_EQ(scriptState(), std::make_pair(0, 0));
}

TEST_F(PlayFlowTest, ButtonTwoHeldFromStartDoesNotPauseTheStage)
{
    // Clears the screens so that the title made next is alone in the pool. There is no startGame
    // call here: the button pressed on the title starts the game, and it stays down through get
    // ready into the stage.
    game().screenPool->destroyAll();
    new TitleScreen();
    driver.tick();
    driver.press(test::PAUSE);
    driver.tick(GET_READY_TICKS + 30);
    ASSERT_NE(test::findScreen<StageRunTask>(game()), nullptr);
    // The task counts the button as already held, so a hold carried over from the title is not a
    // press. It has to see the button up once before a press can pause.
    EXPECT_TRUE(test::findScreen<StageRunTask>(game())->pauseHeld);
    EXPECT_FALSE(game().isPaused());
    EXPECT_EQ(test::findScreen<PauseScreen>(game()), nullptr);

    driver.release(test::PAUSE);
    // This tick lets the task see the button released. Without it, release and press would fall
    // between two updates and the hold would seem unbroken.
    driver.tick();
    driver.press(test::PAUSE);
    driver.tick();
    EXPECT_TRUE(game().isPaused());
    EXPECT_NE(test::findScreen<PauseScreen>(game()), nullptr);
}

TEST_F(PlayFlowTest, APauseTakesOnePressToOpenAndAnotherToEnd)
{
    startStage();
    driver.press(test::PAUSE);
    driver.tick();
    ASSERT_TRUE(game().isPaused());
    EXPECT_EQ(test::musicState(game()), FilterState::Paused);
    // Held: the pause stays.
    driver.tick(20);
    EXPECT_TRUE(game().isPaused());
    // Letting go does not end the pause either. The pause screen waits for a new press, which has
    // to follow a release it has seen.
    driver.release(test::PAUSE);
    driver.tick(5);
    EXPECT_TRUE(game().isPaused());
    EXPECT_EQ(test::messagesOfFrame(driver), std::vector{test::expectedRun(driver, "PAUSE", 200, 240)});

    // One press must do one thing: the stage-run task runs again after this tick with the button
    // still down, and must not take it for a request to pause.
    driver.press(test::PAUSE);
    driver.tick();
    EXPECT_FALSE(game().isPaused());
    EXPECT_EQ(test::findScreen<PauseScreen>(game()), nullptr);
    EXPECT_EQ(test::musicState(game()), FilterState::Running);
    // The press that ended it does not open a new one, however long it is held.
    driver.tick(20);
    EXPECT_FALSE(game().isPaused());
    EXPECT_TRUE(test::messagesOfFrame(driver).empty());

    driver.release(test::PAUSE);
    driver.tick();
    driver.tap(test::PAUSE);
    EXPECT_TRUE(game().isPaused());
}

TEST_F(PlayFlowTest, TheScriptStandsStillFromThePausingTickToTheEndingOne)
{
    startStage();
    // Shows that the script moves on an ordinary tick at this point. Otherwise the unchanged
    // states below could come from a script that was merely waiting.
    ASSERT_TRUE(tickSteps());
    driver.press(test::PAUSE);
    // Pausing costs the script 32 ticks here: the opening tick, the 30 in the loop and the closing
    // tick. Play picks up on the tick after the one that clears the pause.
    EXPECT_FALSE(tickSteps()) << "the tick that opens the pause";
    driver.release(test::PAUSE);
    for (int tick = 0; tick < 30; ++tick) {
        EXPECT_FALSE(tickSteps()) << tick;
    }
    driver.press(test::PAUSE);
    EXPECT_FALSE(tickSteps()) << "the tick that ends the pause";
    EXPECT_FALSE(game().isPaused());
    EXPECT_TRUE(tickSteps()) << "the tick after";
    EXPECT_TRUE(tickSteps());
}

TEST_F(PlayFlowTest, ThePlayPoolsStandStillWhilePaused)
{
    startStage();
    driver.tap(test::PAUSE);
    ASSERT_TRUE(game().isPaused());
    // Read once the pause is up, so the ticks that led to it do not enter the comparison.
    const int frames = game().frameCount;
    driver.tick(30);
    EXPECT_EQ(game().frameCount, frames);
}

TEST_F(PlayFlowTest, TheWarningBlinksInRunsOfTenAndEndsOnItsHundredTwentiethUpdate)
{
    startStage();
    auto* warning = new WarningScreen();
    // The run is the same on each shown tick, so it is worked out once. The font decides which
    // characters of the text can be seen.
    const auto shownRun = test::expectedRun(driver, "WARNING WARNING WARNING", 200, 288);
    for (int tick = 1; tick < 120; ++tick) {
        driver.tick();
        // Comparing the pointer first makes sure the warning is still in the pool before its tick
        // is read. After update 120 the pointer is stale and is not used again.
        ASSERT_EQ(test::findScreen<WarningScreen>(game()), warning) << tick;
        ASSERT_EQ(warning->tick, tick);
        // Integer division gives the run of ten: tick 9 gives 0, hidden; 10 to 19 give 1, shown;
        // 20 to 29 give 2, hidden. The last shown run is 110 to 119, so the warning ends straight
        // from being visible.
        const bool shown = (tick / 10) % 2 == 1;
        const auto messages = test::messagesOfFrame(driver);
        EXPECT_EQ(messages, shown ? std::vector{shownRun} : std::vector<test::TextRun>{}) << tick;
    }
    driver.tick();
    EXPECT_EQ(test::findScreen<WarningScreen>(game()), nullptr);
}

TEST_F(PlayFlowTest, TheWarningIsHiddenOnItsFirstNineTicks)
{
    auto* warning = new WarningScreen();
    const std::vector<test::TextRun> none;
    // Drawing does not advance the counter, so this frame is drawn at tick 0, which falls in the
    // first hidden run.
    EXPECT_EQ(test::messagesOfFrame(driver), none) << "before its first update";
    for (int tick = 1; tick <= 9; ++tick) {
        driver.tick();
        EXPECT_EQ(test::messagesOfFrame(driver), none) << tick;
    }
    driver.tick();
    EXPECT_EQ(warning->tick, 10);
    EXPECT_EQ(test::messagesOfFrame(driver).size(), 1u);
}

TEST_F(PlayFlowTest, TheWarningCountsOnDuringAPauseAndCanEndBeforeIt)
{
    startStage();
    new WarningScreen();
    driver.tick(30);
    driver.tap(test::PAUSE);
    ASSERT_TRUE(game().isPaused());
    // A tap takes two ticks, one with the button down and one with it up, so 30 becomes 32. The 87
    // that follow make 119, and one more is the 120th update, which ends the warning while the
    // pause stays up.
    EXPECT_EQ(test::findScreen<WarningScreen>(game())->tick, 32);
    driver.tick(87);
    EXPECT_EQ(test::findScreen<WarningScreen>(game())->tick, 119);
    driver.tick();
    EXPECT_EQ(test::findScreen<WarningScreen>(game()), nullptr);
    EXPECT_TRUE(game().isPaused());
    EXPECT_NE(test::findScreen<PauseScreen>(game()), nullptr);
}

TEST_F(PlayFlowTest, AReturnToTheTitleDuringAPauseResumesTheMusic)
{
    startStage();
    ASSERT_EQ(test::musicState(game()), FilterState::Running);
    driver.tap(test::PAUSE);
    ASSERT_EQ(test::musicState(game()), FilterState::Paused);
    // The request is carried out in the next tick, which clears the play's screens and puts up the
    // title.
    game().requestReturnToTitle();
    driver.tick();
    EXPECT_NE(test::findScreen<TitleScreen>(game()), nullptr);
    EXPECT_EQ(test::findScreen<PauseScreen>(game()), nullptr);
    EXPECT_EQ(test::findScreen<StageRunTask>(game()), nullptr);
    EXPECT_FALSE(game().isPaused());
    // The return stopped the tune; the pause screen's end runs it again.
    EXPECT_EQ(test::musicState(game()), FilterState::Running);
}

// With the pool full the stage-run task is not made; get ready still ends, and with
// no task nothing pauses.
TEST_F(PlayFlowTest, AFullScreenPoolDropsTheStageRunTask)
{
    game().startGame(0);
    // The pool refuses an object by making new give null instead of throwing, so the loop stops at
    // the first refusal. The fades must outlast the ticks that follow, or they would free slots
    // again.
    while (new MusicFadeTask(100000, 1.0f, 1.0f) != nullptr) {
    }
    driver.tick(GET_READY_TICKS + 1);
    EXPECT_EQ(test::findScreen<GetReadyScreen>(game()), nullptr);
    EXPECT_EQ(test::findScreen<StageRunTask>(game()), nullptr);
    // The nine are the fades. Get ready has left by now, but it still held its slot when the task
    // was asked for, so the task was refused.
    EXPECT_EQ(test::GameDriver::countObjects(game().screenPool.get()), 9);
}

TEST_F(PlayFlowTest, AFullScreenPoolDropsThePause)
{
    startStage();
    // The stage-run task is already in the pool, so the fades take just the slots left over. The
    // paused state comes with the pause screen, so when that cannot be made the script keeps
    // stepping.
    while (new MusicFadeTask(100000, 1.0f, 1.0f) != nullptr) {
    }
    driver.tap(test::PAUSE);
    EXPECT_FALSE(game().isPaused());
    EXPECT_EQ(test::findScreen<PauseScreen>(game()), nullptr);
    EXPECT_TRUE(tickSteps());
}

class ContinueScreenTest : public PlayFlowTest {
protected:
    // Looks the screen up afresh on each call, so a question that has ended gives null and not a
    // stale pointer.
    ContinueScreen* screen() { return test::findScreen<ContinueScreen>(game()); }
};

TEST_F(ContinueScreenTest, ItPausesThePlayWhileItIsUp)
{
    startStage();
    auto* question = new ContinueScreen();
    // No tick has run yet: the constructor sets the pause, and the delete below shows that the
    // destructor lifts it. However the question ends, play is released.
    EXPECT_TRUE(game().isPaused());
    EXPECT_EQ(question->countdown, 10);
    const auto messages = test::messagesOfFrame(driver);
    EXPECT_EQ(messages, (std::vector{test::expectedRun(driver, "CONTINUE?", 168, 208),
                                     test::expectedRun(driver, "10", 224, 240)}));
    delete question;
    EXPECT_FALSE(game().isPaused());
}

TEST_F(ContinueScreenTest, TheCountdownRunsASecondPerSixtyOneTicksThenTheGameIsOver)
{
    new ContinueScreen();
    // The counter climbs to 60 in 60 ticks, and the 61st lowers the countdown and puts the counter
    // back to 0.
    driver.tick(60);
    EXPECT_EQ(screen()->countdown, 10);
    driver.tick();
    EXPECT_EQ(screen()->countdown, 9);
    EXPECT_EQ(screen()->tick, 0);
    EXPECT_EQ(test::messagesOfFrame(driver)[1], test::expectedRun(driver, "09", 224, 240));
    // With the first 61 ticks this makes 610, which brings the countdown from 10 to 0. The zero is
    // shown for a full 61 ticks as well, so the question ends on tick 671.
    driver.tick(61 * 9);
    EXPECT_EQ(screen()->countdown, 0);
    driver.tick(60);
    ASSERT_NE(screen(), nullptr);
    driver.tick();
    EXPECT_EQ(screen(), nullptr);
    EXPECT_NE(test::findScreen<GameOverScreen>(game()), nullptr);
    EXPECT_FALSE(game().isPaused());
}

TEST_F(ContinueScreenTest, ButtonOneHurriesTheCountOncePerPress)
{
    new ContinueScreen();
    driver.tick(30);
    driver.press(test::BUTTON1);
    driver.tick(5);
    EXPECT_EQ(screen()->countdown, 9);
    // The press restarts the second, dropping the 30 ticks already counted, and its own tick
    // counts as the first of the new one. Five ticks therefore give 5, and the hold lowers the
    // countdown just once.
    EXPECT_EQ(screen()->tick, 5);
    driver.release(test::BUTTON1);
    driver.tick();
    driver.tap(test::BUTTON1);
    EXPECT_EQ(screen()->countdown, 8);
}

TEST_F(ContinueScreenTest, ButtonTwoContinuesWithARespawningShip)
{
    // A score that is easy to tell from the one a continue leaves: the 5000 is gone afterwards and
    // the text reads 1.
    game().score->setInt(5000);
    new ContinueScreen();
    // Pressed before the question's first update, so the button is already down when it first
    // looks. It has to see a release, then a new press, before it continues.
    driver.press(test::PAUSE);
    driver.tick();
    EXPECT_NE(screen(), nullptr) << "a press held from before the question does nothing";
    driver.release(test::PAUSE);
    driver.tick();
    driver.press(test::PAUSE);
    driver.tick();
    EXPECT_EQ(screen(), nullptr);
    EXPECT_FALSE(game().isPaused());
    EXPECT_EQ(game().continuesUsed, 1);
    EXPECT_STREQ(game().score->text(), "000000000001");
    EXPECT_EQ(game().lives, 3);
    // The cast checks the kind of ship as well as its presence: continuing puts a respawning ship
    // in the player's place within the same tick.
    auto* ship = dynamic_cast<PlayerShipRespawning*>(game().getPlayer());
    ASSERT_NE(ship, nullptr);
    EXPECT_EQ(ship->x, 0.0f);
    EXPECT_EQ(ship->y, 30.0f);
}

} // namespace
