// The font's cells read back into characters from the fake device's draw records.
#include "gameplay/screens/ScreenTextReader.h"

#include <algorithm>
#include <cmath>

namespace test {

namespace {

// The pen step between neighbouring characters. Both reading runs back and predicting them rely on
// it, so it has to match the font's spacing.
constexpr float GLYPH_WIDTH = 8.0f;
// The heads-up display's rows, text and shadow.
constexpr float TOP_ROW_END = 2.0f;

// The character whose cell starts at (u, v), or 0 when none does.
char characterAt(const BitmapFont& font, float u, float v)
{
    // Starts at 1 because 0 is the answer for no match. The cell corners are compared with a small
    // tolerance, not for exact equality.
    for (int byte = 1; byte < 256; ++byte) {
        const auto c = static_cast<unsigned char>(byte);
        if (font.hasGlyph(c) && std::fabs(font.getGlyphU(c) - u) < 1e-6f && std::fabs(font.getGlyphV(c) - v) < 1e-6f) {
            return static_cast<char>(c);
        }
    }
    return 0;
}

} // namespace

// Lets failed comparisons print a run in readable form. The stream is set back to decimal so that
// numbers printed later do not come out in hex.
std::ostream& operator<<(std::ostream& out, const TextRun& run)
{
    return out << '"' << run.text << "\" at (" << run.x << ", " << run.y << ") colour " << std::hex << run.colour
               << std::dec;
}

std::vector<TextRun> drawnTexts(GameDriver& driver)
{
    const BitmapFont& font = *driver.game().font;
    const platform::gfx::Texture* fontTexture = font.getTexture()->getTexture();
    std::vector<TextRun> runs;
    float pen = 0.0f;
    for (const auto& draw : driver.device().draws()) {
        // Keeps the flat draws that use the font's texture. The check for no vertices also
        // protects the reads of the first vertex below.
        if (!draw.screenSpace || draw.vertices.empty() || draw.state.stages[0].texture != fontTexture) {
            continue;
        }
        // Takes the smallest coordinates over the quad, so its top left corner is found whatever
        // order the vertices come in.
        float left = draw.vertices[0].x;
        float top = draw.vertices[0].y;
        float u = draw.vertices[0].u;
        float v = draw.vertices[0].v;
        for (const auto& vertex : draw.vertices) {
            left = std::min(left, vertex.x);
            top = std::min(top, vertex.y);
            u = std::min(u, vertex.u);
            v = std::min(v, vertex.v);
        }
        const char c = characterAt(font, u, v);
        const std::uint32_t colour = draw.vertices[0].colour;
        // A glyph joins only the run drawn last, and only to its right by whole pen steps. With
        // the pen at 288, a glyph at 296 follows directly and one at 304 adds one blank. A shadow
        // differs in colour and starts its own run.
        const bool joins = !runs.empty() && runs.back().y == top && runs.back().colour == colour && left > pen &&
                           std::fmod(left - pen, GLYPH_WIDTH) == 0.0f;
        if (joins) {
            runs.back().text.append(static_cast<std::size_t>((left - pen) / GLYPH_WIDTH) - 1, ' ');
            runs.back().text.push_back(c);
        } else {
            runs.push_back({std::string(1, c), left, top, colour});
        }
        // The pen keeps the last glyph's left edge, not its right one, which is why the blanks
        // above are the steps less one.
        pen = left;
    }
    return runs;
}

std::vector<TextRun> textsOfFrame(GameDriver& driver)
{
    // The device's log gathers draws until it is cleared, so without this the runs of earlier
    // frames would be read too.
    driver.device().clearLog();
    driver.frame();
    return drawnTexts(driver);
}

std::vector<TextRun> messagesOfFrame(GameDriver& driver, std::uint32_t colour)
{
    std::vector<TextRun> messages;
    for (const TextRun& run : textsOfFrame(driver)) {
        if (run.colour == colour && run.y > TOP_ROW_END) {
            messages.push_back(run);
        }
    }
    return messages;
}

TextRun expectedRun(GameDriver& driver, const std::string& text, float x, float y, std::uint32_t colour)
{
    const BitmapFont& font = *driver.game().font;
    auto shown = [&](char c) { return font.hasGlyph(static_cast<unsigned char>(c)); };
    const auto first = std::find_if(text.begin(), text.end(), shown);
    // The base of the reverse iterator lies one past the last character shown. If the font has
    // none of them, first is the end and last the beginning, so the loop does not run and the text
    // stays empty.
    const auto last = std::find_if(text.rbegin(), text.rend(), shown).base();
    TextRun run{"", x + GLYPH_WIDTH * static_cast<float>(first - text.begin()), y, colour};
    for (auto c = first; c < last; ++c) {
        // A character the font lacks inside the text becomes a blank, just as drawnTexts fills a
        // skipped pen step, so the two runs compare equal.
        run.text.push_back(shown(*c) ? *c : ' ');
    }
    return run;
}

} // namespace test
