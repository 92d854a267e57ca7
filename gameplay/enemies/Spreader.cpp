// "obj1": falls slowly, spinning, and sprays three shots down the field twice
// in every hundred ticks while a ship is there.
#include "gameplay/enemies/Spreader.h"

#include "gameplay/bullets/DirectionalBullet.h"

Spreader::Spreader(float x_) : SmallEnemy(gameInstance->obj1Mesh.get(), x_) {}

bool Spreader::update()
{
    const float rank = gameInstance->difficultyRank();
    y += 0.4f;
    angle += 0.01f;
    if (gameInstance->getPlayer() != nullptr && tick % 10 == 0 &&
        static_cast<float>(tick % 100) < 60.0f * rank + 20.0f) {
        for (int k = -1; k <= 1; ++k) {
            new DirectionalBullet(&gameInstance->bulletMeshes, colour, x, y, 0.25f + 0.04f * static_cast<float>(k),
                                  1.0f, 0.0f);
        }
    }
    ++tick;
    return SmallEnemy::update();
}
