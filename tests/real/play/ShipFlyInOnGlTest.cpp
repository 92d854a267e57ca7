// A play started on the real backend: after Game::startGame the ship flies in from
// below the field to its start, drawn by GL over the background video; frames read
// back from the back buffer, checked where the ship should be and written as PNGs
// to build/e2e-shots/.
#include "gameplay/game/Game.h"
#include "gameplay/player/PlayerShip.h"
#include "platform/files/Files.h"
#include "platform/gl/GlDevice.h"
#include "platform/sdl/RealBackend.h"
#include "real/e2e/ScreenGrab.h"
#include "support/ProjectMedia.h"
#include "support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

namespace {

namespace fs = std::filesystem;
using platform::gfx::Argb;

constexpr int WIDTH = 640;
constexpr int HEIGHT = 480;
// Rows to leave out: the heads-up display (its text and 32-pixel life icons) and
// the "GET READY" line.
constexpr int HUD_BOTTOM = 34;
constexpr int TEXT_TOP = 236;
constexpr int TEXT_BOTTOM = 252;
// The 100 x 100 field on 640 x 480 pixels, its middle at the screen's.
constexpr float PIXELS_PER_UNIT_Y = 4.8f;
constexpr float PIXELS_PER_UNIT_X = 6.4f;

struct Spot {
    float x = 0.0f;
    float y = 0.0f;
    int pixels = 0;
};

class ShipFlyInOnGl : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Laid out as the program is: Media/ beside it and under the folder it runs in.
        test::linkProjectMedia(scratch.file("Media"));
        startFolder = fs::current_path();
        fs::current_path(scratch.path());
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
        fs::current_path(startFolder);
    }

    // One frame as the main loop draws it, presented, kept as a PNG.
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
        testsupport::savePng(frame, std::string(VALMORET_BINARY_DIR) + "/e2e-shots/" + name + ".png");
        graphics.present();
        return pixels;
    }

    // The middle of the near-white pixels (the ship's hull) outside the text rows.
    static Spot whiteSpot(const std::vector<Argb>& pixels)
    {
        Spot spot;
        for (int y = HUD_BOTTOM; y < HEIGHT; ++y) {
            if (y >= TEXT_TOP && y < TEXT_BOTTOM) {
                continue;
            }
            for (int x = 0; x < WIDTH; ++x) {
                const Argb p = pixels[static_cast<std::size_t>(y * WIDTH + x)];
                if ((p >> 16 & 0xFF) >= 0xC0 && (p >> 8 & 0xFF) >= 0xC0 && (p & 0xFF) >= 0xC0) {
                    spot.x += static_cast<float>(x);
                    spot.y += static_cast<float>(y);
                    ++spot.pixels;
                }
            }
        }
        if (spot.pixels > 0) {
            spot.x /= static_cast<float>(spot.pixels);
            spot.y /= static_cast<float>(spot.pixels);
        }
        return spot;
    }

    test::ScratchFolder scratch;
    fs::path startFolder;
};

TEST_F(ShipFlyInOnGl, TheShipFliesInFromBelowTheFieldToItsStart)
{
    ASSERT_EQ(gameInstance->graphics->width(), WIDTH);
    ASSERT_EQ(gameInstance->graphics->height(), HEIGHT);
    gameInstance->startGame(0);
    ASSERT_NE(gameInstance->getPlayer(), nullptr);
    struct Sample {
        int tick;
        const char* name;
    };
    std::optional<Spot> last;
    int tick = 0;
    for (const Sample sample : {Sample{10, "fly-in-10"}, Sample{40, "fly-in-40"}, Sample{59, "fly-in-59"}}) {
        for (; tick < sample.tick; ++tick) {
            gameInstance->update();
        }
        const PlayerShip* ship = gameInstance->getPlayer();
        ASSERT_NE(ship, nullptr);
        const Spot spot = whiteSpot(drawFrame(sample.name));
        // The field's y grows upwards from its middle.
        const float expectedRow = static_cast<float>(HEIGHT) / 2 + ship->y * PIXELS_PER_UNIT_Y;
        const float expectedColumn = static_cast<float>(WIDTH) / 2 + ship->x * PIXELS_PER_UNIT_X;
        if (expectedRow > HEIGHT + 20) {
            EXPECT_EQ(spot.pixels, 0) << "tick " << sample.tick << ": the ship is still below the field";
            continue;
        }
        EXPECT_GT(spot.pixels, 30) << "tick " << sample.tick;
        EXPECT_NEAR(spot.y, expectedRow, 6.0f) << "tick " << sample.tick;
        EXPECT_NEAR(spot.x, expectedColumn, 6.0f) << "tick " << sample.tick;
        if (last && last->pixels > 30 && expectedRow < HEIGHT - 20) {
            EXPECT_LT(spot.y, last->y) << "the ship climbs";
        }
        last = spot;
    }
}

} // namespace
