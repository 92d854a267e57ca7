// One pad as the game reads it: directions, buttons, a second direction set and
// four axes, folded from the keyboard and the controllers once per tick.
#pragma once

#include <cstddef>

struct PadState {
    static constexpr std::size_t BUTTON_COUNT = 128;

    PadState();
    // Every flag false and every axis 0.
    void clear();

    bool up;
    bool down;
    bool left;
    bool right;
    bool buttons[BUTTON_COUNT];
    bool up2;
    bool down2;
    bool left2;
    bool right2;
    float axisX;
    float axisY;
    float axisX2;
    float axisY2;
};
