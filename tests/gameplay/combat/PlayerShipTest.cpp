// The player ship: fire rhythm and autofire, bank, speed and clamp, the pods, the
// hand-overs between states, contacts and grazes.
#include "gameplay/combat/CombatTestSupport.h"
#include "gameplay/bullets/DirectionalBullet.h"
#include "gameplay/effects/GrazeSpark.h"
#include "gameplay/effects/LaserSpark.h"
#include "gameplay/effects/PlayerExplosion.h"
#include "gameplay/effects/ShotSpark.h"
#include "gameplay/enemies/LargeEnemy.h"
#include "gameplay/enemies/SmallEnemy.h"
#include "gameplay/game/Edition.h"
#include "gameplay/player/PlayerLaser.h"
#include "gameplay/player/PlayerShipEntering.h"
#include "gameplay/player/PlayerShipRespawning.h"
#include "gameplay/player/PlayerShot.h"
#include "platform/input/KeyCodes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <vector>

namespace keys = platform::input::key;
using combat::countOf;
using combat::objectsOf;

namespace {

int shotCount()
{
    return test::GameDriver::countObjects(gameInstance->shotPool.get());
}

SmallEnemy* smallEnemyAt(float x, float y)
{
    auto* enemy = new SmallEnemy(gameInstance->obj1Mesh.get(), x);
    enemy->y = y;
    return enemy;
}

} // namespace

// Held from a standstill: a volley every fourth tick; let go: volleys for 15 more
// ticks, three or four of them by the phase at release.
TEST(PlayerShip, VolleysEveryFourthTickAndFifteenTicksAfterRelease)
{
    struct Case {
        int heldTicks;
        std::vector<int> volleyTicks;
    };
    const Case cases[] = {
        {12, {1, 5, 9, 13, 17, 21, 25}},
        {9, {1, 5, 9, 13, 17, 21}},
        {1, {1, 5, 9, 13}},
        {0, {}},
    };
    for (const Case& c : cases) {
        test::GameDriver driver;
        combat::placeActiveShip(0, 40);
        std::vector<int> volleys;
        if (c.heldTicks > 0) {
            driver.press(keys::Z);
        }
        for (int tick = 1; tick <= 32; ++tick) {
            if (tick == c.heldTicks + 1) {
                driver.release(keys::Z);
            }
            const int before = shotCount();
            driver.tick();
            const int made = shotCount() - before;
            if (made > 0) {
                EXPECT_EQ(made, 3) << "tick " << tick;
                volleys.push_back(tick);
            }
        }
        EXPECT_EQ(volleys, c.volleyTicks) << "held " << c.heldTicks;
    }
}

// Three shots from the ship at 0.7, 0.75, 0.8 turns, then one per pod, the row of
// angles centred on straight up; the mesh turns by the flight angle plus a quarter.
TEST(PlayerShip, SpreadFromShipThenPods)
{
    test::GameDriver driver;
    PlayerShipActive* ship = combat::placeActiveShip(10, 40, 3);
    driver.press(keys::Z);
    driver.tick();
    const std::vector<PlayerShot*> shots = objectsOf<PlayerShot>(gameInstance->shotPool.get());
    ASSERT_EQ(shots.size(), 6u);
    const float angles[] = {0.7f, 0.75f, 0.8f, 0.69f, 0.75f, 0.81f};
    for (std::size_t i = 0; i < shots.size(); ++i) {
        EXPECT_NEAR(shots[i]->angle, angles[i] + 0.25f, 1e-6f) << i;
        const float theta = angles[i] * 2.0f * 3.14159265f;
        EXPECT_NEAR(shots[i]->velocityX, 2.4f * std::cos(theta), 1e-5f) << i;
        EXPECT_NEAR(shots[i]->velocityY, 2.4f * std::sin(theta), 1e-5f) << i;
        // Made where ship and pods stood before this tick's move, then flown once.
        EXPECT_NEAR(shots[i]->x, 10.0f + shots[i]->velocityX, 1e-5f) << i;
        EXPECT_NEAR(shots[i]->y, 40.0f + shots[i]->velocityY, 1e-5f) << i;
    }
    EXPECT_EQ(ship->firePhase, 1);
    EXPECT_EQ(ship->autoFireTicks, 15);
}

