// The time-stopping blast: enemies and bullets stand still, drawn as wireframes.
#include "gameplay/bombs/TimeStopBomb.h"

namespace {
constexpr int STOP_TICKS = 120;
} // namespace

TimeStopBomb::TimeStopBomb() : BombBlast(gameInstance->bomb3Mesh.get(), STOP_TICKS)
{
    gameInstance->playSound(gameInstance->bombSound2.get());
    gameInstance->setEnemyUpdateDivisor(0);
}

TimeStopBomb::~TimeStopBomb()
{
    gameInstance->setEnemyUpdateDivisor(1);
}
