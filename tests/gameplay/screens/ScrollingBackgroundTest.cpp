// The scrolling background on the fake backend: the row's places by tick, the turn
// with the ship, the additive copies, and the scroll standing still while paused.
#include "framework/drawing/Mesh.h"
#include "gameplay/background/ScrollingBackground.h"
#include "gameplay/player/PlayerShip.h"
#include "gameplay/screens/ScreenTestSupport.h"
#include "platform/fake/FakeCodecs.h"
#include "platform/fake/FakeVideos.h"
#include "platform/gfx/DeviceState.h"
#include "video/VideoTexture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

namespace gfx = platform::gfx;

class ScrollingBackgroundTest : public test::ScreenGlobalsReset {
protected:
    // The driver member is complete before this body runs, so each test begins in a freshly
    // started game with the background's tick at 0.
    ScrollingBackgroundTest() { driver.game().startGame(0); }

    Game& game() { return driver.game(); }
    // Null when the pool holds no background, as on the title.
    ScrollingBackground* background() { return test::findObject<ScrollingBackground>(game().backgroundPool.get()); }

    // The model draws of one frame that stand at the background's depth.
    std::vector<platform::fake::DrawRecord> rowDraws()
    {
        driver.device().clearLog();
        driver.frame();
        std::vector<platform::fake::DrawRecord> row;
        for (const auto& draw : driver.device().draws()) {
            // The matrices keep the translation in their fourth row, so m[3][1] is the y position.
            // Flat draws are left out first.
            if (!draw.screenSpace && draw.state.transform(gfx::TransformKind::World).m[3][1] == -800.0f) {
                row.push_back(draw);
            }
        }
        return row;
    }

    // Four copies at z offset, offset + 60, + 120, + 180, with the turn about z.
    void expectRow(float offset, float turn, const std::string& label)
    {
        const auto row = rowDraws();
        // Leaves the function on a wrong count, so the loop below never indexes past the row.
        ASSERT_EQ(row.size(), 4u) << label;
        for (int i = 0; i < 4; ++i) {
            const gfx::Matrix expected = Mesh::worldMatrix({0.0f, -800.0f, offset + 60.0f * static_cast<float>(i)},
                                                           {40.0f, 40.0f, 40.0f}, {0.125f, 0.0f, turn}, 8);
            const gfx::Matrix& world = row[i].state.transform(gfx::TransformKind::World);
            for (int r = 0; r < 4; ++r) {
                for (int c = 0; c < 4; ++c) {
                    EXPECT_FLOAT_EQ(world.m[r][c], expected.m[r][c]) << label << " copy " << i << " [" << r << "][" << c
                                                                     << "]";
                }
            }
            // A destination factor of one keeps all of what is already drawn and adds the copy on
            // top.
            EXPECT_EQ(row[i].state.renderState(gfx::RenderState::DestBlend), gfx::stateValue(gfx::Blend::One))
                << label;
            EXPECT_EQ(row[i].state.material.diffuse.a, 1.0f) << label;
        }
    }

    // The first texel of the video's texture: the frame number of the last upload.
    static std::uint32_t shownTexel()
    {
        std::uint32_t texel = 0;
        const auto& texels = static_cast<platform::fake::FakeTexture*>(backgroundVideoTexture)->texels(0);
        // Copies the bytes out instead of casting the pointer, so alignment does not matter. The
        // cast to the fake texture holds because the tests run on the fake backend.
        std::memcpy(&texel, texels.data(), sizeof texel);
        return texel;
    }

    static std::uint32_t texelOfFrame(int frame)
    {
        // Uses the default video description, so the frame numbers expected here hold for a video
        // with those default settings.
        return platform::fake::FakeVideoSource::texelOf(platform::fake::FakeVideoSpec{}, frame);
    }

    test::GameDriver driver;
};

TEST_F(ScrollingBackgroundTest, EveryGameHasOneAndTheTitleNone)
{
    EXPECT_EQ(test::GameDriver::countObjects(game().backgroundPool.get()), 1);
    // The return takes effect in the following tick, and the background goes with the game it
    // belonged to.
    game().requestReturnToTitle();
    driver.tick();
    EXPECT_EQ(test::GameDriver::countObjects(game().backgroundPool.get()), 0);
    EXPECT_TRUE(rowDraws().empty());
}

TEST_F(ScrollingBackgroundTest, TheRowSlidesAUnitPerTickAndJumpsBackEveryHundredTwenty)
{
    struct Case {
        int tick;
        float offset;
    };
    // The offset is minus the remainder of tick by 120: 121 gives -1 and 359 gives -119. The jump
    // is two spacings of 60, so copies that would have reached -120, -60, 0 and 60 stand at 0, 60,
    // 120 and 180, and the places 0 and 60 stay filled.
    const Case cases[] = {{0, 0.0f}, {1, -1.0f}, {119, -119.0f}, {120, 0.0f}, {121, -1.0f}, {359, -119.0f}};
    for (const Case& c : cases) {
        // The tick is set directly, and expectRow only draws, so the value is not moved on before
        // it is checked.
        background()->tick = c.tick;
        expectRow(c.offset, 0.0f, "tick " + std::to_string(c.tick));
    }
}

