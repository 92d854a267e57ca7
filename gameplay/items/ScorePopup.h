// The points of a taken item, shown where it was taken and fading over 60 ticks.
#pragma once

#include "gameplay/items/Popup.h"

#include <cstdint>

class ScorePopup : public Popup {
public:
    ScorePopup(float x, float y, int points);

    bool update() override;
    void draw() override;

    // White with the fade as its alpha.
    std::uint32_t colour() const;

    char text[20] = {};
    int life = 60;
    int length = 0;
};
