// The scripted pilot: each tick it forecasts the field a short way ahead, tries
// every move (and every move after it), and takes the safest, ties going to the
// open field near its sway.
#include "ScriptedPilot.h"

#include "framework/pool/PoolIterator.h"
#include "gameplay/bullets/AimedBullet.h"
#include "gameplay/bullets/DirectionalBullet.h"
#include "gameplay/bullets/RetargetBullet.h"
#include "gameplay/bullets/SplittingBullet.h"
#include "gameplay/enemies/EnemyClasses.h"
#include "gameplay/player/PlayerShip.h"
#include "platform/input/KeyCodes.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace test {

namespace {

namespace keys = platform::input::key;

// Ticks looked ahead. At 0.8 a tick the ship can cover 14.4 units in that time.
constexpr int HORIZON = 18;
// In a two-part try the first move covers ticks 1 to 5 and the second covers ticks 6 to 18.
constexpr int SWITCH_AT = 5;
constexpr float SHIP_SPEED = 0.8f;
// Added to each threat's half size, so the ship itself can be treated as a point.
constexpr float SHIP_HALF = 0.3f;
// Clearance is capped here, so moves with at least this much room tie and preference() decides
// between them.
constexpr float SAFE_GAP = 2.5f;
constexpr float LOOK_RANGE = 40.0f;
// Six entries for each of 2000 bullets, since a splitting bullet adds itself and five needles, and
// 500 more for enemies.
constexpr std::size_t MAX_THREATS = 2000 * 6 + 500;
constexpr float TWO_PI = 2.0f * std::numbers::pi_v<float>;

float clampField(float v)
{
    return std::clamp(v, -46.0f, 46.0f);
}

} // namespace

ScriptedPilot::ScriptedPilot(GameDriver& driver_, bool fires_) : driver(driver_), fires(fires_)
{
    // Room for every bullet with its needles and every enemy, so steering never allocates.
    threats.reserve(MAX_THREATS);
    // Runs parallel to threats, index by index, so it needs the same room.
    heads.reserve(MAX_THREATS);
}

// Turns a bullet into a forecast: a straight or accelerating path, with a turn or a time window
// where its class has one. Ticks in a Threat are counted from now.
void ScriptedPilot::addBullet(GameObject& object)
{
    Threat t;
    t.x = object.x;
    t.y = object.y;
    // The box's X extent serves for both axes, so a bullet counts as a square.
    t.halfWidth = t.halfHeight = object.boxX1 + SHIP_HALF;
    if (auto* d = dynamic_cast<DirectionalBullet*>(&object)) {
        t.vx = d->velocityX, t.vy = d->velocityY, t.ax = d->accelX, t.ay = d->accelY;
    } else if (auto* a = dynamic_cast<AimedBullet*>(&object)) {
        t.vx = a->velocityX, t.vy = a->velocityY, t.ax = a->accelX, t.ay = a->accelY;
    } else if (auto* r = dynamic_cast<RetargetBullet*>(&object)) {
        t.vx = r->velocityX, t.vy = r->velocityY, t.speed = r->speed;
        // Zero stands for no turn ahead, so a bullet whose countdown has run out flies straight
        // on.
        t.turnAt = r->retargetTicks > 0 ? r->retargetTicks : 0;
    } else if (auto* s = dynamic_cast<SplittingBullet*>(&object)) {
        // The unsplit bullet counts only before this tick; its needles take over from the same
        // tick.
        t.vx = s->velocityX, t.vy = s->velocityY, t.until = s->splitTicks;
        // The five needles it splits into, from where it splits.
        for (int i = -2; i <= 2; ++i) {
            Threat needle = t;
            // The heading is in turns, so steps of 0.2 spread the five needles evenly around the
            // circle, 72 degrees apart.
            const float turns = s->heading + 0.2f * static_cast<float>(i);
            // This is the split point, which is then moved back. On one axis, a split at 10 after
            // 4 ticks with needle velocity 2 gives a start of 2, and 2 + 2 * 4 is 10 again at tick
            // 4.
            needle.x = s->x + s->velocityX * static_cast<float>(s->splitTicks);
            needle.y = s->y + s->velocityY * static_cast<float>(s->splitTicks);
            needle.vx = 1.5f * s->speed * std::cos(TWO_PI * turns);
            needle.vy = 1.5f * s->speed * std::sin(TWO_PI * turns);
            // Positions are reckoned from now: shift the start back by the wait.
            needle.x -= needle.vx * static_cast<float>(s->splitTicks);
            needle.y -= needle.vy * static_cast<float>(s->splitTicks);
            needle.from = s->splitTicks;
            // Clears the end copied from the parent, which would otherwise remove the needle at
            // the moment it appears.
            needle.until = 0;
            needle.turnAt = s->splitTicks + 30;
            needle.speed = 1.5f * s->speed;
            threats.push_back(needle);
        }
    }
    threats.push_back(t);
}