TEST_F(ScrollingBackgroundTest, TheRowTurnsAgainstTheShipsSide)
{
    struct Case {
        float shipX;
        float turn;
    };
    // The turn is the ship's x divided by -400: 20 gives -0.05 and 46 gives -0.115.
    const Case cases[] = {{20.0f, -0.05f}, {-20.0f, 0.05f}, {46.0f, -0.115f}, {0.0f, 0.0f}};
    for (const Case& c : cases) {
        game().getPlayer()->x = c.shipX;
        expectRow(0.0f, c.turn, "ship at " + std::to_string(c.shipX));
    }
}

TEST_F(ScrollingBackgroundTest, WithoutAShipTheRowIsNotTurned)
{
    // At x 30 the row would be turned by -0.075. Moving the ship before taking it away shows that
    // its last place is not remembered.
    game().getPlayer()->x = 30.0f;
    game().setPlayer(nullptr);
    expectRow(0.0f, 0.0f, "no ship");
}

TEST_F(ScrollingBackgroundTest, TheScrollStandsStillWhilePausedOrHalted)
{
    driver.tick(30);
    // The background scrolls from the start of the game, one unit per tick, and does not wait for
    // get ready to end.
    EXPECT_EQ(background()->tick, 30);
    game().setPaused(true);
    driver.tick(40);
    EXPECT_EQ(background()->tick, 30);
    expectRow(-30.0f, 0.0f, "paused");
    game().setPaused(false);
    driver.tick();
    EXPECT_EQ(background()->tick, 31);
    // Halting is a flag of its own beside the pause; here the pause is already off, so the halt
    // alone holds the scroll.
    game().halted = true;
    driver.tick(10);
    EXPECT_EQ(background()->tick, 31);
}

} // namespace

namespace {

// The stand-in models carry no texture; here "bg1" gets its own picture, as the real
// model has, which the game start replaces with the video's.
TEST_F(ScrollingBackgroundTest, TheRowCarriesTheVideosTexture)
{
    // Goes back to the title first, so that no running background uses the mesh while it is
    // replaced.
    game().requestReturnToTitle();
    driver.tick();
    const std::string path = driver.mediaPath("Model/bg1.x");
    platform::gfx::MeshData model;
    model.vertices = {{{-1, 0, -1}, {0, 1, 0}, {0, 1}}, {{0, 0, 1}, {0, 1, 0}, {0.5f, 0}}, {{1, 0, -1}, {0, 1, 0}, {1, 1}}};
    model.indices = {0, 1, 2};
    model.subsets = {{0, 3}};
    model.materials.resize(1);
    model.materials[0].diffuse = {1, 1, 1, 1};
    model.materials[0].textureFile = "bg1.png";
    // The fake codec is given the model under the bytes of the file on disk. This has to come
    // before the Mesh below is built from that path, or it would load the model known until then.
    platform::fake::fakeMeshCodec().addMesh(driver.folder().read("Media/Model/bg1.x"), model);
    game().bg1Mesh = std::make_unique<Mesh>(game().graphics->device(), path);
    platform::gfx::Texture* own = game().bg1Mesh->firstTexture();
    // Makes sure that the model really has a picture of its own. Without one, the check at the end
    // would not show that anything was replaced.
    ASSERT_NE(own, nullptr);
    ASSERT_NE(backgroundVideoTexture, nullptr);

    // Started only after the mesh is swapped, because it is the start that puts the video's
    // texture on it.
    game().startGame(0);
    const auto row = rowDraws();
    ASSERT_EQ(row.size(), 4u);
    for (const auto& draw : row) {
        EXPECT_EQ(draw.state.stages[0].texture, backgroundVideoTexture);
    }
}

// The newest frame reaches the texture only when the background draws.
TEST_F(ScrollingBackgroundTest, EachDrawFirstUploadsTheVideosNewestFrame)
{
    platform::fake::fakeVideos().advance(1.0);
    driver.frame();
    // One second of video brings frame 30, so the fake runs at 30 frames a second.
    EXPECT_EQ(shownTexel(), texelOfFrame(30));
    game().requestReturnToTitle();
    driver.tick();
    game().startGame(0);
    // Moves the video on so that a newer frame is waiting. Otherwise an unchanged texel would not
    // tell a missing upload from a repeated one.
    platform::fake::fakeVideos().advance(0.5);
    const std::uint32_t before = shownTexel();
    game().backgroundPool->destroyAll();
    driver.frame();
    EXPECT_EQ(shownTexel(), before) << "no background, no upload";
}

TEST_F(ScrollingBackgroundTest, DuringAPauseTheRowStandsAndTheVideoPlaysOn)
{
    driver.tick(20);
    game().setPaused(true);
    // Draws once before the video moves, so that the first texel is the frame shown at the start
    // of the pause.
    driver.frame();
    const std::uint32_t first = shownTexel();
    platform::fake::fakeVideos().advance(0.5);
    driver.tick(30);
    // The row stays where the 20 ticks before the pause left it. This call also draws, so the
    // newest frame has been uploaded before the texel is read below: half a second at 30 frames a
    // second is frame 15.
    expectRow(-20.0f, 0.0f, "paused");
    EXPECT_NE(shownTexel(), first);
    EXPECT_EQ(shownTexel(), texelOfFrame(15));
}

} // namespace
