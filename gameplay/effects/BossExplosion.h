// The boss's blast: every enemy bullet on the field turns into a score item.
#pragma once

#include "gameplay/effects/Explosion.h"

class BossExplosion : public Explosion {
public:
    BossExplosion(float x, float y);
};
