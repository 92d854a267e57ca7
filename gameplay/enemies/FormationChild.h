// What the children of every formation share: the small hit box that stops shots,
// and the integer part of a fire period that the rank shortens, never below 1.
#pragma once

#include "gameplay/enemies/SmallEnemy.h"

#include <algorithm>

namespace formation {

inline constexpr float CHILD_HALF_BOX = 1.5f;

inline void setChildBox(SmallEnemy& child)
{
    child.boxX0 = -CHILD_HALF_BOX;
    child.boxY0 = -CHILD_HALF_BOX;
    child.boxX1 = CHILD_HALF_BOX;
    child.boxY1 = CHILD_HALF_BOX;
}

// Ticks between shots: the integer part of base - cut x rank.
inline int firePeriod(float base, float cut)
{
    return std::max(1, static_cast<int>(base - cut * gameInstance->difficultyRank()));
}

} // namespace formation
