// Reads back the texts a frame drew with the game's font: each glyph quad is matched
// to its character by its texture cell, and glyphs in one colour on one row, one pen
// step apart, are joined into a run (a skipped step is a blank).
#pragma once

#include "support/GameDriver.h"

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

namespace test {

struct TextRun {
    std::string text;
    float x = 0.0f;
    float y = 0.0f;
    std::uint32_t colour = 0;

    bool operator==(const TextRun&) const = default;
};

std::ostream& operator<<(std::ostream& out, const TextRun& run);

// Every run of the last frame's draws, in drawing order.
std::vector<TextRun> drawnTexts(GameDriver& driver);

// Draws one frame and reads its runs.
std::vector<TextRun> textsOfFrame(GameDriver& driver);

// The runs of the frame in the colour, leaving out the heads-up display's top row.
std::vector<TextRun> messagesOfFrame(GameDriver& driver, std::uint32_t colour = 0xFFFFFFFFu);

// The run a text drawn at (x, y) shows: the font draws nothing for a character it
// lacks, so leading ones move the run right and trailing ones are not seen.
TextRun expectedRun(GameDriver& driver, const std::string& text, float x, float y,
                    std::uint32_t colour = 0xFFFFFFFFu);

} // namespace test
