// The enemy base: its placement in the enemy pool, its bullet colour, its drawing.
#include "gameplay/enemies/Enemy.h"

#include "framework/drawing/Mesh.h"

namespace gfx = platform::gfx;

namespace {

constexpr float ENEMY_DEPTH = -200.0f;

} // namespace

// Adding 0.5 before the cast cuts the draw at one half: 0.3 becomes 0.8 and truncates to colour 0,
// 0.7 becomes 1.2 and gives 1. This draw comes before any made in a derived constructor's body,
// such as a drifter's heading.
Enemy::Enemy(Mesh* mesh_, float x_, float y_, float boxX0_, float boxY0_, float boxX1_, float boxY1_,
             float hitPoints_, int score_)
    : GameObject(gameInstance->enemyPool.get(), x_, y_, ENEMY_DEPTH, boxX0_, boxY0_, boxX1_, boxY1_), mesh(mesh_),
      colour(static_cast<int>(gameInstance->random01() + 0.5f)), hitPoints(hitPoints_), score(score_)
{
}

void Enemy::drawMesh(float x_, float y_, float z, float scaleX, float scaleY, float scaleZ, float rotationX,
                     float rotationY, float rotationZ, int rotationOrder, float alpha, bool additive)
{
    gfx::Device* device = gameInstance->graphics->device();
    const bool wireframe = gameInstance->getEnemyUpdateDivisor() == 0;
    if (wireframe) {
        device->setRenderState(gfx::RenderState::FillMode, gfx::stateValue(gfx::FillMode::Wireframe));
    }
    mesh->drawAt(x_, y_, z, scaleX, scaleY, scaleZ, rotationX, rotationY, rotationZ, rotationOrder, alpha, additive);
    // Fill mode is device state that outlasts this call, so without the reset later draws would
    // come out in wireframe too.
    if (wireframe) {
        device->setRenderState(gfx::RenderState::FillMode, gfx::stateValue(gfx::FillMode::Solid));
    }
}