// How far the enemy moves in its next update, as its class moves it.
void ScriptedPilot::enemyStep(GameObject& object, float& vx, float& vy)
{
    // Classes not named below keep a step of zero. The caller uses the step as a constant velocity
    // over the whole horizon, so a weaving path is forecast as a straight line.
    vx = 0.0f;
    vy = 0.0f;
    auto* enemy = dynamic_cast<Enemy*>(&object);
    const float t = enemy != nullptr ? static_cast<float>(enemy->tick) : 0.0f;
    if (dynamic_cast<Spreader*>(&object) != nullptr || dynamic_cast<LargeSpreader*>(&object) != nullptr) {
        vy = 0.4f;
    } else if (dynamic_cast<Weaver*>(&object) != nullptr) {
        vx = 0.8f * std::cos(0.05f * t), vy = 0.3f;
    } else if (dynamic_cast<LargeWeaver*>(&object) != nullptr) {
        vx = 0.4f * std::sin(0.05f * t), vy = 0.3f;
    } else if (auto* drifter = dynamic_cast<Drifter*>(&object)) {
        vx = drifter->velocityX, vy = drifter->velocityY;
    } else if (auto* large = dynamic_cast<LargeDrifter*>(&object)) {
        vx = large->velocityX, vy = large->velocityY;
    } else if (dynamic_cast<SatelliteCarrier*>(&object) != nullptr || dynamic_cast<RingCarrier*>(&object) != nullptr ||
               dynamic_cast<ChainCarrier*>(&object) != nullptr || dynamic_cast<ChainLink*>(&object) != nullptr) {
        // The chain's first link never gets here, as addEnemy() treats it as homing. The links
        // behind it do.
        vy = 0.2f;
    } else if (dynamic_cast<BossIntro*>(&object) != nullptr) {
        // Moves only during ticks 60 to 119, one unit each.
        vy = t >= 60.0f && t < 120.0f ? 1.0f : 0.0f;
    } else if (auto* part = dynamic_cast<BossPart*>(&object)) {
        vx = part->tick < 30 ? part->drift : 0.0f;
    } else if (dynamic_cast<BossWreck*>(&object) != nullptr) {
        vy = -1.0f;
    }
}

void ScriptedPilot::addEnemy(GameObject& object)
{
    Threat t;
    t.x = object.x;
    t.y = object.y;
    t.halfWidth = object.boxX1 + SHIP_HALF;
    t.halfHeight = object.boxY1 + SHIP_HALF;
    if (auto* ring = dynamic_cast<RingSatellite*>(&object)) {
        t.path = Threat::Path::Orbit;
        // For an orbit, x and y are the carrier's centre and vy is its descent, the same 0.2 that
        // enemyStep() gives carriers.
        t.x = ring->carrier->x, t.y = ring->carrier->y, t.vy = 0.2f;
        t.radius = ring->radius, t.orbitAngle = ring->orbitAngle, t.orbitStep = 0.04f;
    } else if (auto* orbit = dynamic_cast<OrbitSatellite*>(&object)) {
        t.path = Threat::Path::Orbit;
        t.x = orbit->carrier->x, t.y = orbit->carrier->y, t.vy = 0.2f;
        // The radius swings between 14 and 34, but the forecast holds it at its present value.
        t.radius = 24.0f + 10.0f * std::sin(0.02f * static_cast<float>(orbit->orbitTick));
        t.orbitAngle = orbit->orbitAngle, t.orbitStep = 0.02f;
    } else if (auto* link = dynamic_cast<ChainLink*>(&object); link != nullptr && link->carrier->links[0] == link) {
        t.path = Threat::Path::Homing;
        t.speed = ChainCarrier::HEAD_SPEED;
    } else {
        enemyStep(object, t.vx, t.vy);
    }
    threats.push_back(t);
}

// Whether the threat could come within reach of the ship inside the horizon.
bool ScriptedPilot::mayReach(const Threat& t, float shipX, float shipY) const
{
    const float h = static_cast<float>(HORIZON);
    // Errs on the high side by counting the acceleration as if it had built up over the whole
    // horizon. A threat kept needlessly costs only time, while one dropped wrongly would go
    // unseen. For a still threat the limit is 0.8 * 18 + 2.5 = 16.9 units.
    float speed = std::hypot(t.vx, t.vy) + std::hypot(t.ax, t.ay) * h + std::max(t.speed, 0.0f);
    float distance = std::max(std::fabs(t.x - shipX) - t.halfWidth, std::fabs(t.y - shipY) - t.halfHeight);
    if (t.path == Threat::Path::Orbit) {
        // The circle may come nearer than its centre by the radius, and its rim moves at radius
        // times step.
        distance -= t.radius;
        speed += t.radius * t.orbitStep;
    }
    return distance <= (speed + SHIP_SPEED) * h + SAFE_GAP;
}

