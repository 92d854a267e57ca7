// Effects and explosions: lifetimes, the items explosions leave and the bullets they
// clear, the random draws behind the item positions, full pools, and the lost-life
// sequence after the ship's explosion.
#include "framework/random/MersenneTwister.h"
#include "gameplay/bullets/DirectionalBullet.h"
#include "gameplay/combat/CombatTestSupport.h"
#include "gameplay/effects/BigExplosion.h"
#include "gameplay/effects/BossExplosion.h"
#include "gameplay/effects/Explosion.h"
#include "gameplay/effects/GrazeSpark.h"
#include "gameplay/effects/LaserSpark.h"
#include "gameplay/effects/PlayerExplosion.h"
#include "gameplay/effects/ShotSpark.h"
#include "gameplay/effects/VanishSparkle.h"
#include "gameplay/enemies/LargeEnemy.h"
#include "gameplay/items/PowerItem.h"
#include "gameplay/items/ScoreItem.h"
#include "gameplay/player/PlayerShipRespawning.h"
#include "gameplay/screens/GameOverScreen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

using combat::countOf;
using combat::objectsOf;

namespace {

DirectionalBullet* restingBullet(float x, float y)
{
    return new DirectionalBullet(&gameInstance->bulletMeshes, 0, x, y, 0, 0, 0);
}

// The Game's own conversion of one draw.
float signedDraw(MersenneTwister& generator)
{
    return static_cast<float>(generator.genrandReal1()) - 0.5f;
}

// Ends the active ship with a bullet on it; the explosion follows from the next tick.
void shootDownShip(test::GameDriver& driver, float x, float y, int optionCount)
{
    combat::placeActiveShip(x, y, optionCount);
    restingBullet(x, y);
    driver.tick();
    gameInstance->bulletPool->destroyAll();
}

int itemsOfKind(bool isPower)
{
    int count = 0;
    for (PowerItem* item : objectsOf<PowerItem>(gameInstance->itemPool.get())) {
        count += item->isPower == isPower ? 1 : 0;
    }
    return count;
}

} // namespace

// Each effect survives its number of updates and is gone in the next: the sparks end
// in their 40th update (the later ones of a hit 5 and 10 updates after).
TEST(Effects, LifetimesInUpdates)
{
    struct Case {
        const char* name;
        std::function<void()> make;
        int updates;
    };
    const Case cases[] = {
        {"vanish sparkle", [] { new VanishSparkle(0, 0, gameInstance->bulletMeshes[0].get()); }, 10},
        {"graze spark", [] { new GrazeSpark(0, 0); }, 20},
        {"explosion", [] { new Explosion(0, 0, 0.2f); }, 25},
        {"big explosion", [] { new BigExplosion(0, 0); }, 25},
        {"shot spark 0", [] { new ShotSpark(0, 0, 0); }, 39},
        {"shot spark 1", [] { new ShotSpark(0, 0, 1); }, 44},
        {"shot spark 2", [] { new ShotSpark(0, 0, 2); }, 49},
        {"laser spark", [] { new LaserSpark(0, 0); }, 39},
        {"player explosion", [] { new PlayerExplosion(0, 0, 0); }, 50},
    };
    for (const Case& c : cases) {
        test::GameDriver driver;
        c.make();
        driver.tick(c.updates);
        EXPECT_EQ(countOf<Effect>(gameInstance->effectPool.get()), 1) << c.name;
        driver.tick();
        EXPECT_EQ(countOf<Effect>(gameInstance->effectPool.get()), 0) << c.name;
    }
}

TEST(Effects, ExplosionLeavesAScoreItemAndItsSound)
{
    test::GameDriver driver;
    combat::silence(gameInstance->bom1Sound.get());
    ASSERT_FALSE(combat::playing(gameInstance->bom1Sound.get()));
    new Explosion(4, -7, 0.2f);
    const std::vector<ScoreItem*> items = objectsOf<ScoreItem>(gameInstance->itemPool.get());
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0]->x, 4.0f);
    EXPECT_EQ(items[0]->y, -7.0f);
    EXPECT_TRUE(combat::playing(gameInstance->bom1Sound.get()));
}

