// Placement and the strict box tests every collision of the game uses.
#include "gameplay/objects/GameObject.h"

GameObject::GameObject(ObjectPool* pool_, float x_, float y_, float depth_)
    : PoolListNode(pool_), x(x_), y(y_), depth(depth_)
{
}

GameObject::GameObject(ObjectPool* pool_, float x_, float y_, float depth_, float boxX0_, float boxY0_, float boxX1_,
                       float boxY1_)
    : PoolListNode(pool_), x(x_), y(y_), depth(depth_), boxX0(boxX0_), boxY0(boxY0_), boxX1(boxX1_), boxY1(boxY1_)
{
}

bool GameObject::isOutside(float margin) const
{
    // With a margin of 8, x 58 still counts as inside and anything beyond it as outside.
    return x < -50.0f - margin || x > 50.0f + margin || y < -50.0f - margin || y > 50.0f + margin;
}

bool GameObject::overlaps(const GameObject& other) const
{
    return overlapsBox(other, boxX0, boxY0, boxX1, boxY1);
}

bool GameObject::overlapsBox(const GameObject& other, float x0, float y0, float x1, float y1) const
{
    // The given box replaces this object's own, while the other keeps its hit box; the graze test
    // uses that to reach wider. Strict comparisons leave out touching edges, and a box of zero
    // size acts as a point, which counts only when strictly inside the other box.
    return other.x + other.boxX1 > x + x0 && x + x1 > other.x + other.boxX0 && other.y + other.boxY1 > y + y0 &&
           y + y1 > other.y + other.boxY0;
}
