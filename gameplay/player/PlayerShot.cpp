// A shot's flight, its hit on the first enemy it meets, and its drawing.
#include "gameplay/player/PlayerShot.h"

#include "framework/pool/PoolIterator.h"
#include "gameplay/effects/ShotSpark.h"
#include "gameplay/enemies/Enemy.h"

#include <cmath>
#include <numbers>

namespace {
// Each update moves the shot by a velocity fixed at construction and then tests it against the
// enemy pool; a false return ends the flight, after a hit or once isOutside holds.
constexpr float SHOT_SPEED = 2.4f;
} // namespace

PlayerShot::PlayerShot(float x_, float y_, float angle_)
    : GameObject(gameInstance->shotPool.get(), x_, y_, -500.0f, -4.0f, -4.0f, 4.0f, 4.0f), angle(angle_ + 0.25f)
{
    // Turns become radians here: an angle_ of 0.25 gives about 1.57, so the shot gains 2.4 in y
    // per update and next to nothing in x.
    const float theta = angle_ * 2.0f * std::numbers::pi_v<float>;
    velocityX = SHOT_SPEED * std::cos(theta);
    velocityY = SHOT_SPEED * std::sin(theta);
}

bool PlayerShot::update()
{
    x += velocityX;
    y += velocityY;
    PoolIterator walk(gameInstance->enemyPool.get());
    while (walk.hasNext()) {
        auto* enemy = static_cast<Enemy*>(walk.next());
        if (overlaps(*enemy)) {
            enemy->hitPoints -= 1.0f;
            for (int index = 0; index < 3; ++index) {
                new ShotSpark(x, y, index);
            }
            return false;
        }
    }
    return !isOutside(5.0f);
}

void PlayerShot::draw()
{
    gameInstance->shotMesh->drawAt(x, depth, -y, 1.0f, 1.0f, 1.0f, 0.0f, angle, 0.0f, 15, 1.0f, false);
}