// The generator is never seeded, so its stream is known: ten score items from two
// draws each (vertical first), then the power item's two direction draws.
TEST(Effects, BigExplosionItemsFollowTheGeneratorsStream)
{
    MersenneTwister probe;
    EXPECT_EQ(probe.genrandInt32(), 3499211612u) << "the unseeded stream starts with seed 5489";

    test::GameDriver driver;
    combat::placeActiveShip(0, 45, 3);
    new BigExplosion(10, -20);
    MersenneTwister reference;
    const std::vector<ScoreItem*> scoreItems = objectsOf<ScoreItem>(gameInstance->itemPool.get());
    ASSERT_EQ(scoreItems.size(), 11u);
    EXPECT_EQ(scoreItems[0]->x, 10.0f);
    EXPECT_EQ(scoreItems[0]->y, -20.0f);
    for (std::size_t i = 1; i < scoreItems.size(); ++i) {
        const float r1 = signedDraw(reference);
        const float r2 = signedDraw(reference);
        EXPECT_EQ(scoreItems[i]->x, 10.0f + 20.0f * r2) << i;
        EXPECT_EQ(scoreItems[i]->y, -20.0f + 20.0f * r1) << i;
        EXPECT_LE(std::abs(scoreItems[i]->x - 10.0f), 10.0f);
    }
    const std::vector<PowerItem*> power = objectsOf<PowerItem>(gameInstance->itemPool.get());
    ASSERT_EQ(power.size(), 1u);
    EXPECT_TRUE(power[0]->isPower);
    EXPECT_EQ(power[0]->velocityX, signedDraw(reference) < 0 ? -0.3f : 0.3f);
    EXPECT_EQ(power[0]->velocityY, signedDraw(reference) < 0 ? -0.3f : 0.3f);
    EXPECT_EQ(gameInstance->random.genrandInt32(), reference.genrandInt32()) << "no other draw was taken";
}

// The lost ship's items: two draws each for the place, then the item's own two.
TEST(Effects, LostLifeItemsFollowTheGeneratorsStream)
{
    test::GameDriver driver;
    PlayerExplosion::followLostLife(-5, 12, 4);
    MersenneTwister reference;
    const std::vector<PowerItem*> items = objectsOf<PowerItem>(gameInstance->itemPool.get());
    ASSERT_EQ(items.size(), 2u);
    for (PowerItem* item : items) {
        const float r1 = signedDraw(reference);
        const float r2 = signedDraw(reference);
        EXPECT_EQ(item->x, -5.0f + 10.0f * r2);
        EXPECT_EQ(item->y, 12.0f + 10.0f * r1);
        EXPECT_EQ(item->velocityX, signedDraw(reference) < 0 ? -0.3f : 0.3f);
        EXPECT_EQ(item->velocityY, signedDraw(reference) < 0 ? -0.3f : 0.3f);
    }
    EXPECT_EQ(gameInstance->random.genrandInt32(), reference.genrandInt32());
}

// A power item for a ship below ten pods, a bomb item at ten, nothing with no ship.
TEST(Effects, LargeEnemyLeavesPowerOrBombItemByTheShip)
{
    struct Case {
        bool ship;
        int pods;
        int powerItems;
        int bombItems;
    };
    const Case cases[] = {{true, 0, 1, 0}, {true, 9, 1, 0}, {true, 10, 0, 1}, {false, 0, 0, 0}};
    for (const Case& c : cases) {
        test::GameDriver driver;
        if (c.ship) {
            combat::placeActiveShip(0, 45, c.pods);
        }
        auto* enemy = new LargeEnemy(gameInstance->big1Mesh.get(), 0);
        enemy->y = -30;
        enemy->hitPoints = 0;
        driver.tick();
        EXPECT_EQ(countOf<LargeEnemy>(gameInstance->enemyPool.get()), 0);
        EXPECT_EQ(countOf<BigExplosion>(gameInstance->effectPool.get()), 1);
        EXPECT_EQ(countOf<ScoreItem>(gameInstance->itemPool.get()), 11);
        EXPECT_EQ(itemsOfKind(true), c.powerItems) << c.pods;
        EXPECT_EQ(itemsOfKind(false), c.bombItems) << c.pods;
    }
}

