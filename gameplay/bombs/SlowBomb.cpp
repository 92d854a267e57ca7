// The slowing blast: enemies and bullets update on every second tick while it lasts.
#include "gameplay/bombs/SlowBomb.h"

namespace {
constexpr int SLOW_TICKS = 150;
} // namespace

SlowBomb::SlowBomb() : BombBlast(gameInstance->bomb4Mesh.get(), SLOW_TICKS)
{
    gameInstance->playSound(gameInstance->bombSound2.get());
    gameInstance->setEnemyUpdateDivisor(2);
}

SlowBomb::~SlowBomb()
{
    gameInstance->setEnemyUpdateDivisor(1);
}
