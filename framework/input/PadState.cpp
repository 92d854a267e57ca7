// Pad records start and restart released.
#include "framework/input/PadState.h"

#include <algorithm>
#include <iterator>

// Gives a pad its released state, at construction and again through clear each time Input polls.
PadState::PadState()
{
    clear();
}

void PadState::clear()
{
    up = down = left = right = false;
    std::fill(std::begin(buttons), std::end(buttons), false);
    up2 = down2 = left2 = right2 = false;
    axisX = axisY = axisX2 = axisY2 = 0.0f;
}
