// Single-byte text from one texture of equal glyph cells: the n-th byte of the charset
// is the glyph of the n-th cell, counting row by row from the top-left.
#pragma once

#include "framework/drawing/Texture.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>

class BitmapFont {
public:
    // Requires 0 < cellU <= 1, so that a row holds at least one cell.
    BitmapFont(platform::gfx::Device* device, const std::string& path, ArchiveReader* pack, const std::string& charset,
               float cellU, float cellV, float charWidth, float charHeight, float shadowDx, float shadowDy);

    // The text with its first glyph's top-left at (x, y); every byte advances the pen.
    void drawText(const std::string& text, float x, float y, std::uint32_t colour);
    // The text over its shadow, drawn first at the shadow offset.
    void drawTextShadow(const std::string& text, float x, float y, std::uint32_t colour, std::uint32_t shadowColour);
    void drawChar(unsigned char byte, float x, float y, std::uint32_t colour);
    void drawCharShadow(unsigned char byte, float x, float y, std::uint32_t colour, std::uint32_t shadowColour);
    void drawTextScaled(const std::string& text, float x, float y, float scaleX, float scaleY, std::uint32_t colour);

    // Whether the byte has a glyph.
    bool hasGlyph(unsigned char byte) const { return glyphU[byte] >= 0.0f && glyphV[byte] >= 0.0f; }
    float getGlyphU(unsigned char byte) const { return glyphU[byte]; }
    float getGlyphV(unsigned char byte) const { return glyphV[byte]; }
    Texture* getTexture() const { return texture.get(); }

private:
    void drawGlyph(unsigned char byte, float x, float y, float width, float height, std::uint32_t colour);

    std::unique_ptr<Texture> texture;
    std::array<float, 256> glyphU{};
    std::array<float, 256> glyphV{};
    float cellU;
    float cellV;
    float charWidth;
    float charHeight;
    float shadowDx;
    float shadowDy;
};
