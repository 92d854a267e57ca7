// The one integer through which a formation's carrier tells its children what
// became of it, and the steps both sides take on it.
#pragma once

class Enemy;

namespace formation {

inline constexpr int ALIVE = 0;
inline constexpr int DESTROYED = 1;
inline constexpr int LEFT = 2;

// The carrier's checks after it moved: destroyed (its score and big explosion
// given) and then past its exit line, which wins when both hold.
int carrierStateAfterMove(Enemy& carrier, int state, float exitLine);

// A child's answer to its carrier's state: true while it lives on; a destroyed
// carrier takes the child with it, score and small explosion included.
bool childFollowsCarrier(Enemy& child, int carrierState);

} // namespace formation
