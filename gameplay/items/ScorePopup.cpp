// A score popup's countdown and its fading text, ending at the point it was made.
#include "gameplay/items/ScorePopup.h"

#include <cstdio>
#include <cstring>

namespace {
constexpr int POPUP_TICKS = 60;
constexpr float GLYPH_WIDTH = 8.0f;
constexpr float GLYPH_HEIGHT = 16.0f;
} // namespace

ScorePopup::ScorePopup(float x_, float y_, int points) : Popup(x_, y_), life(POPUP_TICKS)
{
    // An int needs at most 11 characters and the terminator, so the 20 bytes hold any value.
    std::snprintf(text, sizeof text, "%d", points);
    length = static_cast<int>(std::strlen(text));
}

bool ScorePopup::update()
{
    // From 60, the 59th update leaves 1 and the 60th returns false, so the alpha is still above
    // zero on the last draw.
    --life;
    return life > 0;
}

std::uint32_t ScorePopup::colour() const
{
    const float fade = static_cast<float>(life) / static_cast<float>(POPUP_TICKS);
    // Adding 0.5 rounds to the nearest step: at life 30, 127.5 becomes 128 and the colour
    // 0x80FFFFFF.
    const auto alphaByte = static_cast<std::uint32_t>(fade * 255.0f + 0.5f);
    return (alphaByte << 24) | 0x00FFFFFFu;
}

void ScorePopup::draw()
{
    const auto width = static_cast<float>(gameInstance->graphics->width());
    const auto height = static_cast<float>(gameInstance->graphics->height());
    // Maps -50..50 to the screen width, then moves left 8 pixels a character, 16 for "10".
    const float screenX = (x + 50.0f) / 100.0f * width - GLYPH_WIDTH * static_cast<float>(length);
    const float screenY = (y + 50.0f) / 100.0f * height - GLYPH_HEIGHT;
    gameInstance->font->drawText(text, screenX, screenY, colour());
}
