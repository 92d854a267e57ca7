// The respawning ship's blink, shield and hand-over to the active ship.
#include "gameplay/player/PlayerShipRespawning.h"

#include "gameplay/player/PlayerShipActive.h"

#include <cmath>

namespace {
// The state's last update is the one that counts past this.
constexpr int RESPAWN_TICKS = 120;
} // namespace

PlayerShipRespawning::PlayerShipRespawning(float x_, float y_, int optionCount_) : PlayerShip(x_, y_, optionCount_)
{
}

bool PlayerShipRespawning::update()
{
    PlayerShip::update();
    alpha = std::sin(static_cast<float>(ticks) * 0.7f) * 0.5f + 0.5f;
    ++ticks;
    if (ticks > RESPAWN_TICKS) {
        gameInstance->setPlayer(new PlayerShipActive(x, y, optionCount));
        return false;
    }
    return true;
}

void PlayerShipRespawning::draw()
{
    const float t = static_cast<float>(ticks);
    const float girth = std::sin(t * 0.5f) * 0.5f + 3.5f;
    gameInstance->crash2Mesh->drawAt(x, depth - 100.0f, -y, girth, 1.0f, girth, 0.0f, t / 10.0f, 0.0f, 2, alpha,
                                     false);
    PlayerShip::draw();
}
