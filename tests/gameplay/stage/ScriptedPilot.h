// A pilot for headless runs of the stage: pad input worked out each tick from what
// is on the field, so a run stays a pure function of the game. It sways across the
// lower field and steps aside from the bullets and enemies it would meet in the
// next ticks; it holds fire or never fires. Steering allocates nothing.
#pragma once

#include "gameplay/objects/GameObject.h"
#include "support/GameDriver.h"

#include <vector>

namespace test {

class ScriptedPilot {
public:
    ScriptedPilot(GameDriver& driver, bool fires);

    // Sets the keys for the next tick.
    void steer();

private:
    // Something hostile and where it will be: flying straight (with acceleration),
    // turning once toward the ship, circling a carrier, or creeping after the ship.
    struct Threat {
        enum class Path { Straight, Orbit, Homing } path = Path::Straight;
        float x = 0, y = 0, vx = 0, vy = 0, ax = 0, ay = 0;
        float halfWidth = 0, halfHeight = 0;
        // Straight: from this tick on it flies at `speed` toward the ship (0: never).
        int turnAt = 0;
        float speed = 0;
        // The ticks it exists: from `from`, before `until` (0: no end).
        int from = 0, until = 0;
        // Orbit: centre (x, y) moving by (vx, vy), radius, angle and its step.
        float radius = 0, orbitAngle = 0, orbitStep = 0, breathe = 0;
    };
    struct Move {
        int dx;
        int dy;
    };
    struct Place {
        float x;
        float y;
    };

    void gatherThreats(float shipX, float shipY);
    void addBullet(GameObject& bullet);
    void addEnemy(GameObject& enemy);
    static void enemyStep(GameObject& enemy, float& vx, float& vy);
    bool mayReach(const Threat& t, float shipX, float shipY) const;
    // The smallest gap, capped and eased for far ticks, between the ship and anything
    // hostile while it holds the first move for `switchAt` ticks and then the second.
    // Stops early once the gap is down to `cutoff`, which it then cannot beat.
    float clearance(const Place& start, const Move& first, const Move& second, int switchAt, float cutoff);
    static Place placeAt(const Threat& t, int k, const Place& ship, const Place& shipBefore, Place& head);
    void chooseAim(float shipY);
    float preference(float x, float y) const;

    GameDriver& driver;
    bool fires = false;
    int ticks = 0;
    bool hasAim = false;
    float aimX = 0.0f;
    std::vector<Threat> threats;
    // Each threat's place while a candidate is tried (homing heads move with the ship).
    std::vector<Place> heads;
};

} // namespace test
