// A 10-point item that drifts to the ship from anywhere, and falls while there is none.
#pragma once

#include "gameplay/items/Item.h"

class ScoreItem : public Item {
public:
    ScoreItem(float x, float y);

    bool update() override;
    void draw() override;
};
