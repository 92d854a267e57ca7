// "big3": drifts down on a heading drawn once, and now and then drops a fan of
// five splitting shots back up along its path, ship or no ship.
#include "gameplay/enemies/LargeDrifter.h"

#include "gameplay/bullets/SplittingBullet.h"
#include "gameplay/enemies/DriftHeading.h"

LargeDrifter::LargeDrifter(float x_) : LargeEnemy(gameInstance->obj2Mesh.get(), x_)
{
    drift::drawHeading(*this, velocityX, velocityY);
}

bool LargeDrifter::update()
{
    const float rank = gameInstance->difficultyRank();
    x += velocityX;
    y += velocityY;
    if (gameInstance->random01() < 0.08f + 0.16f * rank) {
        for (int k = -2; k <= 2; ++k) {
            new SplittingBullet(&gameInstance->bulletMeshes, colour, x, y, angle + 0.5f + 0.1f * static_cast<float>(k),
                                0.4f);
        }
    }
    return LargeEnemy::update();
}