void ScriptedPilot::gatherThreats(float shipX, float shipY)
{
    threats.clear();
    Game& game = driver.game();
    PoolIterator bullets(game.bulletPool.get());
    while (bullets.hasNext()) {
        auto* object = static_cast<GameObject*>(bullets.next());
        if (std::fabs(object->x - shipX) < LOOK_RANGE && std::fabs(object->y - shipY) < LOOK_RANGE) {
            addBullet(*object);
        }
    }
    PoolIterator enemies(game.enemyPool.get());
    while (enemies.hasNext()) {
        addEnemy(*static_cast<GameObject*>(enemies.next()));
    }
    // Homing heads are kept at any distance.
    std::erase_if(threats,
                  [&](const Threat& t) { return t.path != Threat::Path::Homing && !mayReach(t, shipX, shipY); });
    // Only the size matters here, as clearance() fills in the places before each try.
    heads.resize(threats.size());
}

// Where the threat is k ticks from now; a homing head follows the ship's last place.
ScriptedPilot::Place ScriptedPilot::placeAt(const Threat& t, int k, const Place& ship, const Place& shipBefore,
                                            Place& head)
{
    // A homing head is moved in place, so the calls must go through k = 1, 2, 3 in order. The
    // other paths are worked out from k alone.
    const float fk = static_cast<float>(k);
    if (t.path == Threat::Path::Orbit) {
        // At k = 1 the stored angle is used as it stands, and the step is added from the next tick
        // on.
        const float angle = t.orbitAngle + t.orbitStep * (fk - 1.0f);
        return {t.x + t.radius * std::cos(angle), t.y + t.vy * fk + t.radius * std::sin(angle)};
    }
    if (t.path == Threat::Path::Homing) {
        const float dx = shipBefore.x - head.x;
        const float dy = shipBefore.y - head.y;
        const float d = std::hypot(dx, dy);
        // A head closer than one step stays where it is, which also avoids dividing by a zero
        // distance.
        if (d >= t.speed) {
            head.x += t.speed * dx / d;
            head.y += t.speed * dy / d;
        }
        return head;
    }
    if (t.turnAt > 0 && k > t.turnAt) {
        // Turned toward the ship as it stands now, at its own speed.
        const Place turn{t.x + t.vx * static_cast<float>(t.turnAt), t.y + t.vy * static_cast<float>(t.turnAt)};
        // The floor prevents a division by zero when the ship stands on the turning point.
        const float d = std::max(std::hypot(ship.x - turn.x, ship.y - turn.y), 0.001f);
        const float after = fk - static_cast<float>(t.turnAt);
        return {turn.x + t.speed * (ship.x - turn.x) / d * after, turn.y + t.speed * (ship.y - turn.y) / d * after};
    }
    // Sums 0 + 1 + ... + (k - 1), as the position moves before the velocity grows: at k = 3 the
    // acceleration counts 3 times.
    const float accel = fk * (fk - 1.0f) * 0.5f;
    return {t.x + t.vx * fk + t.ax * accel, t.y + t.vy * fk + t.ay * accel};
}

// Plays one pair of moves against all threats and returns the smallest weighted gap, at most
// SAFE_GAP. Once the result falls to the cutoff it stops early, so a value at or below the cutoff
// means only "no better than this".
float ScriptedPilot::clearance(const Place& start, const Move& first, const Move& second, int switchAt,
                               float cutoff)
{
    // Each try moves the homing heads, so they must start again from their present places.
    for (std::size_t i = 0; i < threats.size(); ++i) {
        heads[i] = {threats[i].x, threats[i].y};
    }
    float nearest = SAFE_GAP;
    Place ship = start;
    for (int k = 1; k <= HORIZON; ++k) {
        const Move& move = k <= switchAt ? first : second;
        // Keeps a diagonal at the same total speed: about 0.566 on each axis instead of 0.8.
        const float scale = move.dx != 0 && move.dy != 0 ? 0.70710677f : 1.0f;
        const Place before = ship;
        ship.x = clampField(ship.x + SHIP_SPEED * scale * static_cast<float>(move.dx));
        ship.y = clampField(ship.y + SHIP_SPEED * scale * static_cast<float>(move.dy));
        for (std::size_t i = 0; i < threats.size(); ++i) {
            const Threat& t = threats[i];
            // A threat counts from tick "from" up to, but not including, "until", where an "until"
            // of 0 means no end.
            if (k < t.from || (t.until > 0 && k >= t.until)) {
                continue;
            }
            const Place p = placeAt(t, k, start, before, heads[i]);
            // The larger of the two axis gaps, negative only when the boxes overlap on both. With
            // the weight below, an overlap of 0.5 scores -0.38 at tick 1 but 0.7 at tick 10, so a
            // positive result can still hold a late hit.
            const float gap = std::max(std::fabs(p.x - ship.x) - t.halfWidth, std::fabs(p.y - ship.y) - t.halfHeight);
            // A near miss far ahead counts for less than one right now.
            nearest = std::min(nearest, gap + 0.12f * static_cast<float>(k));
        }
        if (nearest <= cutoff) {
            break;
        }
    }
    return nearest;
}

