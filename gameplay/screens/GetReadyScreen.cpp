// "GET READY", then the stage starts in the same tick.
#include "gameplay/screens/GetReadyScreen.h"

#include "gameplay/screens/StageRunTask.h"

namespace {

constexpr int SHOWN_TICKS = 50;
const std::string GET_READY_TEXT = "GET READY";

} // namespace

GetReadyScreen::GetReadyScreen() = default;

bool GetReadyScreen::update()
{
    ++tick;
    if (tick > SHOWN_TICKS) {
        // Appended to the pool being walked, so it runs its first update this tick.
        new StageRunTask();
        return false;
    }
    return true;
}

void GetReadyScreen::draw()
{
    drawMessage(GET_READY_TEXT, halfWidth() - 32, 240);
}
