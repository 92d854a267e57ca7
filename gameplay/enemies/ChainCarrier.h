// Script type "big4": a large carrier dragging a chain of twelve links whose free
// end creeps toward the ship.
#pragma once

#include "gameplay/enemies/LargeEnemy.h"

#include <array>

class ChainLink;

class ChainCarrier : public LargeEnemy {
public:
    static constexpr int LINK_COUNT = 12;
    // How far the free end may get from the link on the carrier.
    static constexpr float REACH = 72.0f;
    // How far the free end creeps toward the ship per update.
    static constexpr float HEAD_SPEED = 0.6f;

    // Makes its links right behind it in the enemy pool; a link the pool cannot
    // hold stays null.
    explicit ChainCarrier(float x);

    bool update() override;

    // Index 0 the free end, the last the link on the carrier.
    std::array<ChainLink*, LINK_COUNT> links{};
    int state = 0;

private:
    // Places the links the pool could supply, in index order, as one chain.
    void placeChain();
};
