// A shot hit's spark: flung into a fan opening down the screen, shrinking and fading.
#include "gameplay/effects/ShotSpark.h"

#include <cmath>
#include <numbers>

namespace {
constexpr float SPARK_SPEED = 2.0f;
constexpr int SPARK_TICKS = 40;
} // namespace

ShotSpark::ShotSpark(float x_, float y_, int index) : Effect(x_, y_ - 4.0f), ticks(-5 * index)
{
    const float r = gameInstance->randomSigned();
    const float theta = (r * 0.4f + 0.25f) * 1.8f * std::numbers::pi_v<float>;
    velocityX = SPARK_SPEED * std::cos(theta);
    velocityY = SPARK_SPEED * std::sin(theta);
}

bool ShotSpark::update()
{
    x += velocityX;
    y += velocityY;
    scale -= 0.015f;
    alpha -= 0.025f;
    ++ticks;
    return ticks < SPARK_TICKS;
}

void ShotSpark::draw()
{
    gameInstance->crash2Mesh->drawAt(x, depth, -y, scale, scale, scale, 0.0f, 0.0f, 0.0f, 0, alpha, false);
}
