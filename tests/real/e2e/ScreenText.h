// Reads the game's white bitmap-font text back from a picture of the screen: each
// 8 x 8 cell is matched against the glyphs of the font picture the game draws with.
#pragma once

#include "platform/gfx/Image.h"

#include <array>
#include <string>
#include <vector>

namespace testsupport {

class ScreenText {
public:
    // The glyphs of the game's "Media/Font/fonts.png"; none when it cannot be read.
    explicit ScreenText(const std::string& fontPicture);

    bool loaded() const { return !glyphs.empty(); }

    // The text of `count` cells from (x, y), each the best of the characters of
    // `alphabet` (or a blank), '~' where none fits.
    std::string read(const platform::gfx::Image& screen, int x, int y, int count,
                     const std::string& alphabet = CHARSET) const;

    // Whether the cells from (x, y) show `text`: each character fits its cell as
    // well as any other glyph does (a blank for ' '). Glyphs drawn between pixels
    // blur their thin strokes, so "0" and "O" fit alike.
    bool shows(const platform::gfx::Image& screen, int x, int y, const std::string& text) const;

private:
    static constexpr int CELL = 8;
    // The characters of the game's font in the order of its cells, row by row.
    static const std::string CHARSET;
    using Mask = std::array<bool, CELL * CELL>;
    enum class Seen { Ink, Background, Unsure };
    using Cell = std::array<Seen, CELL * CELL>;

    Cell cellAt(const platform::gfx::Image& screen, int x, int y) const;
    // Pixels where the glyph (a blank for ' ') and the cell plainly disagree.
    int differences(const Cell& cell, char c) const;

    std::vector<Mask> glyphs; // by charset index
};

} // namespace testsupport
