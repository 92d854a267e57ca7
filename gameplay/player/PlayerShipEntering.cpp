// The fly-in at the start of a play and its hand-over to the active ship.
#include "gameplay/player/PlayerShipEntering.h"

#include "gameplay/player/PlayerShipActive.h"

namespace {
constexpr float START_Y = 60.0f;
constexpr float ARRIVAL_Y = 30.0f;
} // namespace

PlayerShipEntering::PlayerShipEntering(int optionCount_) : PlayerShip(0.0f, START_Y, optionCount_)
{
}

// The pad is not read: the ship neither steers nor fires while it flies in.
bool PlayerShipEntering::update()
{
    y -= 0.5f;
    tilt += 0.1f;
    optionsChase();
    if (y <= ARRIVAL_Y) {
        gameInstance->setPlayer(new PlayerShipActive(x, y, optionCount));
        return false;
    }
    return true;
}
