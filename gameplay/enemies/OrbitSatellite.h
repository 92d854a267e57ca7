// One of a satellite carrier's eight children: circles it on a breathing orbit
// and fires straight out from it. Shots stop on it without harming it.
#pragma once

#include "gameplay/enemies/SmallEnemy.h"

class SatelliteCarrier;

class OrbitSatellite : public SmallEnemy {
public:
    OrbitSatellite(SatelliteCarrier* carrier, float orbitAngle);

    bool update() override;

    SatelliteCarrier* carrier = nullptr;
    // Radians around the carrier.
    float orbitAngle = 0.0f;
    int orbitTick = 0;
};
