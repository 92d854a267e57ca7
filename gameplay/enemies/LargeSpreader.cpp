// "big1": falls slowly, spinning, and fans 17 or 16 shots down the field, the
// two fan shapes taking turns every hundred ticks.
#include "gameplay/enemies/LargeSpreader.h"

#include "gameplay/bullets/DirectionalBullet.h"

LargeSpreader::LargeSpreader(float x_) : LargeEnemy(gameInstance->obj1Mesh.get(), x_) {}

bool LargeSpreader::update()
{
    const float rank = gameInstance->difficultyRank();
    y += 0.4f;
    angle += 0.01f;
    // Counted before the test: the first fan comes on the tenth update.
    ++tick;
    if (gameInstance->getPlayer() != nullptr && tick % 10 == 0 &&
        static_cast<float>(tick % 100) < 60.0f * rank + 20.0f) {
        const bool wideFan = tick % 200 < 100;
        const float centre = wideFan ? 0.25f : 0.23f;
        for (int k = wideFan ? -8 : -7; k <= 8; ++k) {
            new DirectionalBullet(&gameInstance->bulletMeshes, colour, x, y, centre + 0.03f * static_cast<float>(k),
                                  1.0f, 0.0f);
        }
    }
    return LargeEnemy::update();
}