TEST(PlayerShip, IdleShipWobblesBetweenLevelAndMinusTwoHundredths)
{
    test::GameDriver driver;
    PlayerShipActive* ship = combat::placeActiveShip(0, 0);
    for (int i = 0; i < 6; ++i) {
        driver.tick();
        EXPECT_EQ(ship->tilt, i % 2 == 0 ? -0.02f : 0.0f) << i;
    }
}

// Five float steps of 0.02 fall just short of 0.1, so a sixth is taken.
TEST(PlayerShip, HeldDirectionBanksToTwelveHundredthsInSixTicks)
{
    for (auto [key, sign] : {std::pair{keys::RIGHT, 1.0f}, std::pair{keys::LEFT, -1.0f}}) {
        test::GameDriver driver;
        PlayerShipActive* ship = combat::placeActiveShip(0, 0);
        driver.press(key);
        for (int i = 1; i <= 6; ++i) {
            driver.tick();
            EXPECT_NEAR(ship->tilt, sign * 0.02f * static_cast<float>(i), 1e-6f) << i;
        }
        driver.tick(10);
        EXPECT_NEAR(ship->tilt, sign * 0.12f, 1e-6f);
    }
}

TEST(PlayerShip, ReleasedBankReturnsToTheWobble)
{
    test::GameDriver driver;
    PlayerShipActive* ship = combat::placeActiveShip(0, 0);
    driver.press(keys::RIGHT);
    driver.tick(6);
    driver.release(keys::RIGHT);
    for (float expected : {0.1f, 0.08f, 0.06f, 0.04f, 0.02f, 0.0f, -0.02f, 0.0f, -0.02f}) {
        driver.tick();
        EXPECT_NEAR(ship->tilt, expected, 1e-6f);
    }
}

// Left wins over right and up over down; a diagonal still covers 0.8 a tick.
TEST(PlayerShip, MoveOfOneTickByKeys)
{
    constexpr float D = 0.8f * 0.70710677f;
    struct Case {
        std::vector<std::uint8_t> held;
        float dx, dy;
    };
    const Case cases[] = {
        {{}, 0, 0},
        {{keys::RIGHT}, 0.8f, 0},
        {{keys::LEFT}, -0.8f, 0},
        {{keys::UP}, 0, -0.8f},
        {{keys::DOWN}, 0, 0.8f},
        {{keys::LEFT, keys::RIGHT}, -0.8f, 0},
        {{keys::UP, keys::DOWN}, 0, -0.8f},
        {{keys::RIGHT, keys::DOWN}, D, D},
        {{keys::LEFT, keys::UP}, -D, -D},
        {{keys::LEFT, keys::RIGHT, keys::UP, keys::DOWN}, -D, -D},
    };
    for (const Case& c : cases) {
        test::GameDriver driver;
        PlayerShipActive* ship = combat::placeActiveShip(0, 0);
        for (std::uint8_t key : c.held) {
            driver.press(key);
        }
        driver.tick();
        EXPECT_FLOAT_EQ(ship->x, c.dx) << c.held.size();
        EXPECT_FLOAT_EQ(ship->y, c.dy) << c.held.size();
        if (c.dx != 0 && c.dy != 0) {
            EXPECT_NEAR(std::sqrt(ship->x * ship->x + ship->y * ship->y), 0.8f, 1e-6f);
        }
    }
}

TEST(PlayerShip, BordersStopTheShipAtFortySix)
{
    struct Case {
        std::uint8_t key;
        float x, y;
    };
    const Case cases[] = {{keys::RIGHT, 46, 0}, {keys::LEFT, -46, 0}, {keys::UP, 0, -46}, {keys::DOWN, 0, 46}};
    for (const Case& c : cases) {
        test::GameDriver driver;
        PlayerShipActive* ship = combat::placeActiveShip(0, 0);
        driver.press(c.key);
        driver.tick(100);
        EXPECT_EQ(ship->x, c.x);
        EXPECT_EQ(ship->y, c.y);
    }
}

