// The lost ship's explosion and the lost-life sequence it runs at its end.
#include "gameplay/effects/PlayerExplosion.h"

#include "gameplay/items/PowerItem.h"
#include "gameplay/player/PlayerShipRespawning.h"
#include "gameplay/screens/GameOverScreen.h"

#include <cmath>

namespace {
// The sequence follows on the update after this many.
constexpr int EXPLOSION_TICKS = 50;
constexpr int GAME_OVER_POWER_ITEMS = 10;
constexpr float ITEM_SPREAD = 10.0f;
// Where the three outer blasts drift, in radians.
constexpr float DRIFT_ANGLES[] = {0.37699112f, 2.4504423f, 4.5238938f};
} // namespace

PlayerExplosion::PlayerExplosion(float x_, float y_, int optionCount_) : Effect(x_, y_), optionCount(optionCount_)
{
    gameInstance->playSound(gameInstance->bossOutSound.get());
}

bool PlayerExplosion::update()
{
    ++ticks;
    if (ticks <= EXPLOSION_TICKS) {
        return true;
    }
    followLostLife(x, y, optionCount);
    return false;
}

// The respawning ship starts without pods; half the lost ones (the larger half) are
// left as power items. The last life leaves ten that no ship will take.
void PlayerExplosion::followLostLife(float deathX, float deathY, int lostOptions)
{
    gameInstance->loseLife();
    if (gameInstance->getLives() <= 0) {
        dropPowerItems(deathX, deathY, GAME_OVER_POWER_ITEMS);
        gameInstance->setPlayer(nullptr);
        new GameOverScreen();
        return;
    }
    dropPowerItems(deathX, deathY, (lostOptions + 1) / 2);
    gameInstance->setPlayer(new PlayerShipRespawning(deathX, deathY, 0));
}

// Two draws per item, the vertical one first, before the item's own two.
void PlayerExplosion::dropPowerItems(float centreX, float centreY, int count)
{
    for (int i = 0; i < count; ++i) {
        const float r1 = gameInstance->randomSigned();
        const float r2 = gameInstance->randomSigned();
        new PowerItem(centreX + ITEM_SPREAD * r2, centreY + ITEM_SPREAD * r1, true);
    }
}

void PlayerExplosion::draw()
{
    const float c = static_cast<float>(ticks);
    const float growth = 0.2f * c + 0.2f;
    const float alpha = 1.0f - 0.02f * c;
    const float drift = c / 2.0f;
    Mesh* mesh = gameInstance->crash2Mesh.get();
    mesh->drawAt(x, depth, -y, growth, 1.0f, growth, 0.0f, 0.0f, 0.0f, 15, alpha, false);
    for (float theta : DRIFT_ANGLES) {
        mesh->drawAt(x + drift * std::cos(theta), depth, -y + drift * std::sin(theta), growth, 1.0f, growth, 0.0f,
                     0.0f, 0.0f, 15, alpha, false);
    }
}
