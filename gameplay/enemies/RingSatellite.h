// One of a ring carrier's twelve children: rides its arm at a fixed radius and
// fires needles across the arm. Shots stop on it without harming it.
#pragma once

#include "gameplay/enemies/SmallEnemy.h"

class RingCarrier;

class RingSatellite : public SmallEnemy {
public:
    RingSatellite(RingCarrier* carrier, float orbitAngle, float radius);

    bool update() override;

    RingCarrier* carrier = nullptr;
    // Radians around the carrier.
    float orbitAngle = 0.0f;
    float radius = 0.0f;
    int orbitTick = 0;
};
