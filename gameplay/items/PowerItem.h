// A power item (one more pod) or bomb item (a bomb wave): bounces about the field
// and comes to the ship only when it is near.
#pragma once

#include "gameplay/items/Item.h"

class PowerItem : public Item {
public:
    // Starts on one of the four diagonals, picked by two draws.
    PowerItem(float x, float y, bool isPower);

    bool update() override;
    void draw() override;

    float velocityX = 0.3f;
    float velocityY = 0.3f;
    bool isPower = true;

private:
    void bounce();
};
