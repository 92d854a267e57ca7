// A graze's spark: twenty updates of a growing, turning flash.
#include "gameplay/effects/GrazeSpark.h"

GrazeSpark::GrazeSpark(float x_, float y_) : Effect(x_, y_)
{
}

bool GrazeSpark::update()
{
    ++ticks;
    return ticks <= 20;
}

void GrazeSpark::draw()
{
    const float u = static_cast<float>(ticks) / 20.0f;
    gameInstance->effect1Mesh->drawAt(x, depth, -y, u / 2.0f, u / 2.0f, u / 2.0f, 0.0f, u / 2.0f, 0.0f, 2, 1.0f, false);
}
