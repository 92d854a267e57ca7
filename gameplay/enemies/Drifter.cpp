// "obj3": drifts down on a heading drawn once, and now and then drops a
// splitting shot back up along its path, ship or no ship.
#include "gameplay/enemies/Drifter.h"

#include "gameplay/bullets/SplittingBullet.h"
#include "gameplay/enemies/DriftHeading.h"

Drifter::Drifter(float x_) : SmallEnemy(gameInstance->obj2Mesh.get(), x_)
{
    drift::drawHeading(*this, velocityX, velocityY);
}

bool Drifter::update()
{
    const float rank = gameInstance->difficultyRank();
    x += velocityX;
    y += velocityY;
    if (gameInstance->random01() < 0.04f + 0.08f * rank) {
        new SplittingBullet(&gameInstance->bulletMeshes, colour, x, y, angle + 0.5f, 0.4f);
    }
    return SmallEnemy::update();
}