// The enemy lowest on the field that is still above the ship and can be hurt.
void ScriptedPilot::chooseAim(float shipY)
{
    hasAim = false;
    // Below the -50 limit in the test, so the first enemy that qualifies is taken.
    float lowest = -1000.0f;
    PoolIterator walk(driver.game().enemyPool.get());
    while (walk.hasNext()) {
        auto* enemy = static_cast<Enemy*>(walk.next());
        const bool unhurt = dynamic_cast<OrbitSatellite*>(enemy) != nullptr ||
                            dynamic_cast<RingSatellite*>(enemy) != nullptr ||
                            dynamic_cast<ChainLink*>(enemy) != nullptr || dynamic_cast<BossIntro*>(enemy) != nullptr ||
                            dynamic_cast<BossWreck*>(enemy) != nullptr;
        // Y grows downwards, so the largest y is the lowest enemy. It must be more than 10 units
        // above the ship.
        if (!unhurt && enemy->y > -50.0f && enemy->y < shipY - 10.0f && enemy->y > lowest) {
            lowest = enemy->y;
            aimX = enemy->x;
            hasAim = true;
        }
    }
}

// Lower is better: near the sway, away from the walls and the top of the field.
float ScriptedPilot::preference(float x, float y) const
{
    // A firing pilot sways under the enemy it aims at, the other across the field.
    const float swayX = fires && hasAim ? aimX + 5.0f * std::sin(static_cast<float>(ticks) * 0.05f)
                                        : 28.0f * std::sin(static_cast<float>(ticks) * 0.011f);
    float cost = 0.05f * std::fabs(x - swayX) + 0.05f * std::fabs(y - 28.0f);
    // Past these limits each unit costs 1 instead of 0.05. At y = 44 the height alone costs 0.05 *
    // 16 + 2 = 2.8.
    cost += std::max(0.0f, std::fabs(x) - 38.0f) + std::max(0.0f, 10.0f - y) + std::max(0.0f, y - 42.0f);
    return cost;
}

// Sets the keys for the coming tick but does not run it, so the caller ticks the driver after each
// call. The choice stays pressed until the next call releases it.
void ScriptedPilot::steer()
{
    driver.releaseAll();
    if (fires) {
        driver.press(keys::Z);
    }
    // Counted even without a ship, so the sway keeps its rhythm while there is none.
    ++ticks;
    const PlayerShip* ship = driver.game().getPlayer();
    if (ship == nullptr) {
        return;
    }
    // Both calls must come before the loops: clearance() reads the gathered threats and
    // preference() reads the aim.
    gatherThreats(ship->x, ship->y);
    chooseAim(ship->y);
    Move best{0, 0};
    float bestGap = -1e9f;
    float bestCost = 1e9f;
    for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
            const Move move{dx, dy};
            // The move held throughout, or any other after the first few ticks.
            const Place start{ship->x, ship->y};
            // Stops once this move is a full unit worse than the best so far. The very first try
            // has no real cutoff, as bestGap starts at -1e9.
            float gap = clearance(start, move, move, HORIZON, bestGap - 1.0f);
            // A second move is tried only while the gap is below SAFE_GAP. The gap so far is the
            // cutoff, since a try that falls to it cannot raise the maximum.
            for (int ey = -1; ey <= 1 && gap < SAFE_GAP; ++ey) {
                for (int ex = -1; ex <= 1 && gap < SAFE_GAP; ++ex) {
                    gap = std::max(gap, clearance(start, move, Move{ex, ey}, SWITCH_AT, gap));
                }
            }
            const float cost = preference(clampField(ship->x + SHIP_SPEED * static_cast<float>(dx)),
                                          clampField(ship->y + SHIP_SPEED * static_cast<float>(dy)));
            // Gaps within 0.0001 count as equal. In open field the moves all reach the 2.5 cap,
            // and the lower cost wins.
            if (gap > bestGap + 1e-4f || (std::fabs(gap - bestGap) <= 1e-4f && cost < bestCost)) {
                best = move;
                bestGap = gap;
                bestCost = cost;
            }
        }
    }
    if (best.dx != 0) {
        driver.press(best.dx < 0 ? keys::LEFT : keys::RIGHT);
    }
    if (best.dy != 0) {
        driver.press(best.dy < 0 ? keys::UP : keys::DOWN);
    }
}

} // namespace test
