// The small size class's box, values, end and drawing.
#include "gameplay/enemies/SmallEnemy.h"

#include "gameplay/effects/Explosion.h"

namespace {

// Gives small enemies a common ending: Spreader and Weaver move and fire, then return this
// update's result, and false makes Game::updateList delete them.
constexpr float START_Y = -54.0f;
constexpr float HALF_BOX = 2.5f;
constexpr float HIT_POINTS = 10.0f;
constexpr int SCORE = 100;
constexpr float EXIT_LINE = 58.0f;
constexpr float EXPLOSION_SCALE = 0.2f;

} // namespace

SmallEnemy::SmallEnemy(Mesh* mesh_, float x_)
    : Enemy(mesh_, x_, START_Y, -HALF_BOX, -HALF_BOX, HALF_BOX, HALF_BOX, HIT_POINTS, SCORE)
{
}

bool SmallEnemy::update()
{
    if (hitPoints <= 0.0f) {
        gameInstance->addScore(score);
        new Explosion(x, y, EXPLOSION_SCALE);
        return false;
    }
    return y < EXIT_LINE;
}

void SmallEnemy::draw()
{
    // Field y grows downwards while the view's z points up the screen, hence -y.
    drawMesh(x, depth, -y, 1.0f, 1.0f, 1.0f, 0.125f, angle, 0.0f, 15, 1.0f, false);
}
