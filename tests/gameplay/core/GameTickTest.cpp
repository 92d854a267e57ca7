// The Game's tick: the halt and catch-up toggles, the pools standing still, the start
// of a play and the return to the title.
#include "gameplay/game/Edition.h"
#include "gameplay/player/PlayerShip.h"
#include "platform/input/KeyCodes.h"
#include "support/GameDriver.h"

#include <gtest/gtest.h>

namespace keys = platform::input::key;

// The two toggles share one held flag, so a key counts only if the tick before it saw neither V
// nor B down. V flips halted and B flips catchUp.
TEST(GameTick, OneHeldFlagServesBothToggles)
{
    test::GameDriver driver;
    Game& game = driver.game();
    const bool catchUpBefore = game.catchUp;

    driver.press(keys::V);
    driver.tick();
    EXPECT_TRUE(game.halted);
    // B pressed while V is still held toggles nothing.
    driver.press(keys::B);
    driver.tick(3);
    EXPECT_TRUE(game.halted);
    EXPECT_EQ(game.catchUp, catchUpBefore);

    // The release needs a tick of its own, since that is what clears the held flag; without it the
    // B press below would be ignored like the one above.
    driver.releaseAll();
    driver.tick();
    driver.press(keys::B);
    driver.tick();
    // B still works while the Game is halted, and it leaves the halt as it was.
    EXPECT_EQ(game.catchUp, !catchUpBefore);
    EXPECT_TRUE(game.halted);
    driver.releaseAll();
    driver.tick();
    driver.press(keys::V);
    driver.tick();
    EXPECT_FALSE(game.halted);
}

TEST(GameTick, HaltedNothingUpdatesScreensIncluded)
{
    test::GameDriver driver;
    Game& game = driver.game();
    game.startGame(0);
    driver.tick(5);
    const int frames = game.frameCount;
    const float shipY = game.getPlayer()->y;
    driver.tap(keys::V);
    ASSERT_TRUE(game.halted);
    const int haltedAt = game.frameCount;
    // The tick that sees V already stands still, so the tap adds no frame.
    EXPECT_EQ(haltedAt, frames);
    driver.tick(30);
    EXPECT_EQ(game.frameCount, haltedAt);
    EXPECT_EQ(game.getPlayer()->y, shipY);
}

TEST(GameTick, StartGameResetsThePlayAndFliesTheShipIn)
{
    test::GameDriver driver;
    Game& game = driver.game();
    // Score, lives and boss timer are first given values a fresh play does not have, so that the
    // checks below can tell a reset from an untouched field.
    game.addScore(500);
    game.lives = 1;
    game.bossTimer = 40;
    game.startGame(0);
    EXPECT_STREQ(game.score->text(), "000000000000");
    // The 500 points went into the high score as they were added, and startGame zeroes only the
    // score.
    EXPECT_STREQ(game.highScore->text(), "000000000500");
    EXPECT_EQ(game.lives, 3);
    EXPECT_EQ(game.bossTimer, -1);
    EXPECT_EQ(game.frameCount, 0);
    ASSERT_NE(game.getPlayer(), nullptr);
    EXPECT_EQ(game.getPlayer()->optionCount, edition::STARTING_OPTIONS);
    EXPECT_EQ(edition::STARTING_OPTIONS, edition::EASY ? 2 : 0);
    EXPECT_EQ(test::GameDriver::countObjects(game.backgroundPool.get()), 1);
    EXPECT_GE(test::GameDriver::countObjects(game.screenPool.get()), 1);
    EXPECT_EQ(endingMusicPlaying, 0);
}

TEST(GameTick, TheReturnToTitleClearsThePoolsAndThePlayer)
{
    test::GameDriver driver;
    Game& game = driver.game();
    game.startGame(0);
    driver.tick(10);
    game.setBossGauge(0.7f);
    game.requestReturnToTitle();
    // The request only sets a flag. The player and the pools stay as they are until the next tick
    // acts on it, so a caller may still use them in between.
    EXPECT_NE(game.getPlayer(), nullptr);
    driver.tick();
    EXPECT_EQ(game.getPlayer(), nullptr);
    EXPECT_FALSE(game.returnToTitle);
    EXPECT_EQ(game.bossGauge, 0.0f);
    for (ObjectPool* pool : {game.backgroundPool.get(), game.playerPool.get(), game.bulletPool.get(),
                             game.enemyPool.get(), game.effectPool.get(), game.itemPool.get(), game.shotPool.get()}) {
        EXPECT_EQ(test::GameDriver::countObjects(pool), 0);
    }
    // Only the title menu is left in the screen pool.
    EXPECT_EQ(test::GameDriver::countObjects(game.screenPool.get()), 1);
}

TEST(GameTick, ContinueRaisesTheCountToNine)
{
    test::GameDriver driver;
    Game& game = driver.game();
    for (int i = 1; i <= 11; ++i) {
        game.lives = 0;
        game.frameCount = 77;
        game.continueGame();
        // The count stops at nine: the ninth, tenth and eleventh calls all give 9, while lives and
        // frameCount are still reset each time.
        EXPECT_EQ(game.continuesUsed, std::min(i, 9));
        EXPECT_EQ(game.lives, 3);
        EXPECT_EQ(game.frameCount, 0);
    }
    // No points were added here, so the 9 in the last digit is the number of continues showing in
    // the score.
    EXPECT_STREQ(game.score->text(), "000000000009");
}

TEST(GameTick, ScoreAndHighScoreMoveTogetherOncePassed)
{
    test::GameDriver driver;
    Game& game = driver.game();
    game.highScore->setInt(100);
    game.addScore(60);
    EXPECT_STREQ(game.highScore->text(), "000000000100");
    EXPECT_FALSE(game.isNewHighScore());
    // 60 + 40 only equals the high score of 100, and a tie already counts as a new high score.
    game.addScore(40);
    EXPECT_TRUE(game.isNewHighScore());
    game.addScore(1);
    EXPECT_STREQ(game.highScore->text(), "000000000101");
    EXPECT_TRUE(game.isNewHighScore());
}

TEST(GameTick, RandomDrawsFollowTheUnseededGenerator)
{
    test::GameDriver driver;
    // Both generators start from the same default state, so the sequences agree only if each
    // random call takes exactly one draw. An extra draw during the Game's setup would shift every
    // comparison.
    MersenneTwister reference;
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(driver.game().random01(), static_cast<float>(reference.genrandReal1()));
    }
    EXPECT_EQ(driver.game().randomSigned(), static_cast<float>(reference.genrandReal1()) - 0.5f);
}
