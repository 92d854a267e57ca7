// The large size class's box, values, end and drawing.
#include "gameplay/enemies/LargeEnemy.h"

#include "gameplay/effects/BigExplosion.h"

namespace {

// Holds the ending that the large enemies share: LargeSpreader and LargeWeaver move and fire
// first, then return the result of update here, and false makes Game::updateList delete the
// object.
constexpr float START_Y = -62.0f;
constexpr float HALF_BOX = 7.5f;
constexpr float HIT_POINTS = 100.0f;
constexpr int SCORE = 1000;
constexpr float EXIT_LINE = 74.0f;
constexpr float DRAW_SCALE = 3.0f;

} // namespace

LargeEnemy::LargeEnemy(Mesh* mesh_, float x_)
    : Enemy(mesh_, x_, START_Y, -HALF_BOX, -HALF_BOX, HALF_BOX, HALF_BOX, HIT_POINTS, SCORE)
{
}

#if VALMORET_EASY_EDITION
LargeEnemy::LargeEnemy(Mesh* mesh_, float x_, float hitPoints_)
    : Enemy(mesh_, x_, START_Y, -HALF_BOX, -HALF_BOX, HALF_BOX, HALF_BOX, hitPoints_, SCORE)
{
}
#endif

bool LargeEnemy::update()
{
    // Tested before the exit line, so an enemy shot down on the tick it passes y 74 still scores.
    if (hitPoints <= 0.0f) {
        gameInstance->addScore(score);
        new BigExplosion(x, y);
        return false;
    }
    return y < EXIT_LINE;
}

void LargeEnemy::draw()
{
    drawMesh(x, depth, -y, DRAW_SCALE, DRAW_SCALE, DRAW_SCALE, 0.125f, angle, 0.0f, 15, 1.0f, false);
}
