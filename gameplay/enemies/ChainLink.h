// One link of a chain carrier's chain: placed by its carrier, fires aimed shots,
// changing colour after each. Shots stop on it without harming it.
#pragma once

#include "gameplay/enemies/SmallEnemy.h"

class ChainCarrier;

class ChainLink : public SmallEnemy {
public:
    explicit ChainLink(ChainCarrier* carrier);

    bool update() override;

    ChainCarrier* carrier = nullptr;
    int fireTick = 0;
};
