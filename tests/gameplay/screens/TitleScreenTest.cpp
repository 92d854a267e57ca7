// The title menu on the fake backend: the fresh-press rule, the cursor's ends, the
// lines' actions and their drawing.
#include "gameplay/background/ScrollingBackground.h"
#include "gameplay/screens/GetReadyScreen.h"
#include "gameplay/screens/ScreenTextReader.h"
#include "gameplay/screens/ScreenTestSupport.h"
#include "platform/files/Files.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <vector>

namespace {

using test::keys::DOWN;
using test::keys::LEFT;
using test::keys::RIGHT;
using test::keys::UP;

class TitleScreenTest : public test::ScreenGlobalsReset {
protected:
    TitleScreenTest()
    {
        // One tick with nothing held lets the menu take presses.
        driver.tick();
    }

    TitleScreen* title() { return test::findScreen<TitleScreen>(driver.game()); }

    // Taps down or up until the cursor stands on the line.
    void moveTo(int line)
    {
        while (title()->cursor != line) {
            driver.tap(title()->cursor < line ? DOWN : UP);
        }
    }

    // A new menu in place of the one up, as the entry and the return to the title make it.
    TitleScreen* newMenu()
    {
        driver.game().screenPool->destroyAll();
        return new TitleScreen();
    }

    // The keys held together for one tick, then released for one.
    void pressTogether(const std::vector<std::uint8_t>& keys)
    {
        for (auto key : keys) {
            driver.press(key);
        }
        driver.tick();
        driver.releaseAll();
        driver.tick();
    }

