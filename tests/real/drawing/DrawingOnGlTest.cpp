// The framework's drawing classes on real GL with the real decoders: the game's own
// background and ship models, a texture and text in the game's font, read back under
// Xvfb; the frame is also written to drawing-frame.png in the build folder to look at.
#include "GlDrawingTest.h"
#include "framework/drawing/BitmapFont.h"
#include "framework/drawing/Mesh.h"
#include "framework/drawing/ScreenQuad.h"
#include "framework/drawing/Texture.h"

#include <gtest/gtest.h>

namespace {

using namespace platform::gfx;

using testsupport::brightness;
using testsupport::CHARSET;
using testsupport::MEDIA;

using DrawingOnGlTest = testsupport::GlDrawingTest;

TEST_F(DrawingOnGlTest, GameModelsTextureAndTextDraw)
{
    Mesh background(&device, MEDIA + "Model/bg1.x");
    Mesh ship(&device, MEDIA + "Model/ship.x");
    ::Texture icon(&device, MEDIA + "Texture/ship.png");
    BitmapFont font(&device, MEDIA + "Font/fonts.png", nullptr, CHARSET, 0.03125f, 0.14285715f, 8, 8, 2, 2);
    ASSERT_GT(background.getMaterialCount(), 0u);
    ASSERT_NE(background.firstTexture(), nullptr);
    ASSERT_GT(ship.getMaterialCount(), 0u);
    ASSERT_NE(icon.getTexture(), nullptr);
    ASSERT_NE(font.getTexture()->getTexture(), nullptr);

    // Four copies of the background as the scrolling background draws them (scale 40, tilted
    // an eighth of a turn, added onto the frame); the ship above them at the centre.
    for (int i = 0; i < 4; ++i)
        background.drawAt(0, -800, -30.0f + 60.0f * static_cast<float>(i), 40, 40, 40, 0.125f, 0, 0, 8, 1.0f, true);
    ship.drawAt(0, -400, 0, 3, 3, 3, 0, 0, 0, 0, 1.0f, false);
    icon.drawAt(500, 0, 0xFFFFFFFFu);
    drawRect(&device, 0, 8, 240, 8, 0xC0FF0000u);
    font.drawTextShadow("SCORE 000000001230", 8, 24, 0xFFFFFFFFu, 0x80000000u);
    font.drawTextShadow("HI 0123456789", 8, 40, 0xFFFFFF00u, 0x80000000u);
    context.savePng(std::string(VALMORET_BINARY_DIR) + "/drawing-frame.png");

    // The ship covers the centre with a lit colour, the background the corner.
    EXPECT_GT(brightness(context.pixel(320, 240)), 0);
    EXPECT_GT(brightness(context.pixel(20, 460)), 0);
    // The icon sits at (500, 0) to (532, 32).
    const std::vector<Argb> all = context.pixels();
    int iconLit = 0;
    for (int y = 0; y < 32; ++y)
        for (int x = 500; x < 532; ++x)
            iconLit += brightness(all[y * 640 + x]) > 0 ? 1 : 0;
    EXPECT_GT(iconLit, 0);
    // The gauge: three quarters red over the dark background.
    const Argb gauge = context.pixel(100, 12);
    EXPECT_GE(static_cast<int>((gauge >> 16) & 0xFF), 191);
    EXPECT_LT(static_cast<int>((gauge >> 8) & 0xFF), 64);
    // The text: white glyph pixels inside the first line, none left of it.
    int white = 0;
    for (int y = 24; y < 32; ++y)
        for (int x = 8; x < 8 + 18 * 8; ++x)
            white += (all[y * 640 + x] & 0xFFFFFFu) == 0xFFFFFFu ? 1 : 0;
    EXPECT_GT(white, 20);
    for (int y = 24; y < 34; ++y)
        for (int x = 0; x < 8; ++x)
            EXPECT_NE(all[y * 640 + x] & 0xFFFFFFu, 0xFFFFFFu) << x << "," << y;
}

TEST_F(DrawingOnGlTest, MissingFilesDrawNothing)
{
    Mesh mesh(&device, MEDIA + "Model/no-such-model.x");
    ::Texture texture(&device, MEDIA + "Texture/no-such-picture.png");
    BitmapFont font(&device, MEDIA + "Font/no-such-font.png", nullptr, CHARSET, 0.03125f, 0.14285715f, 8, 8, 2, 2);
    mesh.drawAt(0, -400, 0, 1, 1, 1, 0, 0, 0, 0, 1.0f, false);
    texture.drawAt(10, 10, 0xFFFFFFFFu);
    const std::vector<Argb> all = context.pixels();
    for (Argb p : all)
        ASSERT_EQ(p & 0xFFFFFFu, 0u);
    // A font without its picture draws its glyphs as plain quads in the colour.
    font.drawText("A", 100, 100, 0xFFFFFFFFu);
    EXPECT_EQ(context.pixel(104, 104) & 0xFFFFFFu, 0xFFFFFFu);
}

} // namespace
