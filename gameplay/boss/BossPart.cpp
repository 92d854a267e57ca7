// One of the boss's four parts: the pair moves apart for 30 ticks, then fires
// rings and aimed bursts; it ends when the pair is beaten or the time runs out,
// and the end of either pair ends the whole boss.
#include "gameplay/boss/BossPart.h"

#include "gameplay/boss/BossBox.h"
#include "gameplay/boss/BossFire.h"
#include "gameplay/boss/BossWreck.h"
#include "gameplay/effects/BossExplosion.h"
#include "gameplay/screens/GameClearScreen.h"
#include "gameplay/stage/StageScript.h"

namespace {

constexpr float HIT_POINTS = 1000.0f;
constexpr int SCORE = 10000;
constexpr int TIME_LIMIT = 3600;
constexpr int SEPARATION_TICKS = 30;
constexpr float RING_SPEED = 0.2f;
constexpr float RING_ACCELERATION = 0.005f;

} // namespace

BossPart::BossPart(float x_, float y_, float drift_)
    : Enemy(gameInstance->big1Mesh.get(), x_, y_, -bossbox::HALF, -bossbox::HALF, bossbox::HALF, bossbox::HALF,
            HIT_POINTS, SCORE),
      drift(drift_)
{
    gameInstance->setBossTimer(TIME_LIMIT);
}

bool BossPart::update()
{
    if (partner == nullptr) {
        return false;
    }
    if (tick < SEPARATION_TICKS) {
        x += drift;
    } else {
        fire();
    }
    angle += 0.001f;
    ++tick;
    const float pairHitPoints = hitPoints + partner->hitPoints;
    gameInstance->setBossGauge(pairHitPoints / (2.0f * HIT_POINTS));
    // Every living part counts the shared timer down.
    const int ticksLeft = gameInstance->getBossTimer();
    gameInstance->setBossTimer(ticksLeft - 1);
    if (pairHitPoints > 0.0f && ticksLeft >= 0) {
        return true;
    }
    endPair(ticksLeft);
    return false;
}

void BossPart::fire()
{
    const int ringCount = bossfire::ringSize();
    if (tick % 16 == 0) {
        bossfire::ring(*this, ringCount, angle, colour, RING_SPEED, RING_ACCELERATION);
    }
    if (tick % 16 == 8) {
        bossfire::ring(*this, ringCount, 0.5f / static_cast<float>(ringCount) - angle, 1 - colour, RING_SPEED,
                       RING_ACCELERATION);
    }
    if (tick % 90 < 30 && tick % 4 == 0) {
        bossfire::aimedShot(*this, 0.01f);
    }
}

// The timer at -1 afterwards makes the other pair, if any, time out at its next update.
void BossPart::endPair(int ticksLeft)
{
    gameInstance->stageScript->resume();
    new GameClearScreen();
    if (ticksLeft >= 0) {
        gameInstance->addScore(10 * ticksLeft + score);
        new BossExplosion(x, y);
        new BossExplosion(partner->x, partner->y);
    } else {
        new BossWreck(x, y);
        new BossWreck(partner->x, partner->y);
    }
    gameInstance->setBossTimer(-1);
    partner->partner = nullptr;
}

void BossPart::draw()
{
    bossfire::draw(*this, angle);
}
