// The Game's assets: the music table, sounds that are missing, and the high score
// read at start-up and written at exit.
#include "platform/input/KeyCodes.h"
#include "support/GameDriver.h"

#include <gtest/gtest.h>

#include <string>

namespace key = platform::input::key;

TEST(GameAssets, MusicIndexesNameTheirFiles)
{
    test::GameDriver driver;
    // Six of the eight indexes share one tune; only 1 and 4 have their own. If MUSIC_COUNT grows,
    // the list must grow with it: the entries left out would be null pointers, which must not be
    // appended to a string.
    const char* const expected[MUSIC_COUNT] = {"zu_disky", "zu_megami(or)", "zu_disky", "zu_disky",
                                               "zu_bossbattle1", "zu_disky", "zu_disky", "zu_disky"};
    for (int i = 0; i < MUSIC_COUNT; ++i) {
        EXPECT_EQ(driver.game().musicPath(i), driver.mediaPath("Music/") + expected[i] + ".mid") << i;
    }
}

TEST(GameAssets, ATuneStartsAtFullVolumeAfterAFade)
{
    test::GameDriver driver;
    Game& game = driver.game();
    game.playMusic(0);
    // Muting the first tune sets up the check: without a reset in playMusic, tune 4 would start at
    // volume 0.
    game.setMusicVolume(0.0f);
    EXPECT_EQ(game.musicPlayer->getVolume(), 0.0f);
    game.playMusic(4);
    EXPECT_EQ(game.musicPlayer->getVolume(), 1.0f);
    EXPECT_FALSE(game.isMusicFinished());
}

TEST(GameAssets, TheGamePlaysOnWithoutItsUnusedAndMissingFiles)
{
    test::GameDriverOptions options;
    options.missingFiles = {"Sound/laser.wav", "Sound/shot.wav", "Texture/bomb.png", "Texture/a.png",
                            "Model/item1.x", "Model/beam.x", "Model/bomb2.x", "Model/bomb3.x", "Model/bomb4.x",
                            "Music/zu_disky.mid"};
    test::GameDriver driver(options);
    Game& game = driver.game();
    // The wrapper objects exist even when their file does not; only what they hold is null, or has
    // no materials. The graze sound and the ship mesh are the counter-check that files still
    // present do load.
    EXPECT_EQ(game.laserSound->getSegment(), nullptr);
    EXPECT_EQ(game.shotSound->getSegment(), nullptr);
    EXPECT_NE(game.kasuriSound->getSegment(), nullptr);
    EXPECT_EQ(game.bombTexture->getTexture(), nullptr);
    EXPECT_EQ(game.item1Mesh->getMaterialCount(), 0u);
    EXPECT_GT(game.shipMesh->getMaterialCount(), 0u);

    game.startGame(0);
    driver.press(key::Z);
    // Fire is held throughout, and a frame is drawn on every hundredth pass, six in all, so both
    // updating and drawing run with the files absent.
    for (int i = 0; i < 600; ++i) {
        driver.tick();
        if (i % 100 == 0) {
            driver.frame();
        }
    }
    // The ship flew in and fired, silently.
    EXPECT_NE(game.getPlayer(), nullptr);
    EXPECT_GT(game.frameCount, 500);
}

TEST(GameAssets, TheHighScoreIsReadAtStartAndWrittenAtExit)
{
    {
        // The inner block destroys this driver before the second one is built.
        test::GameDriver driver;
        EXPECT_STREQ(driver.game().highScore->text(), "000000000000");
        driver.endGame();
        EXPECT_EQ(driver.folder().read("Media/option.ini"), "HighScore=000000000000\r\n");
    }
    test::GameDriverOptions options;
    // The unrelated first line is passed over when reading, and it is gone after the exit: the
    // file is written anew with the high score alone.
    options.optionFile = "Other=1\r\nHighScore=000000001230\r\n";
    test::GameDriver driver(options);
    Game& game = driver.game();
    EXPECT_STREQ(game.highScore->text(), "000000001230");
    game.startGame(0);
    // 2000 beats the stored 1230, so the high score has to follow the score for the new value to
    // reach the file.
    game.addScore(2000);
    driver.endGame();
    EXPECT_EQ(driver.folder().read("Media/option.ini"), "HighScore=000000002000\r\n");
}
