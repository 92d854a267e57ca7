// A large enemy's blast: ten more score items, a power or bomb item for a living
// ship, and the bullets close by cleared.
#pragma once

#include "gameplay/effects/Explosion.h"

class BigExplosion : public Explosion {
public:
    BigExplosion(float x, float y);

private:
    void dropItems();
    void clearNearBullets();
};