    test::GameDriver driver{test::atTitle()};
};

TEST_F(TitleScreenTest, AMenuStartsOnLineZeroWithEveryInputHeld)
{
    auto* menu = newMenu();
    EXPECT_EQ(menu->cursor, 0);
    EXPECT_TRUE(menu->inputHeld);
}

// Whatever of the six inputs is held when the menu appears does nothing until released.
TEST_F(TitleScreenTest, AnInputHeldWhenTheMenuAppearsDoesNothing)
{
    for (const std::uint8_t key : {DOWN, UP, LEFT, RIGHT, test::SELECT, test::PAUSE}) {
        newMenu();
        driver.press(key);
        driver.tick();
        // Down and select come later, while the first key is still held.
        driver.press(DOWN);
        driver.press(test::SELECT);
        driver.tick(5);
        ASSERT_NE(title(), nullptr) << "key " << int(key);
        EXPECT_EQ(title()->cursor, 0) << "key " << int(key);
        EXPECT_EQ(test::findScreen<GetReadyScreen>(driver.game()), nullptr) << "key " << int(key);
        driver.releaseAll();
    }
}

TEST_F(TitleScreenTest, HeldDownMovesOnceAndAgainOnlyAfterARelease)
{
    driver.press(DOWN);
    driver.tick();
    EXPECT_EQ(title()->cursor, 1);
    driver.tick(10);
    EXPECT_EQ(title()->cursor, 1);
    driver.release(DOWN);
    driver.tick();
    EXPECT_EQ(title()->cursor, 1);
    driver.press(DOWN);
    driver.tick();
    EXPECT_EQ(title()->cursor, 2);
}

TEST_F(TitleScreenTest, TheCursorStopsAtBothEnds)
{
    struct Case {
        int from;
        std::uint8_t key;
        int to;
    };
    const Case cases[] = {{0, UP, 0}, {1, UP, 0}, {2, DOWN, 3}, {3, DOWN, 3}, {3, UP, 2}};
    for (const Case& c : cases) {
        title()->cursor = c.from;
        driver.tap(c.key);
        EXPECT_EQ(title()->cursor, c.to) << "from " << c.from << " key " << int(c.key);
    }
}

// Up is taken first, then down: they cancel out, except on line 0 where up cannot move.
TEST_F(TitleScreenTest, UpAndDownOnOneTickCancelExceptOnTheFirstLine)
{
    const int cases[][2] = {{0, 1}, {1, 1}, {2, 2}, {3, 3}};
    for (const auto& c : cases) {
        title()->cursor = c[0];
        pressTogether({UP, DOWN});
        EXPECT_EQ(title()->cursor, c[1]) << "from " << c[0];
    }
}

TEST_F(TitleScreenTest, LeftOrRightHeldBlocksTheMenu)
{
    for (const std::uint8_t side : {LEFT, RIGHT}) {
        title()->cursor = 0;
        driver.press(side);
        driver.tick();
        driver.press(DOWN);
        driver.tick(3);
        EXPECT_EQ(title()->cursor, 0) << int(side);
        driver.releaseAll();
        driver.tick();
        driver.tap(DOWN);
        EXPECT_EQ(title()->cursor, 1) << int(side);
    }
}

// Down and select on one tick: the cursor moves first, the new line acts.
TEST_F(TitleScreenTest, DownAndSelectOnOneTickActOnTheNewLine)
{
    moveTo(1);
    pressTogether({DOWN, test::SELECT});
    EXPECT_EQ(title()->cursor, 2);
    EXPECT_EQ(videoSoundOn, 1);
    EXPECT_FALSE(driver.windows().quitPosted());

    pressTogether({DOWN, test::PAUSE});
    EXPECT_EQ(title()->cursor, 3);
    EXPECT_EQ(videoSoundOn, 1);
    EXPECT_TRUE(driver.windows().quitPosted());
}

TEST_F(TitleScreenTest, StartBeginsAGameAndEndsTheMenuAtOnce)
{
    driver.game().score->setInt(1234);
    driver.game().lives = 1;
    driver.press(test::SELECT);
    driver.tick();
    Game& game = driver.game();
    EXPECT_EQ(title(), nullptr);
    EXPECT_NE(test::findScreen<GetReadyScreen>(game), nullptr);
    EXPECT_EQ(test::GameDriver::countObjects(game.screenPool.get()), 1);
    EXPECT_EQ(test::countObjects<ScrollingBackground>(game.backgroundPool.get()), 1);
    EXPECT_NE(game.getPlayer(), nullptr);
    EXPECT_STREQ(game.score->text(), "000000000000");
    EXPECT_EQ(game.lives, 3);
    EXPECT_EQ(game.getTitleItem(), 0);
}

TEST_F(TitleScreenTest, ButtonTwoSelectsLikeButtonZero)
{
    driver.press(test::PAUSE);
    driver.tick();
    EXPECT_EQ(title(), nullptr);
    EXPECT_NE(test::findScreen<GetReadyScreen>(driver.game()), nullptr);
}

TEST_F(TitleScreenTest, VideoSoundFlipsOncePerPressAndRelabelsItsLine)
{
    moveTo(2);
    const float x = 256.0f;
    const float y = 304.0f;
    EXPECT_EQ(test::messagesOfFrame(driver)[0], test::expectedRun(driver, "VIDEO SOUND OFF", x, y));
    const char* const labels[] = {"VIDEO SOUND ON", "VIDEO SOUND OFF", "VIDEO SOUND ON"};
    for (int press = 0; press < 3; ++press) {
        driver.press(test::SELECT);
        driver.tick(5);
        EXPECT_EQ(videoSoundOn, press % 2 == 0 ? 1 : 0) << press;
        driver.release(test::SELECT);
        driver.tick();
        EXPECT_EQ(test::messagesOfFrame(driver)[0], test::expectedRun(driver, labels[press], x, y)) << press;
    }
}

// While the setting reads ON the play's tune stays silent; OFF, it plays.
TEST_F(TitleScreenTest, VideoSoundOnKeepsThePlaysMusicSilent)
{
    for (const bool on : {true, false}) {
        driver.game().requestReturnToTitle();
        driver.tick();
        driver.tick();
        moveTo(2);
        if (on != (videoSoundOn == 1)) {
            driver.tap(test::SELECT);
        }
        moveTo(0);
        driver.tap(test::SELECT);
        // Get ready, then the script's first step plays the stage tune.
        driver.tick(60);
        ASSERT_NE(driver.game().musicPlayer->getMediaControl(), nullptr);
        EXPECT_EQ(test::musicState(driver.game()),
                  on ? platform::media::FilterState::Stopped : platform::media::FilterState::Running)
            << on;
    }
}

TEST_F(TitleScreenTest, ThePictureAndFourLinesTheCursorsInWhite)
{
    const std::uint32_t grey = 0xFF404040u;
    const char* const lines[] = {"START", "VIDEO CHANGE", "VIDEO SOUND OFF", "EXIT"};
    for (int cursor = 0; cursor < 4; ++cursor) {
        title()->cursor = cursor;
        std::vector<test::TextRun> expected;
        for (int i = 0; i < 4; ++i) {
            expected.push_back(test::expectedRun(driver, lines[i], 256.0f, 240.0f + 32.0f * static_cast<float>(i),
                                                 i == cursor ? 0xFFFFFFFFu : grey));
        }
        std::vector<test::TextRun> menu;
        for (const auto& run : test::textsOfFrame(driver)) {
            if (run.y >= 240.0f) {
                menu.push_back(run);
            }
        }
        EXPECT_EQ(menu, expected) << "cursor " << cursor;
    }
    // The picture first, whole and untinted at the top left.
    const auto* picture = driver.game().titleTexture.get();
    const auto& draws = driver.device().draws();
    ASSERT_FALSE(draws.empty());
    const auto& first = *std::find_if(draws.begin(), draws.end(), [](const auto& d) { return d.screenSpace; });
    EXPECT_EQ(first.state.stages[0].texture, picture->getTexture());
    float right = 0.0f;
    float bottom = 0.0f;
    for (const auto& vertex : first.vertices) {
        EXPECT_EQ(vertex.colour, 0xFFFFFFFFu);
        right = std::max(right, vertex.x);
        bottom = std::max(bottom, vertex.y);
    }
    EXPECT_EQ(right, static_cast<float>(picture->getImageWidth()));
    EXPECT_EQ(bottom, static_cast<float>(picture->getImageHeight()));
}

TEST_F(TitleScreenTest, ExitPostsTheQuitMessageAndTheMenuStays)
{
    moveTo(3);
    driver.tap(test::SELECT);
    EXPECT_TRUE(driver.windows().quitPosted());
    EXPECT_EQ(driver.windows().quitCode(), 0);
    EXPECT_NE(title(), nullptr);
}

TEST_F(TitleScreenTest, ExitEndsWithTheHighScoreWritten)
{
    driver.game().addScore(4321);
    moveTo(3);
    driver.tap(test::SELECT);
    ASSERT_TRUE(driver.windows().quitPosted());
    // The program's exit deletes the Game once the loop has ended.
    driver.endGame();
    std::ifstream file(driver.mediaPath("option.ini"), std::ios::binary);
    std::stringstream contents;
    contents << file.rdbuf();
    EXPECT_EQ(contents.str(), "HighScore=000000004321\r\n");
}

TEST_F(TitleScreenTest, TheReturnToTheTitleBringsANewMenuAndKeepsTheVideoSound)
{
    moveTo(2);
    driver.tap(test::SELECT);
    moveTo(0);
    driver.tap(test::SELECT);
    ASSERT_EQ(title(), nullptr);
    driver.game().requestReturnToTitle();
    driver.tick();
    ASSERT_NE(title(), nullptr);
    EXPECT_EQ(title()->cursor, 0);
    EXPECT_TRUE(title()->inputHeld);
    EXPECT_EQ(videoSoundOn, 1);
    EXPECT_EQ(test::GameDriver::countObjects(driver.game().screenPool.get()), 1);
}

} // namespace
