// The bitmap font on the fake device: the glyph table and where each glyph is drawn.
#include "DrawingTestBase.h"
#include "framework/drawing/BitmapFont.h"

#include <gtest/gtest.h>

namespace {

using platform::fake::DrawRecord;

// Builds fonts over a generated image. The tests read the glyph table directly or inspect the
// recorded draws, one per visible glyph.
class BitmapFontTest : public DrawingTest {
protected:
    BitmapFont makeFont(const std::string& charset, float cellU = 1.0f / 32, float cellV = 1.0f / 7)
    {
        // The 512x112 image holds 32 columns and 7 rows of 16x16 texels, hence the default cell of
        // 1/32 by 1/7. Glyphs are drawn 16 wide and 20 high, and the last two values offset the
        // shadow by 2, 2.
        return BitmapFont(device.get(), addImageFile("fonts.png", 512, 112), nullptr, charset, cellU, cellV, 16, 20,
                          2, 2);
    }
};

// Where a glyph quad was drawn, and from which cell.
struct Glyph {
    float x, y, u, v;
    std::uint32_t colour;
};

// Compares vertices 0 and 3, the top-left and bottom-right corners of the quad, which fix its
// place, size and cell. A failed ASSERT leaves just this helper; the calling test goes on.
void expectGlyph(const DrawRecord& draw, const Glyph& glyph, float width = 16, float height = 20,
                 float du = 1.0f / 32, float dv = 1.0f / 7)
{
    ASSERT_EQ(draw.vertices.size(), 4u);
    EXPECT_FLOAT_EQ(draw.vertices[0].x, glyph.x);
    EXPECT_FLOAT_EQ(draw.vertices[0].y, glyph.y);
    EXPECT_FLOAT_EQ(draw.vertices[3].x, glyph.x + width);
    EXPECT_FLOAT_EQ(draw.vertices[3].y, glyph.y + height);
    EXPECT_FLOAT_EQ(draw.vertices[0].u, glyph.u);
    EXPECT_FLOAT_EQ(draw.vertices[0].v, glyph.v);
    EXPECT_FLOAT_EQ(draw.vertices[3].u, glyph.u + du);
    EXPECT_FLOAT_EQ(draw.vertices[3].v, glyph.v + dv);
    EXPECT_EQ(draw.vertices[0].colour, glyph.colour);
}

TEST_F(BitmapFontTest, GlyphTableCountsCellsRowByRow)
{
    // The 40 bytes run from '0' to 'W', so the space and 'a' tested below are outside the set.
    std::string charset;
    for (int i = 0; i < 40; ++i)
        charset.push_back(static_cast<char>('0' + i));
    BitmapFont font = makeFont(charset);
    struct Case {
        unsigned char byte;
        float u, v;
    };
    // Column and row are the index modulo and divided by 32: index 39 is column 7 of row 1, so u
    // is 7/32 and v is 1/7.
    const Case cases[] = {
        {'0', 0, 0},                       // index 0
        {'0' + 31, 31.0f / 32, 0},         // last cell of row 0
        {'0' + 32, 0, 1.0f / 7},           // the 33rd byte starts row 1
        {'0' + 39, 7.0f / 32, 1.0f / 7},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(font.hasGlyph(c.byte)) << c.byte;
        EXPECT_FLOAT_EQ(font.getGlyphU(c.byte), c.u) << c.byte;
        EXPECT_FLOAT_EQ(font.getGlyphV(c.byte), c.v) << c.byte;
    }
    for (unsigned char missing : {static_cast<unsigned char>(' '), static_cast<unsigned char>('a'),
                                  static_cast<unsigned char>(0x80), static_cast<unsigned char>(0xFF),
                                  static_cast<unsigned char>(0)}) {
        EXPECT_FALSE(font.hasGlyph(missing)) << int(missing);
        EXPECT_FLOAT_EQ(font.getGlyphU(missing), -1.0f);
        EXPECT_FLOAT_EQ(font.getGlyphV(missing), -1.0f);
    }
}

// Entries are filled in charset order and a later one overwrites: 'A' is at 0 first and then at 2,
// giving 2/32.
TEST_F(BitmapFontTest, ByteListedTwiceKeepsItsLastCell)
{
    BitmapFont font = makeFont("ABA");
    EXPECT_FLOAT_EQ(font.getGlyphU('A'), 2.0f / 32);
    EXPECT_FLOAT_EQ(font.getGlyphU('B'), 1.0f / 32);
}

// Where char is signed, 0x81 is negative, so text bytes must be converted to unsigned before they
// index the table.
TEST_F(BitmapFontTest, HighBytesLookUpTheirOwnEntries)
{
    const std::string charset = "A\x81\xFF";
    BitmapFont font = makeFont(charset);
    EXPECT_FLOAT_EQ(font.getGlyphU(0x81), 1.0f / 32);
    EXPECT_FLOAT_EQ(font.getGlyphU(0xFF), 2.0f / 32);
    EXPECT_FALSE(font.hasGlyph(0x82));
    // A Shift-JIS pair is two bytes, each looked up alone: 0x81 draws, 0x40 has no glyph.
    font.drawText("\x81\x40\xFF", 0, 0, 0xFFFFFFFFu);
    ASSERT_EQ(draws().size(), 2u);
    expectGlyph(draws()[0], {0, 0, 1.0f / 32, 0, 0xFFFFFFFFu});
    expectGlyph(draws()[1], {32, 0, 2.0f / 32, 0, 0xFFFFFFFFu});
}

TEST_F(BitmapFontTest, MissingGlyphsAdvanceThePen)
{
    BitmapFont font = makeFont("AB");
    // The pen moves 16 per byte, drawn or not: 'A' at 100, the space at 116, 'B' at 132, the
    // newline at 148, 'A' at 164. The newline is just another missing glyph, so y stays at 50.
    font.drawText("A B\nA", 100, 50, 0xFF00FF00u);
    ASSERT_EQ(draws().size(), 3u);
    expectGlyph(draws()[0], {100, 50, 0, 0, 0xFF00FF00u});
    expectGlyph(draws()[1], {132, 50, 1.0f / 32, 0, 0xFF00FF00u});
    expectGlyph(draws()[2], {164, 50, 0, 0, 0xFF00FF00u});
    // Every glyph is a texture draw: modulated, with the font's texture bound.
    EXPECT_EQ(draws()[0].state.stages[0].texture, font.getTexture()->getTexture());
}

// The whole shadow string is drawn before the text, so no shadow can cover a neighbouring letter.
TEST_F(BitmapFontTest, ShadowGoesFirstAtItsOffset)
{
    BitmapFont font = makeFont("AB");
    font.drawTextShadow("AB", 10, 20, 0xFFFFFFFFu, 0x80000000u);
    ASSERT_EQ(draws().size(), 4u);
    expectGlyph(draws()[0], {12, 22, 0, 0, 0x80000000u});
    expectGlyph(draws()[1], {28, 22, 1.0f / 32, 0, 0x80000000u});
    expectGlyph(draws()[2], {10, 20, 0, 0, 0xFFFFFFFFu});
    expectGlyph(draws()[3], {26, 20, 1.0f / 32, 0, 0xFFFFFFFFu});
}

TEST_F(BitmapFontTest, SingleCharactersAndScaledText)
{
    BitmapFont font = makeFont("AB");
    font.drawChar('B', 5, 6, 0xFFFFFFFFu);
    font.drawChar('C', 5, 6, 0xFFFFFFFFu);
    font.drawCharShadow('A', 5, 6, 0xFFFFFFFFu, 0x80000000u);
    font.drawTextScaled("BxA", 0, 0, 2.0f, 0.5f, 0xFFFFFFFFu);
    // One draw for 'B', none for the missing 'C', two for 'A' with its shadow and two for the
    // scaled text. Scaling by 2 and 0.5 makes glyphs 32x10 and also doubles the advance, so the
    // missing 'x' puts 'A' at 64.
    ASSERT_EQ(draws().size(), 5u);
    expectGlyph(draws()[0], {5, 6, 1.0f / 32, 0, 0xFFFFFFFFu});
    expectGlyph(draws()[1], {7, 8, 0, 0, 0x80000000u});
    expectGlyph(draws()[2], {5, 6, 0, 0, 0xFFFFFFFFu});
    expectGlyph(draws()[3], {0, 0, 1.0f / 32, 0, 0xFFFFFFFFu}, 32, 10);
    expectGlyph(draws()[4], {64, 0, 0, 0, 0xFFFFFFFFu}, 32, 10);
}

TEST_F(BitmapFontTest, EmptyTextDrawsNothing)
{
    BitmapFont font = makeFont("AB");
    font.drawText("", 0, 0, 0xFFFFFFFFu);
    font.drawTextShadow("", 0, 0, 0xFFFFFFFFu, 0x80000000u);
    EXPECT_TRUE(draws().empty());
}

TEST_F(BitmapFontTest, MissingFontImageDrawsGlyphsWithoutTexture)
{
    // Built directly, because makeFont would create the image. The font still has a texture
    // object, which holds no device texture, and the quads are drawn all the same.
    BitmapFont font(device.get(), folder.file("missing.png"), nullptr, "AB", 1.0f / 32, 1.0f / 7, 16, 20, 2, 2);
    EXPECT_EQ(font.getTexture()->getTexture(), nullptr);
    font.drawText("AB", 0, 0, 0xFFFFFFFFu);
    ASSERT_EQ(draws().size(), 2u);
    EXPECT_EQ(draws()[0].state.stages[0].texture, nullptr);
}

TEST_F(BitmapFontTest, TinyCellsPutTheWholeCharsetInTheFirstRow)
{
    // Far more columns than any count holds: every byte lies in row 0 at its own index.
    for (float cellU : {1e-12f, 1e-30f}) {
        BitmapFont font = makeFont("ABC", cellU);
        EXPECT_FLOAT_EQ(font.getGlyphU('A'), 0.0f) << cellU;
        EXPECT_FLOAT_EQ(font.getGlyphU('C'), 2.0f * cellU) << cellU;
        EXPECT_FLOAT_EQ(font.getGlyphV('C'), 0.0f) << cellU;
    }
}

TEST_F(BitmapFontTest, CellWiderThanTheTextureGivesNoGlyphs)
{
    // None of these gives a whole column: 0 has no finite count, 2 gives half a column and -0.5 a
    // negative number. The table must stay empty, since a column count of 0 cannot divide an
    // index.
    for (float cellU : {0.0f, 2.0f, -0.5f}) {
        BitmapFont font = makeFont("AB", cellU);
        EXPECT_FALSE(font.hasGlyph('A')) << cellU;
    }
}

} // namespace
