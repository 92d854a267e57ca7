// Base of every hostile object: a mesh, hit points and a score value, living in the
// enemy pool. Shots, ship contact and bomb waves lower the hit points from outside;
// each kind decides in its own update what they mean.
#pragma once

#include "framework/pool/PoolBinding.h"
#include "gameplay/game/Game.h"
#include "gameplay/objects/GameObject.h"

class Mesh;

class Enemy : public GameObject {
public:
    POOL_BOUND_ALLOCATION(gameInstance->enemyPool.get())

    // At (x, y), depth -200, with the hit box given; the colour takes one random draw.
    Enemy(Mesh* mesh, float x, float y, float boxX0, float boxY0, float boxX1, float boxY1, float hitPoints,
          int score);
    ~Enemy() override = default;

    bool update() override { return true; }
    void draw() override {}

    // Draws the mesh; in wireframe while the enemy updates are stopped.
    void drawMesh(float x, float y, float z, float scaleX, float scaleY, float scaleZ, float rotationX,
                  float rotationY, float rotationZ, int rotationOrder, float alpha, bool additive);

    Mesh* mesh = nullptr;
    float angle = 0.0f;
    int tick = 0;
    // Which mesh of a bullet pair this enemy's bullets take: 0 or 1.
    int colour = 0;
    float hitPoints = 0.0f;
    int score = 0;
};
