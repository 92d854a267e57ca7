// Both sides of the carrier state: the carrier sets it after moving, every child
// reads it in the same pass, since the children follow their carrier in the pool.
#include "gameplay/enemies/FormationProtocol.h"

#include "gameplay/effects/BigExplosion.h"
#include "gameplay/effects/Explosion.h"
#include "gameplay/enemies/Enemy.h"

namespace formation {

int carrierStateAfterMove(Enemy& carrier, int state, float exitLine)
{
    if (carrier.hitPoints <= 0.0f) {
        gameInstance->addScore(carrier.score);
        new BigExplosion(carrier.x, carrier.y);
        state = DESTROYED;
    }
    if (carrier.y >= exitLine) {
        state = LEFT;
    }
    return state;
}

bool childFollowsCarrier(Enemy& child, int carrierState)
{
    if (carrierState == DESTROYED) {
        gameInstance->addScore(child.score);
        new Explosion(child.x, child.y, 0.2f);
        return false;
    }
    return carrierState == ALIVE;
}

} // namespace formation
