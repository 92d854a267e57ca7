// The game's screens on the real backend under Xvfb: a real Game draws its title menu
// and the game-clear screen's credits on the GL device, read back from the back
// buffer and written as PNGs to the build folder, to be looked at.
#include "gameplay/game/Game.h"
#include "gameplay/screens/GameClearScreen.h"
#include "gameplay/screens/TitleScreen.h"
#include "platform/files/Files.h"
#include "platform/gl/GlDevice.h"
#include "platform/sdl/RealBackend.h"
#include "real/drawing/PngFiles.h"
#include "support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using platform::gfx::Argb;

constexpr int WIDTH = 640;

// The data linked into a scratch folder, so the high score the Game saves stays there.
void linkMedia(const test::ScratchFolder& scratch)
{
    const fs::path source = fs::path(VALMORET_SOURCE_DIR) / "data" / "Media";
    for (const auto& entry : fs::recursive_directory_iterator(source)) {
        const fs::path target = fs::path(scratch.file("Media")) / fs::relative(entry.path(), source);
        if (entry.is_directory()) {
            fs::create_directories(target);
        } else if (entry.path().filename() != "option.ini") {
            fs::create_directories(target.parent_path());
            fs::create_symlink(entry.path(), target);
        }
    }
}

class GameScreensOnGl : public ::testing::Test {
protected:
    void SetUp() override
    {
        linkMedia(scratch);
        platform::real::installRealBackend();
        platform::files::overrideProgramFilePath(scratch.file("game"));
        gameInstance = new Game();
        gameInstance->restoreDeviceObjects();
    }

    void TearDown() override
    {
        delete gameInstance;
        gameInstance = nullptr;
        platform::files::overrideProgramFilePath("");
    }

    // One frame of the game, its pixels kept and written to the build folder.
    std::vector<Argb> drawFrame(const std::string& name)
    {
        Graphics& graphics = *gameInstance->graphics;
        graphics.beginScene();
        gameInstance->render();
        graphics.endScene();
        auto pixels = static_cast<platform::real::GlDevice*>(graphics.device())->readBackBuffer();
        platform::gfx::Image frame;
        frame.width = graphics.width();
        frame.height = graphics.height();
        frame.pixels = pixels;
        testsupport::writeFile(std::string(VALMORET_BINARY_DIR) + "/" + name + ".png", testsupport::encodePng(frame));
        graphics.present();
        return pixels;
    }

    // White pixels in the rows [top, top + 8) from x over `characters` glyphs.
    static int whiteIn(const std::vector<Argb>& pixels, int x, int top, int characters)
    {
        int white = 0;
        for (int y = top; y < top + 8; ++y) {
            for (int column = x; column < x + 8 * characters; ++column) {
                white += (pixels[static_cast<std::size_t>(y * WIDTH + column)] & 0xFFFFFFu) == 0xFFFFFFu ? 1 : 0;
            }
        }
        return white;
    }

    test::ScratchFolder scratch;
};

TEST_F(GameScreensOnGl, TheTitleMenuShowsItsPictureAndFourLines)
{
    ASSERT_EQ(gameInstance->graphics->width(), WIDTH);
    new TitleScreen();
    const auto pixels = drawFrame("screen-title");
    const char* const lines[] = {"START", "VIDEO CHANGE", "VIDEO SOUND OFF", "EXIT"};
    // The highlighted line is white; the others are grey, so none of theirs is.
    EXPECT_GT(whiteIn(pixels, 256, 240, 5), 20);
    for (int i = 1; i < 4; ++i) {
        EXPECT_EQ(whiteIn(pixels, 256, 240 + 32 * i, static_cast<int>(std::string(lines[i]).size())), 0) << lines[i];
    }
}

TEST_F(GameScreensOnGl, TheCreditsStandWhereTheRowsSay)
{
    auto* ending = new GameClearScreen();
    ending->tick = 1000;
    auto pixels = drawFrame("screen-credit");
    EXPECT_GT(whiteIn(pixels, 152, 272, 20), 20) << "PROGRAMMING ... VEMO";
    EXPECT_EQ(whiteIn(pixels, 152, 224, 21), 0) << "the game-clear rows are gone";
    EXPECT_EQ(whiteIn(pixels, 152, 304, 26), 0);

    ending->tick = 8000;
    pixels = drawFrame("screen-credit-last");
    EXPECT_GT(whiteIn(pixels, 152, 272, 19), 20);
    // The real-backend tests run the normal edition: "THE END." after eleven blanks.
    EXPECT_GT(whiteIn(pixels, 152 + 11 * 8, 304, 8), 20);
    EXPECT_EQ(whiteIn(pixels, 152, 304, 11), 0);
}

} // namespace