// Bullets nearer than squared distance 1000 vanish; one exactly at 1000 survives.
TEST(Effects, BigExplosionClearsBulletsBelowSquaredDistanceThousand)
{
    struct Case {
        float x, y;
        bool survives;
    };
    const Case cases[] = {
        {30, 10, true},  {-10, -30, true}, {29.9f, 10, false}, {0, 0, false},
        {-31.6f, 0, false}, {0, 31.7f, true}, {40, 40, true},
    };
    test::GameDriver driver;
    std::vector<DirectionalBullet*> bullets;
    for (const Case& c : cases) {
        bullets.push_back(restingBullet(c.x, c.y));
    }
    combat::silence(gameInstance->crashSound.get());
    new BigExplosion(0, 0);
    const std::vector<DirectionalBullet*> left = objectsOf<DirectionalBullet>(gameInstance->bulletPool.get());
    int vanished = 0;
    for (std::size_t i = 0; i < bullets.size(); ++i) {
        const bool survived = std::find(left.begin(), left.end(), bullets[i]) != left.end();
        EXPECT_EQ(survived, cases[i].survives) << cases[i].x << "," << cases[i].y;
        vanished += cases[i].survives ? 0 : 1;
    }
    EXPECT_EQ(countOf<VanishSparkle>(gameInstance->effectPool.get()), vanished);
    EXPECT_TRUE(combat::playing(gameInstance->crashSound.get()));
}

TEST(Effects, BossExplosionTurnsEveryBulletIntoAScoreItem)
{
    test::GameDriver driver;
    const float places[][2] = {{-40, -40}, {0, 10}, {45, 30}, {-12, 50}, {20, -49}};
    for (const auto& place : places) {
        restingBullet(place[0], place[1]);
    }
    combat::silence(gameInstance->bossOutSound.get());
    new BossExplosion(5, -30);
    EXPECT_EQ(test::GameDriver::countObjects(gameInstance->bulletPool.get()), 0);
    EXPECT_EQ(countOf<VanishSparkle>(gameInstance->effectPool.get()), 5);
    const std::vector<ScoreItem*> items = objectsOf<ScoreItem>(gameInstance->itemPool.get());
    ASSERT_EQ(items.size(), 6u);
    EXPECT_EQ(items[0]->x, 5.0f);
    EXPECT_EQ(items[0]->y, -30.0f);
    for (std::size_t i = 1; i < items.size(); ++i) {
        EXPECT_EQ(items[i]->x, places[i - 1][0]);
        EXPECT_EQ(items[i]->y, places[i - 1][1]);
    }
    EXPECT_TRUE(combat::playing(gameInstance->bossOutSound.get()));
}

// No room for the explosion: no items, no cleared bullets, no sound; the enemy is
// gone all the same.
TEST(Effects, FullEffectPoolSwallowsAnExplosionWhole)
{
    test::GameDriver driver;
    combat::placeActiveShip(0, 45);
    restingBullet(-3, -28);
    auto* enemy = new LargeEnemy(gameInstance->big1Mesh.get(), 0);
    enemy->y = -30;
    enemy->hitPoints = 0;
    combat::fillPool(gameInstance->effectPool.get(), 0);
    combat::silence(gameInstance->bom1Sound.get());
    combat::silence(gameInstance->crashSound.get());
    driver.tick();
    EXPECT_EQ(countOf<LargeEnemy>(gameInstance->enemyPool.get()), 0);
    EXPECT_EQ(test::GameDriver::countObjects(gameInstance->itemPool.get()), 0);
    EXPECT_EQ(test::GameDriver::countObjects(gameInstance->bulletPool.get()), 1);
    EXPECT_FALSE(combat::playing(gameInstance->bom1Sound.get()));
    EXPECT_FALSE(combat::playing(gameInstance->crashSound.get()));
}

