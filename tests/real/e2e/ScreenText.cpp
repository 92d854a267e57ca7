// Glyph matching: a cell's plainly white and plainly unwhite pixels against each
// glyph's inked texels; pixels between the two (blended edges) count for no glyph.
#include "ScreenText.h"

#include "platform/files/Files.h"
#include "platform/stb/StbImageCodec.h"

#include <algorithm>

namespace testsupport {

const std::string ScreenText::CHARSET = "0123456789@?{}ABCDEFGHIJKLMNOPQRSTUVWXYZ=.";

namespace {

constexpr int COLUMNS = 32;
// A glyph edge may blend with what is behind it; more than this is another glyph.
constexpr int MOST_DIFFERENCES = 6;
// How far (in percent) a pixel has gone towards white to count as ink, or as none.
constexpr int INK_COVER = 60;
constexpr int BACKGROUND_COVER = 25;

std::uint32_t darkestChannel(platform::gfx::Argb pixel)
{
    return std::min({pixel >> 16 & 0xFF, pixel >> 8 & 0xFF, pixel & 0xFF});
}

} // namespace

ScreenText::ScreenText(const std::string& fontPicture)
{
    const auto bytes = platform::files::readWholeFile(fontPicture);
    platform::gfx::Image font;
    if (!bytes || !platform::real::StbImageCodec().decode(bytes->data(), bytes->size(), font)) {
        return;
    }
    for (std::size_t i = 0; i < CHARSET.size(); ++i) {
        const int left = static_cast<int>(i % COLUMNS) * CELL;
        const int top = static_cast<int>(i / COLUMNS) * CELL;
        Mask mask{};
        for (int y = 0; y < CELL && top + y < font.height; ++y) {
            for (int x = 0; x < CELL && left + x < font.width; ++x) {
                const platform::gfx::Argb texel = font.pixels[static_cast<std::size_t>((top + y) * font.width + left + x)];
                mask[static_cast<std::size_t>(y * CELL + x)] = (texel >> 24) >= 0x80 && darkestChannel(texel) >= 0xE0;
            }
        }
        glyphs.push_back(mask);
    }
}

// White text blends with what lies behind it, and the game's font picture is
// scaled onto its texture, which softens its rows: a pixel counts by how far it
// goes from the darkest pixel around the cell towards white.
ScreenText::Cell ScreenText::cellAt(const platform::gfx::Image& screen, int x, int y) const
{
    const auto level = [&](int px, int py) -> int {
        const bool inside = px >= 0 && py >= 0 && px < screen.width && py < screen.height;
        return inside ? static_cast<int>(darkestChannel(screen.pixels[static_cast<std::size_t>(py * screen.width + px)]))
                      : 0;
    };
    int background = 0xFF;
    for (int dy = -1; dy <= CELL; ++dy) {
        for (int dx = -1; dx <= CELL; ++dx) {
            background = std::min(background, level(x + dx, y + dy));
        }
    }
    const int range = std::max(0xFF - background, 1);
    Cell cell{};
    for (int dy = 0; dy < CELL; ++dy) {
        for (int dx = 0; dx < CELL; ++dx) {
            const int cover = (level(x + dx, y + dy) - background) * 100 / range;
            cell[static_cast<std::size_t>(dy * CELL + dx)] =
                cover >= INK_COVER ? Seen::Ink : cover <= BACKGROUND_COVER ? Seen::Background : Seen::Unsure;
        }
    }
    return cell;
}

int ScreenText::differences(const Cell& cell, char c) const
{
    const auto index = CHARSET.find(c);
    int count = 0;
    for (std::size_t p = 0; p < cell.size(); ++p) {
        const bool ink = c != ' ' && index != std::string::npos && glyphs[index][p];
        count += (ink && cell[p] == Seen::Background) || (!ink && cell[p] == Seen::Ink) ? 1 : 0;
    }
    return c == ' ' || index != std::string::npos ? count : CELL * CELL;
}

std::string ScreenText::read(const platform::gfx::Image& screen, int x, int y, int count,
                             const std::string& alphabet) const
{
    std::string text;
    for (int i = 0; i < count; ++i) {
        const Cell cell = cellAt(screen, x + i * CELL, y);
        char best = ' ';
        int fewest = differences(cell, ' ');
        for (const char c : alphabet) {
            const int d = differences(cell, c);
            if (d < fewest) {
                fewest = d;
                best = c;
            }
        }
        text += fewest <= MOST_DIFFERENCES ? best : '~';
    }
    return text;
}

bool ScreenText::shows(const platform::gfx::Image& screen, int x, int y, const std::string& text) const
{
    if (!loaded()) {
        return false;
    }
    for (std::size_t i = 0; i < text.size(); ++i) {
        const Cell cell = cellAt(screen, x + static_cast<int>(i) * CELL, y);
        const int wanted = differences(cell, text[i]);
        if (wanted > MOST_DIFFERENCES || differences(cell, ' ') < wanted) {
            return false;
        }
        for (const char c : CHARSET) {
            if (differences(cell, c) < wanted) {
                return false;
            }
        }
    }
    return true;
}

} // namespace testsupport
