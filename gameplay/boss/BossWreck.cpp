// A timed-out boss part's remains: rise one unit per tick for 60 ticks, then gone.
#include "gameplay/boss/BossWreck.h"

#include "gameplay/boss/BossBox.h"
#include "gameplay/boss/BossFire.h"

BossWreck::BossWreck(float x_, float y_)
    : Enemy(gameInstance->big1Mesh.get(), x_, y_, -bossbox::HALF, -bossbox::HALF, bossbox::HALF, bossbox::HALF, 0.0f,
            0)
{
}

bool BossWreck::update()
{
    y -= 1.0f;
    ++tick;
    return tick < 60;
}

void BossWreck::draw()
{
    bossfire::draw(*this, 0.0f);
}
