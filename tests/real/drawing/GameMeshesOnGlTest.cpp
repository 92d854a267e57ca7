// Every mesh of the game's data folder drawn through the framework's Mesh on the GL
// renderer, at the scale and turn the game draws it with, under the game's camera and
// light, and the title picture with the menu in the game's font. The frames are written
// to game-meshes-small.png, game-meshes-large.png and game-title.png in the build
// folder, to be looked at.
#include "GlDrawingTest.h"
#include "framework/drawing/BitmapFont.h"
#include "framework/drawing/Mesh.h"
#include "framework/drawing/Texture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>

namespace {

using namespace platform::gfx;
using testsupport::brightness;
using testsupport::CHARSET;
using testsupport::MEDIA;

// SetUp loads each of these names into the fixture's mesh map. A Placement may only name a mesh
// listed here, because draw looks it up with at(), which throws for an unknown key.
const char* const MESH_NAMES[] = {"obj1",  "beam",  "crash_1", "crash_2", "obj2",    "big1",    "obj3",
                                  "obj4",  "item1", "item2",   "effect1", "bg1",     "ship",    "shot",
                                  "obj5",  "obj6",  "bomb1",   "bomb2",   "bomb3",   "bomb4",   "bomb5",
                                  "bullet1", "bullet2", "needle1", "needle2"};

// One draw as the game makes it: play-field position and depth, scale, turns and order.
struct Placement {
    // The key into the fixture's mesh map; two placements may share a mesh and differ in scale and
    // turn, as SHIP and POD do.
    const char* mesh;
    // Printed under the drawn mesh in the saved frame and used as the trace text of a failed
    // check, so it tells apart placements that share a mesh.
    const char* label;
    float scaleX, scaleY, scaleZ;
    // In whole turns, not radians or degrees: 0.125 is 45 degrees, and the shot's 1.0 about y
    // brings it back to where it started.
    float rotationX, rotationY, rotationZ;
    int order;
    // Passed to drawAt as world y. With gameView's camera at y = 100 looking down, -100 is nearer
    // than -700, and the orthographic projection keeps the size the same at either depth.
    float depth;
};

// What the game draws with each mesh, at a moment of its life; tilt 0.125 is the
// ship's, the enemies' and the items' own tilt.
const Placement SMALL_THINGS[] = {
    {"ship", "SHIP", 1, 1, 1, 0.125f, 0, -0.06f, 15, -400},
    {"ship", "POD", 0.6f, 0.6f, 0.6f, 0.125f, 0, 0, 15, -400},
    {"shot", "SHOT", 1, 1, 1, 0, 1.0f, 0, 15, -500},
    {"beam", "BEAM", 1, 1, 1, 0, 0, 0, 15, -500},
    {"bullet1", "BULLET1", 1, 1, 1, 0, 0.1f, 0, 15, -100},
    {"bullet2", "BULLET2", 1, 1, 1, 0, 0.1f, 0, 15, -100},
    {"needle1", "NEEDLE1", 1, 1, 1, 0, 0.3f, 0, 15, -100},
    {"needle2", "NEEDLE2", 1, 1, 1, 0, 0.3f, 0, 15, -100},
    {"item1", "ITEM1", 1, 1, 1, 0.125f, 0.05f, 0, 15, -300},
    {"item2", "ITEM2", 3, 3, 3, 0.125f, 0.05f, 0, 15, -300},
    {"bomb5", "BOMB5", 2, 2, 2, 0.125f, 0.05f, 0, 15, -300},
    {"crash_1", "CRASH1", 3, 1, 3, 0, 0, 0, 15, -600},
    {"crash_2", "SPARK", 0.6f, 0.6f, 0.6f, 0, 0, 0, 0, -600},
    {"crash_2", "SHIELD", 3.5f, 1, 3.5f, 0, 0.3f, 0, 2, -500},
    {"effect1", "EFFECT1", 0.5f, 0.5f, 0.5f, 0, 0.25f, 0, 2, -600},
    {"obj1", "OBJ1", 1, 1, 1, 0.125f, 0.05f, 0, 15, -200},
    {"obj5", "OBJ5", 1, 1, 1, 0.125f, 0.05f, 0, 15, -200},
    {"obj2", "OBJ2", 1, 1, 1, 0.125f, 0.25f, 0, 15, -200},
    {"obj3", "OBJ3", 1, 1, 1, 0.125f, 0.05f, 0, 15, -200},
    {"obj4", "OBJ4", 1, 1, 1, 0.125f, 0, 0, 15, -200},
    {"obj6", "OBJ6", 1, 1, 1, 0.125f, 0, 0, 15, -200},
    {"bomb2", "BOMB2", 2, 2, 2, 0.2f, 0.1f, 0, 6, -700},
    {"bomb3", "BOMB3", 2, 2, 2, 0.2f, 0.1f, 0, 6, -700},
    {"bomb4", "BOMB4", 2, 2, 2, 0.2f, 0.1f, 0, 6, -700},
};

struct Spot {
    Placement draw;
    float x, y; // play field
};

// The places must leave the bottom left corner of the field dark: the test expects no lit pixel
// there until the background is drawn.
const Spot LARGE_THINGS[] = {
    {{"obj1", "BIG1", 3, 3, 3, 0.125f, 0.05f, 0, 15, -200}, -33, -33},
    {{"obj5", "BIG2", 3, 3, 3, 0.125f, 0.05f, 0, 15, -200}, 0, -33},
    {{"obj2", "BIG3", 3, 3, 3, 0.125f, 0.25f, 0, 15, -200}, 33, -33},
    {{"obj3", "BIG6", 3, 3, 3, 0.125f, 0.05f, 0, 15, -200}, -33, 0},
    {{"big1", "BOSS", 4, 4, 4, 0.125f, 0, 0, 15, -200}, 0, 2},
    {{"obj4", "BIG5", 3, 3, 3, 0.125f, 0, 0, 15, -200}, 33, 0},
    {{"obj6", "BIG4", 3, 3, 3, 0.125f, 0, 0, 15, -200}, -33, 33},
    {{"bomb1", "BOMB1", 3, 3, 3, 0.2f, 0.1f, 0, 6, -700}, 10, 33},
};

// Pixels lit inside the screen rectangle of a play-field box.
int litPixels(testsupport::GlTestContext& context, float x0, float y0, float x1, float y1)
{
    // The field runs from -50 to 50 on both axes with y growing downward, so one unit is 6.4
    // pixels across and 4.8 down. The box (-50, 45) to (-45, 50) becomes columns 0 to 31 and rows
    // 456 to 479. The ends are exclusive, so 50 stays inside the frame; a box reaching beyond the
    // field would index wrong or nonexistent pixels.
    const std::vector<Argb> all = context.pixels();
    int lit = 0;
    for (int y = static_cast<int>((y0 + 50) * 4.8f); y < static_cast<int>((y1 + 50) * 4.8f); ++y)
        for (int x = static_cast<int>((x0 + 50) * 6.4f); x < static_cast<int>((x1 + 50) * 6.4f); ++x)
            lit += brightness(all[static_cast<std::size_t>(y) * 640 + static_cast<std::size_t>(x)]) > 30 ? 1 : 0;
    return lit;
}

// Holds the meshes and the font for one test and turns play-field coordinates into the two systems
// in use: world units for meshes, screen pixels for text.
class GameMeshesOnGl : public testsupport::GlDrawingTest {
protected:
    void SetUp() override
    {
        GlDrawingTest::SetUp();
        // A failed ASSERT in the base SetUp only leaves that function, so without this check the
        // loading below would go on with a device that was not set up.
        if (HasFatalFailure())
            return;
        for (const char* name : MESH_NAMES)
            meshes[name] = std::make_unique<Mesh>(&device, MEDIA + "Model/" + name + ".x");
        font = std::make_unique<BitmapFont>(&device, MEDIA + "Font/fonts.png", nullptr, CHARSET, 0.03125f,
                                            0.14285715f, 8, 8, 2, 2);
    }