// Pods in a row 6 apart, centred on the ship and 5 below it; idle records on the ship.
TEST(PlayerShip, FormationBelowTheShip)
{
    test::GameDriver driver;
    PlayerShipActive* ship = combat::placeActiveShip(0, 0, 3);
    driver.tick(20);
    const float expected[][2] = {{-6, 5}, {0, 5}, {6, 5}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(ship->options[i].x, expected[i][0]) << i;
        EXPECT_EQ(ship->options[i].y, expected[i][1]) << i;
    }
    for (int i = 3; i < PlayerShip::MAX_OPTIONS; ++i) {
        EXPECT_EQ(ship->options[i].x, 0.0f) << i;
        EXPECT_EQ(ship->options[i].y, 0.0f) << i;
    }
}

// A pod moves 0.8 a tick and lands on a target nearer than that.
TEST(PlayerShip, PodStepsAndSnaps)
{
    PlayerOption pod;
    pod.moveToward(3.0f, 4.0f);
    EXPECT_FLOAT_EQ(pod.x, 0.48f);
    EXPECT_FLOAT_EQ(pod.y, 0.64f);
    pod.x = 2.9f;
    pod.y = 4.0f;
    pod.moveToward(3.0f, 4.0f);
    EXPECT_EQ(pod.x, 3.0f);
    EXPECT_EQ(pod.y, 4.0f);
}

// With X held the pods fly 10 below the enemies in list order; a pod with no enemy
// left gathers on the ship.
TEST(PlayerShip, ChasingPodsGoForTheEnemies)
{
    test::GameDriver driver;
    PlayerShipActive* ship = combat::placeActiveShip(0, 40, 3);
    smallEnemyAt(-20, -10);
    smallEnemyAt(20, -10);
    driver.press(keys::X);
    driver.tick(100);
    EXPECT_EQ(ship->options[0].x, -20.0f);
    EXPECT_EQ(ship->options[0].y, 0.0f);
    EXPECT_EQ(ship->options[1].x, 20.0f);
    EXPECT_EQ(ship->options[1].y, 0.0f);
    EXPECT_EQ(ship->options[2].x, 0.0f);
    EXPECT_EQ(ship->options[2].y, 40.0f);
}

// While flying in, the pods chase as with X held, and the pad is not read.
TEST(PlayerShip, EnteringShipFliesInWithPodsChasing)
{
    test::GameDriver driver;
    auto* ship = new PlayerShipEntering(2);
    gameInstance->setPlayer(ship);
    EXPECT_EQ(ship->x, 0.0f);
    EXPECT_EQ(ship->y, 60.0f);
    smallEnemyAt(5, 50);
    driver.press(keys::Z);
    driver.press(keys::LEFT);
    driver.tick(20);
    EXPECT_EQ(ship->x, 0.0f);
    EXPECT_EQ(ship->y, 50.0f);
    EXPECT_NEAR(ship->tilt, 2.0f, 1e-5f);
    EXPECT_EQ(shotCount(), 0);
    EXPECT_EQ(ship->options[0].x, 5.0f);
    EXPECT_EQ(ship->options[0].y, 60.0f);
    // The second pod has no enemy and gathers on the ship.
    EXPECT_EQ(ship->options[1].x, 0.0f);
    EXPECT_EQ(ship->options[1].y, 50.0f);
}

// The ship that takes over is made during the player pool's walk and updated in the
// same tick: it moves and fires at once.
TEST(PlayerShip, EnteringHandsOverToAnActiveShipUpdatedInTheSameTick)
{
    test::GameDriver driver;
    gameInstance->setPlayer(new PlayerShipEntering(1));
    driver.press(keys::RIGHT);
    driver.press(keys::Z);
    driver.tick(59);
    ASSERT_NE(dynamic_cast<PlayerShipEntering*>(gameInstance->getPlayer()), nullptr);
    EXPECT_EQ(shotCount(), 0);
    driver.tick();
    auto* active = dynamic_cast<PlayerShipActive*>(gameInstance->getPlayer());
    ASSERT_NE(active, nullptr);
    EXPECT_EQ(test::GameDriver::countObjects(gameInstance->playerPool.get()), 1);
    EXPECT_FLOAT_EQ(active->x, 0.8f);
    EXPECT_EQ(active->y, 30.0f);
    EXPECT_EQ(active->optionCount, 1);
    EXPECT_EQ(active->firePhase, 1);
    EXPECT_EQ(shotCount(), 4);
}

