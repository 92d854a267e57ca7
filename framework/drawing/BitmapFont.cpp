// The glyph table and text drawn glyph by glyph as texture quads.
#include "framework/drawing/BitmapFont.h"

#include <algorithm>
#include <cmath>

BitmapFont::BitmapFont(platform::gfx::Device* device, const std::string& path, ArchiveReader* pack,
                       const std::string& charset, float cellWidth, float cellHeight, float glyphWidth,
                       float glyphHeight, float shadowOffsetX, float shadowOffsetY)
    : texture(std::make_unique<Texture>(device, path, pack)), cellU(cellWidth), cellV(cellHeight),
      charWidth(glyphWidth), charHeight(glyphHeight), shadowDx(shadowOffsetX), shadowDy(shadowOffsetY)
{
    glyphU.fill(-1.0f);
    glyphV.fill(-1.0f);
    // A cell wider than the texture (or of no width) leaves no glyph rather than dividing by zero.
    if (!(cellU > 0.0f && cellU <= 1.0f))
        return;
    // A row wider than the charset holds it all; capping there keeps a tiny cell from
    // overflowing the column count and changes no cell.
    const double columnsFit = std::floor(1.0 / static_cast<double>(cellU));
    const auto columns = static_cast<std::size_t>(std::min(columnsFit, static_cast<double>(charset.size() + 1)));
    for (std::size_t i = 0; i < charset.size(); ++i) {
        const auto byte = static_cast<unsigned char>(charset[i]);
        // A byte listed twice keeps its last cell.
        glyphU[byte] = static_cast<float>(i % columns) * cellU;
        glyphV[byte] = static_cast<float>(i / columns) * cellV;
    }
}

void BitmapFont::drawGlyph(unsigned char byte, float x, float y, float width, float height, std::uint32_t colour)
{
    if (hasGlyph(byte))
        texture->draw(x, y, width, height, glyphU[byte], glyphV[byte], cellU, cellV, colour);
}

void BitmapFont::drawText(const std::string& text, float x, float y, std::uint32_t colour)
{
    drawTextScaled(text, x, y, 1.0f, 1.0f, colour);
}

void BitmapFont::drawTextShadow(const std::string& text, float x, float y, std::uint32_t colour,
                                std::uint32_t shadowColour)
{
    drawText(text, x + shadowDx, y + shadowDy, shadowColour);
    drawText(text, x, y, colour);
}

void BitmapFont::drawChar(unsigned char byte, float x, float y, std::uint32_t colour)
{
    drawGlyph(byte, x, y, charWidth, charHeight, colour);
}

void BitmapFont::drawCharShadow(unsigned char byte, float x, float y, std::uint32_t colour,
                                std::uint32_t shadowColour)
{
    drawChar(byte, x + shadowDx, y + shadowDy, shadowColour);
    drawChar(byte, x, y, colour);
}

void BitmapFont::drawTextScaled(const std::string& text, float x, float y, float scaleX, float scaleY,
                                std::uint32_t colour)
{
    const float width = scaleX * charWidth;
    const float height = scaleY * charHeight;
    float pen = x;
    for (const char c : text) {
        drawGlyph(static_cast<unsigned char>(c), pen, y, width, height, colour);
        pen += width;
    }
}
