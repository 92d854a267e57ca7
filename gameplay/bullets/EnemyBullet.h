// Base of every enemy and boss bullet: a mesh of a bullet pair, a spin, one graze
// for points, and the field margin past which it is gone.
#pragma once

#include "framework/pool/PoolBinding.h"
#include "gameplay/game/Game.h"
#include "gameplay/objects/GameObject.h"

class EnemyBullet : public GameObject {
public:
    POOL_BOUND_ALLOCATION(gameInstance->bulletPool.get())

    // The pair's entry `colour` is drawn; only the round bullet pair spins.
    EnemyBullet(const MeshPair* pair, int colour, float x, float y);
    ~EnemyBullet() override = default;

    // Spins; false once 4 units beyond the field.
    bool update() override;
    void draw() override;

    // The first graze shows a spark and scores 50; later ones do nothing.
    void graze();
    // A sparkle where the bullet was; the caller erases the bullet.
    void vanish();

    Mesh* mesh = nullptr;
    float angle = 0.0f;
    float spin = 0.0f;
    bool grazed = false;
    int colour = 0;

protected:
    // The base draw at the given scale, in wireframe while time stands still.
    void drawScaled(float scale);
};