TEST(PlayerShip, RespawningBlinksFor121UpdatesThenTurnsActive)
{
    test::GameDriver driver;
    auto* ship = new PlayerShipRespawning(5, 5, 3);
    gameInstance->setPlayer(ship);
    driver.tick();
    EXPECT_FLOAT_EQ(ship->alpha, 0.5f);
    driver.tick();
    EXPECT_FLOAT_EQ(ship->alpha, std::sin(0.7f) * 0.5f + 0.5f);
    driver.tick(118);
    ASSERT_EQ(gameInstance->getPlayer(), ship);
    EXPECT_EQ(ship->ticks, 120);
    driver.tick();
    auto* active = dynamic_cast<PlayerShipActive*>(gameInstance->getPlayer());
    ASSERT_NE(active, nullptr);
    EXPECT_EQ(active->optionCount, 3);
    EXPECT_EQ(active->firePhase, 1) << "updated in the tick that made it";
    EXPECT_EQ(test::GameDriver::countObjects(gameInstance->playerPool.get()), 1);
}

// A respawning ship meets nothing: a bullet on it neither ends it nor is grazed.
TEST(PlayerShip, RespawningShipIsUntouchable)
{
    test::GameDriver driver;
    auto* ship = new PlayerShipRespawning(0, 0, 0);
    gameInstance->setPlayer(ship);
    new DirectionalBullet(&gameInstance->bulletMeshes, 0, 0, 0, 0, 0, 0);
    new DirectionalBullet(&gameInstance->bulletMeshes, 0, 3, 0, 0, 0, 0);
    smallEnemyAt(0, 0);
    driver.tick(5);
    EXPECT_EQ(gameInstance->getPlayer(), ship);
    EXPECT_STREQ(gameInstance->score->text(), "000000000000");
}

TEST(PlayerShip, TheEasyEditionFliesInWithTwoPods)
{
    test::GameDriver driver;
    gameInstance->startGame(0);
    driver.tick(60);
    auto* active = dynamic_cast<PlayerShipActive*>(gameInstance->getPlayer());
    ASSERT_NE(active, nullptr);
    EXPECT_EQ(active->optionCount, edition::EASY ? 2 : 0);
    for (int i = 0; i < active->optionCount; ++i) {
        EXPECT_NE(active->options[i].x, 0.0f) << "pod " << i << " in its place in the row";
    }
}

// Grazed once for 50 points and one spark however long the bullet stays; a bullet on
// the ship ends it and is not grazed.
TEST(PlayerShip, GrazeScoresOnceAndAHitIsNoGraze)
{
    struct Case {
        float dx, dy;
        int points;
        bool dies;
    };
    const Case cases[] = {
        {3, 0, 50, false}, {0, -5.2f, 50, false}, {5.2f, 5.2f, 50, false}, {5.4f, 0, 0, false},
        {0.5f, 0, 0, true}, {0, 0, 0, true},
    };
    for (const Case& c : cases) {
        test::GameDriver driver;
        combat::placeActiveShip(0, 0);
        auto* bullet = new DirectionalBullet(&gameInstance->bulletMeshes, 0, c.dx, c.dy, 0, 0, 0);
        driver.tick(3);
        EXPECT_EQ(combat::score(), c.points) << c.dx << "," << c.dy;
        EXPECT_EQ(countOf<GrazeSpark>(gameInstance->effectPool.get()), c.points > 0 ? 1 : 0) << c.dx;
        EXPECT_EQ(bullet->grazed, c.points > 0) << c.dx;
        EXPECT_EQ(gameInstance->getPlayer() == nullptr, c.dies) << c.dx;
        EXPECT_EQ(countOf<PlayerExplosion>(gameInstance->effectPool.get()), c.dies ? 1 : 0) << c.dx;
        EXPECT_EQ(test::GameDriver::countObjects(gameInstance->bulletPool.get()), 1) << "the bullet stays";
    }
}

