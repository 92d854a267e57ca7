// The large bullet's flight and its burst into five needles.
#include "gameplay/bullets/SplittingBullet.h"

#include "gameplay/bullets/RetargetBullet.h"

#include <cmath>
#include <numbers>

namespace {
constexpr float SPLITTING_SCALE = 2.0f;
constexpr float NEEDLE_SPEED_FACTOR = 1.5f;
} // namespace

SplittingBullet::SplittingBullet(const MeshPair* pair, int colour_, float x_, float y_, float angle_, float speed_)
    : EnemyBullet(pair, colour_, x_, y_), heading(angle_), speed(speed_)
{
    const float theta = angle_ * 2.0f * std::numbers::pi_v<float>;
    velocityX = speed_ * std::cos(theta);
    velocityY = speed_ * std::sin(theta);
    angle = angle_ + 0.25f;
}

// The split ends the bullet without a sparkle and without the base update.
bool SplittingBullet::update()
{
    x += velocityX;
    y += velocityY;
    --splitTicks;
    if (splitTicks == 0) {
        split();
        return false;
    }
    return EnemyBullet::update();
}

// A full pool makes fewer needles, or none.
void SplittingBullet::split()
{
    for (float offset : {-0.4f, -0.2f, 0.0f, 0.2f, 0.4f}) {
        new RetargetBullet(&gameInstance->needleMeshes, colour, x, y, heading + offset, speed * NEEDLE_SPEED_FACTOR);
    }
}

void SplittingBullet::draw()
{
    drawScaled(SPLITTING_SCALE);
}
