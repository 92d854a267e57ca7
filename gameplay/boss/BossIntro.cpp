// The boss's entrance: warning at once, a 60-tick descent while the gauge fills,
// then, on its 151st update, the core in its place.
#include "gameplay/boss/BossIntro.h"

#include "gameplay/boss/BossBox.h"
#include "gameplay/boss/BossCore.h"
#include "gameplay/boss/BossFire.h"
#include "gameplay/screens/WarningScreen.h"
#include "gameplay/stage/StageScript.h"

namespace {

constexpr int DESCENT_START = 60;
constexpr int DESCENT_END = 120;
constexpr int CORE_ENTRY = 150;

} // namespace

BossIntro::BossIntro(float x_, float y_)
    : Enemy(gameInstance->big1Mesh.get(), x_, y_, -bossbox::HALF, -bossbox::HALF, bossbox::HALF, bossbox::HALF, 0.0f,
            0)
{
    gameInstance->stageScript->halt();
}

bool BossIntro::update()
{
    if (tick == 0) {
        new WarningScreen();
        gameInstance->setBossGauge(0.0f);
    }
    if (tick >= DESCENT_START && tick < DESCENT_END) {
        y += 1.0f;
        gameInstance->setBossGauge(static_cast<float>(tick - DESCENT_START) / 60.0f);
    }
    if (tick == CORE_ENTRY) {
        gameInstance->setBossGauge(1.0f);
        // Made during the enemy pass, the core gets its first update in this same pass.
        new BossCore(x, y);
        return false;
    }
    ++tick;
    return true;
}

void BossIntro::draw()
{
    bossfire::draw(*this, 0.0f);
}