// Contact takes 10 hit points from the enemy and ends the ship in the same tick.
TEST(PlayerShip, ContactCostsTheEnemyTenAndEndsTheShip)
{
    test::GameDriver driver;
    combat::placeActiveShip(0, 0, 4);
    SmallEnemy* small = smallEnemyAt(1, 1);
    auto* large = new LargeEnemy(gameInstance->big1Mesh.get(), -3);
    large->y = 0;
    driver.tick();
    EXPECT_EQ(gameInstance->getPlayer(), nullptr);
    EXPECT_EQ(test::GameDriver::countObjects(gameInstance->playerPool.get()), 0);
    const std::vector<PlayerExplosion*> explosions = objectsOf<PlayerExplosion>(gameInstance->effectPool.get());
    ASSERT_EQ(explosions.size(), 1u);
    EXPECT_EQ(explosions[0]->optionCount, 4);
    EXPECT_EQ(small->hitPoints, 0.0f);
    EXPECT_EQ(large->hitPoints, 90.0f);
}

TEST(PlayerShip, ShotHitTakesOnePointAndSparksThrice)
{
    test::GameDriver driver;
    SmallEnemy* enemy = smallEnemyAt(0, 0);
    auto* shot = new PlayerShot(0, 5, 0.75f);
    EXPECT_NEAR(shot->velocityY, -2.4f, 1e-6f);
    EXPECT_NEAR(shot->velocityX, 0.0f, 1e-6f);
    driver.tick();
    EXPECT_EQ(enemy->hitPoints, 9.0f);
    EXPECT_EQ(shotCount(), 0);
    const std::vector<ShotSpark*> sparks = objectsOf<ShotSpark>(gameInstance->effectPool.get());
    ASSERT_EQ(sparks.size(), 3u);
    // Made 4 above the shot's point; the effect pass came before the shots' this tick.
    EXPECT_EQ(sparks[0]->ticks, 0);
    EXPECT_EQ(sparks[1]->ticks, -5);
    EXPECT_EQ(sparks[2]->ticks, -10);
    for (ShotSpark* spark : sparks) {
        EXPECT_NEAR(spark->x, 0.0f, 1e-5f);
        EXPECT_NEAR(spark->y, 5.0f - 2.4f - 4.0f, 1e-5f);
        // A fan opening down the screen.
        EXPECT_GT(spark->velocityY, 0.0f);
    }
}

TEST(PlayerShip, ShotLeavesFiveUnitsPastTheBorder)
{
    test::GameDriver driver;
    new PlayerShot(0, -52.5f, 0.75f);
    driver.tick();
    EXPECT_EQ(shotCount(), 1) << "at -54.9";
    driver.tick();
    EXPECT_EQ(shotCount(), 0);
}

TEST(PlayerShip, AddOptionUpToTenThenHundredPoints)
{
    test::GameDriver driver;
    PlayerShipActive* ship = combat::placeActiveShip(0, 0, 9);
    combat::silence(gameInstance->voiceOptionSound.get());
    ASSERT_FALSE(combat::playing(gameInstance->voiceOptionSound.get()));
    ship->addOption();
    EXPECT_EQ(ship->optionCount, 10);
    EXPECT_TRUE(ship->isPowerMax());
    EXPECT_EQ(combat::score(), 0);
    EXPECT_TRUE(combat::playing(gameInstance->voiceOptionSound.get()));
    combat::silence(gameInstance->voiceOptionSound.get());
    ship->addOption();
    EXPECT_EQ(ship->optionCount, 10);
    EXPECT_EQ(combat::score(), 100);
    EXPECT_TRUE(combat::playing(gameInstance->voiceOptionSound.get()));
}

