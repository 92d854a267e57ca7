// Base of every object in the game's pools: a place on the play field, a drawing
// depth and a hit box relative to the position, updated and drawn by the Game.
#pragma once

#include "framework/pool/PoolListNode.h"

class GameObject : public PoolListNode {
public:
    // Hit box all zeros: it never overlaps anything.
    GameObject(ObjectPool* pool, float x, float y, float depth);
    GameObject(ObjectPool* pool, float x, float y, float depth, float boxX0, float boxY0, float boxX1, float boxY1);
    ~GameObject() override = default;

    // One tick; false asks the Game to delete the object.
    virtual bool update() { return true; }
    virtual void draw() {}

    // Beyond the field widened by the margin on any side (strictly).
    bool isOutside(float margin) const;
    // Both hit boxes overlap with positive area; touching edges do not count.
    bool overlaps(const GameObject& other) const;
    // The other's hit box against the box (x0, y0, x1, y1) around this position.
    bool overlapsBox(const GameObject& other, float x0, float y0, float x1, float y1) const;

    float x;
    float y;
    float depth;
    float boxX0 = 0.0f;
    float boxY0 = 0.0f;
    float boxX1 = 0.0f;
    float boxY1 = 0.0f;
};
