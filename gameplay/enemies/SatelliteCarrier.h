// Script type "big6": a large carrier that comes in slowly with eight satellites
// circling it.
#pragma once

#include "gameplay/enemies/LargeEnemy.h"

class SatelliteCarrier : public LargeEnemy {
public:
    // Makes its eight satellites right behind it in the enemy pool.
    explicit SatelliteCarrier(float x);

    bool update() override;

    int state = 0;
};