// The laser is built though nothing fires it: it rides above its owner, and a tick
// without the fire button takes it away.
TEST(PlayerShip, LaserFollowsItsOwnerAndGoesWithTheFireButton)
{
    test::GameDriver driver;
    PlayerShipActive* ship = combat::placeActiveShip(0, 40, 2);
    driver.press(keys::Z);
    driver.press(keys::RIGHT);
    ship->fireLaser();
    const std::vector<PlayerShot*> podShots = objectsOf<PlayerShot>(gameInstance->shotPool.get());
    ASSERT_EQ(podShots.size(), 2u);
    EXPECT_NEAR(podShots[0]->angle, 0.77f + 0.25f, 1e-6f);
    EXPECT_NEAR(podShots[1]->angle, 0.73f + 0.25f, 1e-6f);
    driver.tick();
    const std::vector<PlayerLaser*> lasers = objectsOf<PlayerLaser>(gameInstance->laserPool.get());
    ASSERT_EQ(lasers.size(), 1u);
    EXPECT_EQ(lasers[0]->owner, ship);
    // The laser pass comes before the player's: it takes the ship's x of the last tick.
    EXPECT_EQ(lasers[0]->x, 0.0f);
    EXPECT_EQ(lasers[0]->y, 34.0f);
    driver.tick();
    EXPECT_FLOAT_EQ(lasers[0]->x, 0.8f);
    driver.releaseAll();
    driver.tick();
    EXPECT_EQ(test::GameDriver::countObjects(gameInstance->laserPool.get()), 0);
}

TEST(PlayerShip, LaserHitTakesFourPointsAndSparksFourTimes)
{
    test::GameDriver driver;
    PlayerShipActive* ship = combat::placeActiveShip(0, 40);
    SmallEnemy* enemy = smallEnemyAt(0, 30);
    ship->fireLaser();
    // The laser pass comes before the ship's, which then takes away its lasers.
    driver.tick();
    EXPECT_EQ(enemy->hitPoints, 6.0f);
    EXPECT_EQ(countOf<LaserSpark>(gameInstance->effectPool.get()), 4);
    EXPECT_EQ(test::GameDriver::countObjects(gameInstance->laserPool.get()), 0);
}

// The ship and each active pod are drawn; the respawning ship puts its shield first.
TEST(PlayerShip, DrawsShipPodsAndTheRespawningShield)
{
    struct Case {
        bool respawning;
        int pods;
        int models;
    };
    for (const Case& c : {Case{false, 0, 1}, Case{false, 3, 4}, Case{true, 2, 4}}) {
        test::GameDriver driver;
        if (c.respawning) {
            gameInstance->setPlayer(new PlayerShipRespawning(0, 0, c.pods));
        } else {
            combat::placeActiveShip(0, 0, c.pods);
        }
        driver.device().clearLog();
        driver.frame();
        std::vector<const platform::fake::DrawRecord*> models;
        for (const auto& draw : driver.device().draws()) {
            if (!draw.screenSpace) {
                models.push_back(&draw);
            }
        }
        ASSERT_EQ(static_cast<int>(models.size()), c.models) << c.pods;
        const auto worldScale = [](const platform::fake::DrawRecord* draw) {
            const auto& m = draw->state.transform(platform::gfx::TransformKind::World).m;
            return std::sqrt(m[0][0] * m[0][0] + m[0][1] * m[0][1] + m[0][2] * m[0][2]);
        };
        const std::size_t shipIndex = c.respawning ? 1 : 0;
        if (c.respawning) {
            // The shield at tick 0: girth 3.5 across, 100 nearer the camera than the ship.
            EXPECT_NEAR(worldScale(models[0]), 3.5f, 1e-4f);
            EXPECT_NEAR(models[0]->state.transform(platform::gfx::TransformKind::World).m[3][1], -500.0f, 1e-3f);
        }
        EXPECT_NEAR(worldScale(models[shipIndex]), 1.0f, 1e-4f);
        for (std::size_t i = shipIndex + 1; i < models.size(); ++i) {
            EXPECT_NEAR(worldScale(models[i]), 0.6f, 1e-4f) << "pod " << i;
        }
    }
}
