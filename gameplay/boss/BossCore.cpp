// The boss's first phase: two counter-turning rings every ten ticks and bursts of
// aimed shots, for 3600 ticks at most; the parts take over in the tick it ends.
#include "gameplay/boss/BossCore.h"

#include "gameplay/boss/BossBox.h"
#include "gameplay/boss/BossFire.h"
#include "gameplay/boss/BossPart.h"
#include "gameplay/effects/BossExplosion.h"

namespace {

constexpr float HIT_POINTS = 2000.0f;
constexpr int SCORE = 10000;
constexpr int TIME_LIMIT = 3600;
constexpr float RING_SPEED = 0.3f;
constexpr float RING_ACCELERATION = 0.01f;

} // namespace

BossCore::BossCore(float x_, float y_)
    : Enemy(gameInstance->big1Mesh.get(), x_, y_, -bossbox::HALF, -bossbox::HALF, bossbox::HALF, bossbox::HALF,
            HIT_POINTS, SCORE)
{
    gameInstance->setBossTimer(TIME_LIMIT);
}

bool BossCore::update()
{
    const int ringCount = bossfire::ringSize();
    if (tick % 10 == 0) {
        // The colour is whatever the last aimed shot left, since aimedShot flips it; the second
        // ring below takes the opposite one.
        bossfire::ring(*this, ringCount, angle, colour, RING_SPEED, RING_ACCELERATION);
    }
    if (tick % 10 == 5) {
        // Half a gap ahead and with the angle negated, this ring turns the other way. With 10
        // needles the gap is 0.1 turns, so it starts at 0.05 minus the angle.
        bossfire::ring(*this, ringCount, 0.5f / static_cast<float>(ringCount) - angle, 1 - colour, RING_SPEED,
                       RING_ACCELERATION);
    }
    // Ticks 0, 4 up to 28 of each 60 fire, eight shots in all; the even number brings the colour
    // back to where the burst began.
    if (tick % 60 < 30 && tick % 4 == 0) {
        bossfire::aimedShot(*this, 0.05f);
    }
    angle += 0.001f;
    ++tick;
    gameInstance->setBossGauge(hitPoints / HIT_POINTS);
    // The value from before the decrement decides: 0 still counts as in time, -1 is a timeout. It
    // is read before the split because each new part resets the timer.
    const int ticksLeft = gameInstance->getBossTimer();
    gameInstance->setBossTimer(ticksLeft - 1);
    if (hitPoints > 0.0f && ticksLeft >= 0) {
        return true;
    }
    splitIntoParts(ticksLeft);
    return false;
}

void BossCore::splitIntoParts(int ticksLeft)
{
    // The caller gets here with time left only when the hit points are gone, so this means beaten.
    // With 1000 ticks left and a score of 10000 it pays 20000.
    if (ticksLeft >= 0) {
        new BossExplosion(x, y);
        gameInstance->addScore(10 * ticksLeft + score);
    }
    BossPart* parts[4] = {new BossPart(x, y, -1.0f), new BossPart(x, y, 1.0f), new BossPart(x, y + 10.0f, -1.0f),
                          new BossPart(x, y + 10.0f, 1.0f)};
    for (int pair = 0; pair < 2; ++pair) {
        BossPart* first = parts[2 * pair];
        BossPart* second = parts[2 * pair + 1];
        // Partners are linked only when both exist; a part left without one ends itself at its
        // first update.
        if (first != nullptr && second != nullptr) {
            first->setPartner(second);
            second->setPartner(first);
        }
    }
}

void BossCore::draw()
{
    bossfire::draw(*this, angle);
}
