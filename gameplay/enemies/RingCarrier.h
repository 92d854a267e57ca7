// Script type "big5": a large carrier turning three arms of four satellites each.
#pragma once

#include "gameplay/enemies/LargeEnemy.h"

class RingCarrier : public LargeEnemy {
public:
    // Makes its twelve satellites right behind it in the enemy pool.
    explicit RingCarrier(float x);

    bool update() override;

    int state = 0;
};
