// The boss warning: 120 updates, the text shown on the odd runs of 10 ticks.
#include "gameplay/screens/WarningScreen.h"

namespace {

constexpr int SHOWN_TICKS = 120;
constexpr int BLINK_TICKS = 10;
const std::string WARNING_TEXT = "WARNING WARNING WARNING";

} // namespace

WarningScreen::WarningScreen() = default;

bool WarningScreen::update()
{
    ++tick;
    return tick < SHOWN_TICKS;
}

// The width halved for a y, as the game has always placed it.
void WarningScreen::draw()
{
    if ((tick / BLINK_TICKS) % 2 == 1) {
        drawMessage(WARNING_TEXT, 200, halfWidth() - 32);
    }
}