    void TearDown() override
    {
        // The meshes and the font were created on the base fixture's device, so they go before its
        // teardown. Both calls also work when SetUp returned early and nothing was loaded.
        meshes.clear();
        font.reset();
        GlDrawingTest::TearDown();
    }

    void draw(const Placement& p, float x, float y)
    {
        // World +z points up the screen while play-field y grows downward, hence the minus sign: a
        // thing at y = 33 is drawn at z = -33.
        meshes.at(p.mesh)->drawAt(x, p.depth, -y, p.scaleX, p.scaleY, p.scaleZ, p.rotationX, p.rotationY,
                                  p.rotationZ, p.order, 1.0f, false);
    }

    void label(const char* text, float x, float y)
    {
        font->drawTextShadow(text, (x + 50) * 6.4f, (y + 50) * 4.8f, 0xFFFFFFFFu, 0x80000000u);
    }

    std::map<std::string, std::unique_ptr<Mesh>> meshes;
    std::unique_ptr<BitmapFont> font;
};

TEST_F(GameMeshesOnGl, EveryMeshLoadsWithItsMaterials)
{
    for (const char* name : MESH_NAMES) {
        SCOPED_TRACE(name);
        const Mesh& mesh = *meshes.at(name);
        // Without this a mesh that failed to load would pass, since the texture loop would have
        // nothing to check.
        ASSERT_GT(mesh.getMaterialCount(), 0u);
        for (std::uint32_t i = 0; i < mesh.getMaterialCount(); ++i)
            EXPECT_EQ(mesh.getTexture(i) != nullptr, std::string(name) == "bg1");
    }
}

TEST_F(GameMeshesOnGl, SmallThingsShowAtTheirGameScale)
{
    // Six columns of four rows, each cell 100/6 wide and 25 high on the field.
    const float cellW = 100.0f / 6.0f;
    const float cellH = 25.0f;
    // The index gives the cell: n = 7 is column 1, row 1, so the mesh goes to x = -25, y = -13.75.
    // The 24 entries fill the grid exactly; one more would fall below the frame.
    int n = 0;
    for (const Placement& p : SMALL_THINGS) {
        const float x = -50 + cellW * (static_cast<float>(n % 6) + 0.5f);
        const float y = -50 + cellH * (static_cast<float>(n / 6) + 0.45f);
        draw(p, x, y);
        ++n;
    }
    n = 0;
    for (const Placement& p : SMALL_THINGS) {
        const float x0 = -50 + cellW * static_cast<float>(n % 6);
        const float y0 = -50 + cellH * static_cast<float>(n / 6);
        SCOPED_TRACE(p.label);
        // The lowest 4 units of the cell are left out and the label starts 3.5 above the cell's
        // bottom, so text never counts as lit mesh pixels.
        EXPECT_GT(litPixels(context, x0, y0, x0 + cellW, y0 + cellH - 4), 6);
        label(p.label, x0 + 0.5f, y0 + cellH - 3.5f);
        ++n;
    }
    context.savePng(std::string(VALMORET_BINARY_DIR) + "/game-meshes-small.png");
}

TEST_F(GameMeshesOnGl, LargeFormsAndTheBossShowOverTheBackground)
{
    for (const Spot& s : LARGE_THINGS)
        draw(s.draw, s.x, s.y);
    // Measured before the background is drawn, which would light these boxes by itself. Each box
    // is 10 units wide and high, about 64 by 48 pixels around the centre.
    for (const Spot& s : LARGE_THINGS) {
        SCOPED_TRACE(s.draw.label);
        EXPECT_GT(litPixels(context, s.x - 5, s.y - 5, s.x + 5, s.y + 5), 100);
    }
    // The dark corner is the baseline that makes the same count below prove the background was
    // drawn.
    EXPECT_EQ(litPixels(context, -50, 45, -45, 50), 0);
    // The scrolling background behind them, as it draws its four copies, fills the corners.
    for (int i = 0; i < 4; ++i)
        meshes.at("bg1")->drawAt(0, -800, -30.0f + 60.0f * static_cast<float>(i), 40, 40, 40, 0.125f, 0, 0, 8, 1.0f,
                                 true);
    // Each copy is 60 units high on screen, so those centred at -30 and 30 already cover z from
    // -60 to 60, more than the whole field.
    EXPECT_GT(litPixels(context, -50, 45, -45, 50), 100);
    EXPECT_GT(litPixels(context, 45, -50, 50, -45), 100);
    for (const Spot& s : LARGE_THINGS)
        label(s.draw.label, s.x - 6, s.y + 10);
    context.savePng(std::string(VALMORET_BINARY_DIR) + "/game-meshes-large.png");
}

TEST_F(GameMeshesOnGl, TitlePictureLeavesTheMenuLinesReadable)
{
    ::Texture title(&device, MEDIA + "Texture/title.png");
    ::Texture icon(&device, MEDIA + "Texture/ship.png");
    ASSERT_EQ(title.getImageWidth(), 640);
    ASSERT_EQ(title.getImageHeight(), 480);
    title.drawAt(0, 0, 0xFFFFFFFFu);
    // Taken after the picture but before any text, so the difference from the later frame is the
    // text alone.
    const std::vector<Argb> before = context.pixels();
    const char* const lines[] = {"START", "VIDEO CHANGE", "VIDEO SOUND OFF", "EXIT"};
    for (int i = 0; i < 4; ++i)
        font->drawText(lines[i], 256, 240.0f + 32.0f * static_cast<float>(i), i == 0 ? 0xFFFFFFFFu : 0xFF404040u);
    font->drawTextShadow("1P", 0, 0, 0xFFFFFFFFu, 0x80000000u);
    font->drawText("000000001230", 50, 0, 0xFFFFFFFFu);
    font->drawTextShadow("HIGH SCORE", 200, 0, 0x00000000u, 0xFFFFFFFFu);
    font->drawText("000000050000", 328, 0, 0xFFFFFFFFu);
    icon.drawAt(500, 0, 0xFFFFFFFFu);
    icon.drawAt(532, 0, 0xFFFFFFFFu);
    context.savePng(std::string(VALMORET_BINARY_DIR) + "/game-title.png");
    // Every menu line, the grey ones too, stands out from the picture under it.
    const std::vector<Argb> after = context.pixels();
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(lines[i]);
        int contrast = 0;
        for (int y = 240 + 32 * i; y < 248 + 32 * i; ++y)
            for (int x = 256; x < 256 + 8 * 5; ++x) {
                const std::size_t at = static_cast<std::size_t>(y) * 640 + static_cast<std::size_t>(x);
                // The largest difference counts, lighter or darker, so a single clear pixel is
                // enough. Blank pixels in the five 8-pixel cells, such as the one after EXIT, do
                // no harm.
                contrast = std::max(contrast, std::abs(brightness(after[at]) - brightness(before[at])));
            }
        EXPECT_GT(contrast, 150);
    }
}

} // namespace
