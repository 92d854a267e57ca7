// A laser hit's spark: flung in a fan, shrinking and fading.
#include "gameplay/effects/LaserSpark.h"

#include <cmath>
#include <numbers>

namespace {
constexpr float SPARK_SPEED = 2.0f;
constexpr int SPARK_TICKS = 40;
} // namespace

LaserSpark::LaserSpark(float x_, float y_) : Effect(x_, y_ - 4.0f)
{
    const float r = gameInstance->randomSigned();
    // A draw of zero gives a quarter turn, straight down the field since y grows downward; other
    // draws swing the heading 0.4 turns per unit.
    const float theta = (r * 0.4f + 0.25f) * 2.0f * std::numbers::pi_v<float>;
    velocityX = SPARK_SPEED * std::cos(theta);
    velocityY = SPARK_SPEED * std::sin(theta);
}

bool LaserSpark::update()
{
    x += velocityX;
    y += velocityY;
    // Scale from 0.8 and alpha from 1.0 both run out at the 40th update.
    scale -= 0.02f;
    alpha -= 0.025f;
    ++ticks;
    return ticks < SPARK_TICKS;
}

void LaserSpark::draw()
{
    gameInstance->crash2Mesh->drawAt(x, depth, -y, scale, scale, scale, 0.0f, 0.0f, 0.0f, 0, alpha, false);
}