// Half the lost pods come back as power items, an odd count taking the larger half;
// the ship respawns on its 51st update at the spot of death, without pods. Items
// near the new ship may be taken at once, so those are counted as its pods.
TEST(Effects, LostLifeDropsHalfThePods)
{
    struct Case {
        int pods;
        int items;
    };
    const Case cases[] = {{0, 0}, {1, 1}, {2, 1}, {3, 2}, {10, 5}};
    for (const Case& c : cases) {
        test::GameDriver driver;
        shootDownShip(driver, 8, -6, c.pods);
        ASSERT_EQ(gameInstance->getPlayer(), nullptr);
        driver.tick(50);
        EXPECT_EQ(gameInstance->getPlayer(), nullptr) << "50 updates of the explosion";
        EXPECT_EQ(gameInstance->getLives(), 3);
        EXPECT_EQ(test::GameDriver::countObjects(gameInstance->itemPool.get()), 0);
        driver.tick();
        auto* ship = dynamic_cast<PlayerShipRespawning*>(gameInstance->getPlayer());
        ASSERT_NE(ship, nullptr) << c.pods;
        EXPECT_EQ(gameInstance->getLives(), 2);
        EXPECT_EQ(countOf<PlayerExplosion>(gameInstance->effectPool.get()), 0);
        // Made at the spot of death and moved once in its first tick.
        EXPECT_EQ(ship->ticks, 1);
        EXPECT_EQ(ship->x, 8.0f);
        EXPECT_EQ(ship->y, -6.0f);
        EXPECT_EQ(itemsOfKind(true) + ship->optionCount, c.items) << c.pods;
        EXPECT_EQ(itemsOfKind(false), 0);
    }
}

// The third life: ten power items that no ship will take, no player, the game over.
TEST(Effects, TheLastLifeEndsInTheGameOver)
{
    test::GameDriver driver;
    gameInstance->lives = 1;
    shootDownShip(driver, 0, 0, 6);
    driver.tick(51);
    EXPECT_EQ(gameInstance->getLives(), 0);
    EXPECT_EQ(gameInstance->getPlayer(), nullptr);
    EXPECT_EQ(test::GameDriver::countObjects(gameInstance->playerPool.get()), 0);
    EXPECT_EQ(itemsOfKind(true), 10);
    EXPECT_EQ(countOf<GameOverScreen>(gameInstance->screenPool.get()), 1);
    driver.tick(20);
    EXPECT_EQ(itemsOfKind(true), 10) << "the items bounce on with no ship";
}

// A full effect pool at the moment of death: the lost life is carried through at
// once, so the play never goes on without a ship and without a game over.
TEST(Effects, DeathWithAFullEffectPoolStillCostsTheLife)
{
    struct Case {
        int lives;
        bool respawns;
    };
    for (const Case& c : {Case{3, true}, Case{1, false}}) {
        test::GameDriver driver;
        gameInstance->lives = c.lives;
        combat::fillPool(gameInstance->effectPool.get(), 0);
        shootDownShip(driver, 3, 4, 2);
        EXPECT_EQ(gameInstance->getLives(), c.lives - 1);
        EXPECT_EQ(countOf<PlayerExplosion>(gameInstance->effectPool.get()), 0);
        if (c.respawns) {
            auto* ship = dynamic_cast<PlayerShipRespawning*>(gameInstance->getPlayer());
            ASSERT_NE(ship, nullptr);
            EXPECT_EQ(ship->x, 3.0f);
            EXPECT_EQ(ship->y, 4.0f);
            EXPECT_EQ(countOf<GameOverScreen>(gameInstance->screenPool.get()), 0);
            driver.tick(121);
            EXPECT_NE(dynamic_cast<PlayerShipActive*>(gameInstance->getPlayer()), nullptr);
        } else {
            EXPECT_EQ(gameInstance->getPlayer(), nullptr);
            EXPECT_EQ(countOf<GameOverScreen>(gameInstance->screenPool.get()), 1);
            EXPECT_EQ(itemsOfKind(true), 10);
        }
    }
}
