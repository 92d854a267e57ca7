// The player's ship in whichever state it is in: reads pad 0, fires volleys, moves
// and banks, and steers the option pods. Only its three states are ever created.
#pragma once

#include "framework/input/PadState.h"
#include "framework/pool/PoolBinding.h"
#include "gameplay/game/Game.h"
#include "gameplay/objects/GameObject.h"
#include "gameplay/player/PlayerOption.h"

#include <array>

class PlayerShip : public GameObject {
public:
    POOL_BOUND_ALLOCATION(gameInstance->playerPool.get())

    static constexpr int MAX_OPTIONS = 10;

    ~PlayerShip() override = default;

    // The core of every state that steers: fire, move, steer the pods.
    bool update() override;
    void draw() override;

    // One more pod, or 100 points at ten; the voice plays either way.
    void addOption();
    // A bomb wave, when the bomb pool has room.
    void triggerBomb();
    bool isPowerMax() const { return optionCount == MAX_OPTIONS; }

    // Three shots from the ship and one from every active pod.
    void fireSpread();
    // A laser from the ship and one shot from every active pod.
    void fireLaser();
    // Active pods in a row below the ship; idle records gather on the ship.
    void optionsFormation();
    // Pods fly to the enemies in list order; the rest gather on the ship.
    void optionsChase();
    // Erases every laser this ship fired, so none outlives it.
    void removeOwnLasers();

    float tilt = 0.0f;
    float alpha = 1.0f;
    int autoFireTicks = 0;
    int firePhase = 0;
    std::array<PlayerOption, MAX_OPTIONS> options;
    int optionCount = 0;

protected:
    // Every pod record starts on the ship.
    PlayerShip(float x, float y, int optionCount);

private:
    void updateFire(const PadState& pad);
    void updateMovement(const PadState& pad);
};
