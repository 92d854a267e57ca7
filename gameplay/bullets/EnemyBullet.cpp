// What every enemy bullet shares: its mesh and spin, the field margin, the graze,
// the vanishing sparkle and the drawing.
#include "gameplay/bullets/EnemyBullet.h"

#include "gameplay/effects/GrazeSpark.h"
#include "gameplay/effects/VanishSparkle.h"
#include "platform/gfx/GfxTypes.h"

namespace gfx = platform::gfx;

namespace {
constexpr float FIELD_MARGIN = 4.0f;
constexpr float ROUND_BULLET_SPIN = 0.01f;
constexpr int GRAZE_POINTS = 50;
} // namespace

// The spin is chosen by the address of the pair, so a copy of the round pair would not spin. The
// mesh is borrowed from the pair, and the colour must be a valid index into it.
EnemyBullet::EnemyBullet(const MeshPair* pair, int colour_, float x_, float y_)
    : GameObject(gameInstance->bulletPool.get(), x_, y_, -100.0f, -0.3f, -0.3f, 0.3f, 0.3f),
      mesh((*pair)[colour_].get()), spin(pair == &gameInstance->bulletMeshes ? ROUND_BULLET_SPIN : 0.0f),
      colour(colour_)
{
}

bool EnemyBullet::update()
{
    angle += spin;
    // Derived classes move first and then return this result, so the margin applies to where the
    // bullet now is.
    return !isOutside(FIELD_MARGIN);
}

void EnemyBullet::draw()
{
    drawScaled(1.0f);
}

void EnemyBullet::drawScaled(float scale)
{
    // A divisor of 0 is what TimeStopBomb sets while it lasts.
    const bool timeStopped = gameInstance->getEnemyUpdateDivisor() == 0;
    gfx::Device* device = gameInstance->graphics->device();
    if (timeStopped) {
        device->setRenderState(gfx::RenderState::FillMode, gfx::stateValue(gfx::FillMode::Wireframe));
    }
    mesh->drawAt(x, depth, -y, scale, scale, scale, 0.0f, angle, 0.0f, 15, 1.0f, false);
    // The fill mode belongs to the device, not to this mesh, so without the reset whatever is
    // drawn next would be wireframe too.
    if (timeStopped) {
        device->setRenderState(gfx::RenderState::FillMode, gfx::stateValue(gfx::FillMode::Solid));
    }
}

void EnemyBullet::graze()
{
    // The flag lasts for the bullet's life, so repeated calls while it stays close score only
    // once.
    if (grazed) {
        return;
    }
    new GrazeSpark(x, y);
    grazed = true;
    gameInstance->playSound(gameInstance->kasuriSound.get());
    gameInstance->addScore(GRAZE_POINTS);
}

void EnemyBullet::vanish()
{
    new VanishSparkle(x, y, mesh);
}
