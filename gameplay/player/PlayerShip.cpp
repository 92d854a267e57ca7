// What every state of the ship shares: the fire rhythm, movement and bank, the pods'
// formation and chase, and the ship's drawing.
#include "gameplay/player/PlayerShip.h"

#include "framework/pool/PoolIterator.h"
#include "gameplay/bombs/BombWave.h"
#include "gameplay/player/PlayerLaser.h"
#include "gameplay/player/PlayerShot.h"

#include <algorithm>

namespace {
constexpr float SHIP_SPEED = 0.8f;
// Scales both parts to about 0.566, so a diagonal move still covers 0.8 a tick.
constexpr float DIAGONAL_FACTOR = 0.70710677f;
constexpr float FIELD_LIMIT = 46.0f;
constexpr float TILT_STEP = 0.02f;
constexpr float TILT_LIMIT = 0.1f;
// Volleys go on this many ticks after the fire button is let go.
constexpr int AUTO_FIRE_TICKS = 15;
constexpr int FIRE_PHASES = 4;
} // namespace

PlayerShip::PlayerShip(float x_, float y_, int optionCount_)
    : GameObject(gameInstance->playerPool.get(), x_, y_, -400.0f, -0.3f, -0.3f, 0.3f, 0.3f), optionCount(optionCount_)
{
    // Idle records are placed too, so a pod added later starts from near the ship and not from the
    // field's centre.
    for (PlayerOption& option : options) {
        option.x = x_;
        option.y = y_;
    }
}

bool PlayerShip::update()
{
    const PadState& pad = gameInstance->input->padState(0);
    // Firing comes first, so shots leave from the positions of the previous tick. Movement comes
    // before the pods are steered, so they aim at the ship's new place.
    updateFire(pad);
    updateMovement(pad);
    if (pad.buttons[1]) {
        optionsChase();
    } else {
        optionsFormation();
    }
    return true;
}

// The phase runs whether or not the button is held, so a press fires within 0 to 3 ticks.
void PlayerShip::updateFire(const PadState& pad)
{
    if (pad.buttons[0]) {
        // Refilled on every held tick, so the countdown starts only at release. A one-tick tap in
        // phase 1 fires nothing at once, but volleys follow on the 3rd, 7th, 11th and 15th ticks
        // after it.
        autoFireTicks = AUTO_FIRE_TICKS;
        if (firePhase == 0) {
            fireSpread();
        }
    } else {
        removeOwnLasers();
        if (autoFireTicks > 0) {
            if (firePhase == 0) {
                fireSpread();
            }
            --autoFireTicks;
        }
    }
    firePhase = (firePhase + 1) % FIRE_PHASES;
}

// Left wins over right and up over down; an idle ship wobbles between 0 and -0.02.
void PlayerShip::updateMovement(const PadState& pad)
{
    float velocityX = 0.0f;
    if (pad.left) {
        velocityX = -SHIP_SPEED;
        // The limit is tested before the step, so from level the bank takes about five ticks to
        // reach 0.1, and rounding can let it go one step past.
        if (tilt > -TILT_LIMIT) {
            tilt -= TILT_STEP;
        }
    } else if (pad.right) {
        velocityX = SHIP_SPEED;
        if (tilt < TILT_LIMIT) {
            tilt += TILT_STEP;
        }
    } else if (tilt < 0.0f) {
        tilt += TILT_STEP;
    } else {
        tilt -= TILT_STEP;
    }
    float velocityY = 0.0f;
    if (pad.up) {
        velocityY = -SHIP_SPEED;
    } else if (pad.down) {
        velocityY = SHIP_SPEED;
    }
    if (velocityX != 0.0f && velocityY != 0.0f) {
        velocityX *= DIAGONAL_FACTOR;
        velocityY *= DIAGONAL_FACTOR;
    }
    x = std::clamp(x + velocityX, -FIELD_LIMIT, FIELD_LIMIT);
    y = std::clamp(y + velocityY, -FIELD_LIMIT, FIELD_LIMIT);
}

void PlayerShip::draw()
{
    Mesh* mesh = gameInstance->shipMesh.get();
    mesh->setColors({1.0f, 1.0f, 1.0f, alpha}, {0.0f, 0.0f, 0.0f, 0.0f});
    mesh->drawTransformed({x, depth, -y}, {1.0f, 1.0f, 1.0f}, {0.125f, 0.0f, -tilt}, 15);
    for (int i = 0; i < optionCount; ++i) {
        options[i].draw(tilt, alpha);
    }
}

void PlayerShip::addOption()
{
    if (optionCount < MAX_OPTIONS) {
        ++optionCount;
    } else {
        gameInstance->addScore(100);
    }
    gameInstance->playSound(gameInstance->voiceOptionSound.get());
}

void PlayerShip::triggerBomb()
{
    new BombWave();
}

void PlayerShip::fireSpread()
{
    for (float angle : {0.7f, 0.75f, 0.8f}) {
        new PlayerShot(x, y, angle);
    }
    // Centres the pods' fan on 0.75 with 0.06 between neighbours: three pods fire at 0.69, 0.75
    // and 0.81. With no pods the value goes unused.
    const float first = 0.75f - static_cast<float>(optionCount - 1) * 0.03f;
    for (int i = 0; i < optionCount; ++i) {
        options[i].fire(first + static_cast<float>(i) * 0.06f);
    }
    gameInstance->playSound(gameInstance->shotSound.get());
}

void PlayerShip::fireLaser()
{
    new PlayerLaser(x, y, this);
    // Centred on 0.75 as well, but narrower and running downward: three pods fire at 0.79, 0.75
    // and 0.71.
    const float first = 0.75f + static_cast<float>(optionCount - 1) * 0.02f;
    for (int i = 0; i < optionCount; ++i) {
        options[i].fire(first - static_cast<float>(i) * 0.04f);
    }
    gameInstance->playSound(gameInstance->laserSound.get());
}

void PlayerShip::optionsFormation()
{
    // Centres the row on the ship with 6 between pods: with the ship at x 10, three pods aim for
    // 4, 10 and 16.
    const float left = x - static_cast<float>(optionCount - 1) * 3.0f;
    for (int i = 0; i < optionCount; ++i) {
        options[i].moveToward(left + 6.0f * static_cast<float>(i), y + 5.0f);
    }
    // Idle records keep following the ship, so raising optionCount is all addOption needs to do to
    // bring one into play.
    for (int i = optionCount; i < MAX_OPTIONS; ++i) {
        options[i].moveToward(x, y);
    }
}

// Records between optionCount and the enemy count stand still: only active pods chase.
void PlayerShip::optionsChase()
{
    int walked = 0;
    PoolIterator walk(gameInstance->enemyPool.get());
    while (walk.hasNext()) {
        const auto* enemy = static_cast<const GameObject*>(walk.next());
        // The count goes on past the last active pod, but this test keeps the index within the
        // active records. With three pods and one enemy, pod 0 chases and the loop below draws all
        // the others to the ship; with no enemies every record gathers there.
        if (walked < optionCount) {
            options[walked].moveToward(enemy->x, enemy->y + 10.0f);
        }
        ++walked;
    }
    for (int i = walked; i < MAX_OPTIONS; ++i) {
        options[i].moveToward(x, y);
    }
}

void PlayerShip::removeOwnLasers()
{
    PoolIterator walk(gameInstance->laserPool.get());
    while (walk.hasNext()) {
        // Only lasers with this owner go. Erasing through the iterator lets the walk carry on to
        // the next laser.
        if (static_cast<PlayerLaser*>(walk.next())->owner == this) {
            walk.eraseCurrent();
        }
    }
}
