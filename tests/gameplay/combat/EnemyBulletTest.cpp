// Enemy bullets: spin by pair, the 4-unit margin, graze and vanish, each kind's flight,
// the split into needles and their one re-aim.
#include "gameplay/bullets/AimedBullet.h"
#include "gameplay/bullets/DirectionalBullet.h"
#include "gameplay/bullets/HomingBullet.h"
#include "gameplay/bullets/RetargetBullet.h"
#include "gameplay/bullets/SplittingBullet.h"
#include "gameplay/combat/CombatTestSupport.h"
#include "gameplay/effects/GrazeSpark.h"
#include "gameplay/effects/VanishSparkle.h"
#include "platform/gfx/DeviceState.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

using combat::countOf;
using combat::objectsOf;

namespace {

constexpr float TWO_PI = 2.0f * std::numbers::pi_v<float>;

int bulletCount()
{
    return test::GameDriver::countObjects(gameInstance->bulletPool.get());
}

DirectionalBullet* restingBullet(float x, float y)
{
    return new DirectionalBullet(&gameInstance->bulletMeshes, 0, x, y, 0, 0, 0);
}

// The direction of a velocity in turns, 0..1.
float turnsOf(float vx, float vy)
{
    const float turns = std::atan2(vy, vx) / TWO_PI;
    return turns < 0 ? turns + 1.0f : turns;
}

} // namespace

TEST(EnemyBullet, RoundBulletsSpinAndNeedlesDoNot)
{
    test::GameDriver driver;
    auto* round = new DirectionalBullet(&gameInstance->bulletMeshes, 1, 0, 0, 0, 0, 0);
    auto* needle = new DirectionalBullet(&gameInstance->needleMeshes, 0, 0, 0, 0, 0, 0);
    EXPECT_EQ(round->mesh, gameInstance->bulletMeshes[1].get());
    EXPECT_EQ(needle->mesh, gameInstance->needleMeshes[0].get());
    EXPECT_FLOAT_EQ(round->spin, 0.01f);
    EXPECT_EQ(needle->spin, 0.0f);
    driver.tick(10);
    EXPECT_NEAR(round->angle, 0.25f + 0.1f, 1e-5f);
    EXPECT_EQ(needle->angle, 0.25f);
}

// Exactly 4 units beyond an edge a bullet lives on; any further and its update ends it.
TEST(EnemyBullet, LivesUpToFourUnitsBeyondTheField)
{
    struct Case {
        float x, y;
        bool alive;
    };
    const Case cases[] = {
        {54, 0, true},      {-54, 0, true},      {0, 54, true},      {0, -54, true},   {54, 54, true},
        {54.01f, 0, false}, {-54.01f, 0, false}, {0, 54.01f, false}, {0, -54.01f, false},
    };
    for (const Case& c : cases) {
        test::GameDriver driver;
        restingBullet(c.x, c.y);
        driver.tick();
        EXPECT_EQ(bulletCount(), c.alive ? 1 : 0) << c.x << "," << c.y;
    }
}

TEST(EnemyBullet, GrazedTwiceScoresFiftyOnce)
{
    test::GameDriver driver;
    DirectionalBullet* bullet = restingBullet(7, 8);
    combat::silence(gameInstance->kasuriSound.get());
    bullet->graze();
    EXPECT_TRUE(combat::playing(gameInstance->kasuriSound.get()));
    combat::silence(gameInstance->kasuriSound.get());
    bullet->graze();
    EXPECT_FALSE(combat::playing(gameInstance->kasuriSound.get()));
    EXPECT_EQ(combat::score(), 50);
    const std::vector<GrazeSpark*> sparks = objectsOf<GrazeSpark>(gameInstance->effectPool.get());
    ASSERT_EQ(sparks.size(), 1u);
    EXPECT_EQ(sparks[0]->x, 7.0f);
    EXPECT_EQ(sparks[0]->y, 8.0f);
}

// A sparkle with the bullet's own mesh; the caller removes the bullet itself.
TEST(EnemyBullet, VanishLeavesASparkleAndTheBullet)
{
    test::GameDriver driver;
    auto* bullet = new DirectionalBullet(&gameInstance->needleMeshes, 1, 3, 4, 0, 0, 0);
    bullet->vanish();
    const std::vector<VanishSparkle*> sparkles = objectsOf<VanishSparkle>(gameInstance->effectPool.get());
    ASSERT_EQ(sparkles.size(), 1u);
    EXPECT_EQ(sparkles[0]->mesh, gameInstance->needleMeshes[1].get());
    EXPECT_EQ(sparkles[0]->x, 3.0f);
    EXPECT_EQ(bulletCount(), 1);
    driver.tick(10);
    EXPECT_EQ(countOf<VanishSparkle>(gameInstance->effectPool.get()), 1) << "ten updates";
    driver.tick();
    EXPECT_EQ(countOf<VanishSparkle>(gameInstance->effectPool.get()), 0);
}

TEST(EnemyBullet, DirectionalBulletAccelerates)
{
    test::GameDriver driver;
    auto* bullet = new DirectionalBullet(&gameInstance->needleMeshes, 0, 0, 0, 0.25f, 1.0f, 0.5f);
    EXPECT_FLOAT_EQ(bullet->angle, 0.5f);
    driver.tick(3);
    // 1 + 1.5 + 2 down the screen.
    EXPECT_NEAR(bullet->y, 4.5f, 1e-5f);
    EXPECT_NEAR(bullet->x, 0.0f, 1e-5f);
    EXPECT_NEAR(bullet->velocityY, 2.5f, 1e-5f);
}

// The aimed kind flies at the target turned by the offset; its mesh takes the flight
// angle with no quarter turn.
TEST(EnemyBullet, AimedBulletFliesAtItsTarget)
{
    test::GameDriver driver;
    auto* straight = new AimedBullet(&gameInstance->needleMeshes, 0, 0, 0, 10, 10, 0, 2, 0);
    EXPECT_NEAR(straight->angle, 0.125f, 1e-6f);
    EXPECT_NEAR(straight->velocityX, 2 * std::cos(TWO_PI / 8), 1e-5f);
    EXPECT_NEAR(straight->velocityY, 2 * std::sin(TWO_PI / 8), 1e-5f);
    auto* turned = new AimedBullet(&gameInstance->needleMeshes, 0, 0, 0, 10, 0, 0.25f, 1, 0);
    EXPECT_NEAR(turned->angle, 0.25f, 1e-6f);
    EXPECT_NEAR(turned->velocityX, 0.0f, 1e-6f);
    EXPECT_NEAR(turned->velocityY, 1.0f, 1e-6f);
}

// Five needles on the 50th update, with the bullet's colour, fanned about its heading
// at 1.5 times its speed; each turns toward the ship on its own 30th update.
TEST(EnemyBullet, SplitsIntoFiveNeedlesThatReAimOnce)
{
    test::GameDriver driver;
    combat::placeActiveShip(30, 40);
    auto* splitting = new SplittingBullet(&gameInstance->bulletMeshes, 1, 0, -40, 0.25f, 0.1f);
    EXPECT_FLOAT_EQ(splitting->angle, 0.5f);
    driver.tick(49);
    ASSERT_EQ(bulletCount(), 1);
    EXPECT_EQ(splitting->splitTicks, 1);
    driver.tick();
    const std::vector<RetargetBullet*> needles = objectsOf<RetargetBullet>(gameInstance->bulletPool.get());
    ASSERT_EQ(needles.size(), 5u);
    EXPECT_EQ(countOf<SplittingBullet>(gameInstance->bulletPool.get()), 0);
    EXPECT_EQ(countOf<VanishSparkle>(gameInstance->effectPool.get()), 0) << "no sparkle for a split";
    const float offsets[] = {-0.4f, -0.2f, 0.0f, 0.2f, 0.4f};
    for (std::size_t i = 0; i < needles.size(); ++i) {
        EXPECT_EQ(needles[i]->colour, 1);
        EXPECT_EQ(needles[i]->mesh, gameInstance->needleMeshes[1].get());
        EXPECT_EQ(needles[i]->spin, 0.0f);
        EXPECT_NEAR(needles[i]->speed, 0.15f, 1e-6f);
        EXPECT_NEAR(needles[i]->angle, 0.25f + offsets[i] + 0.25f, 1e-6f) << i;
        // Made during the bullet pass, so already flown once.
        EXPECT_EQ(needles[i]->retargetTicks, 29);
    }
    std::vector<float> before;
    for (RetargetBullet* needle : needles) {
        before.push_back(turnsOf(needle->velocityX, needle->velocityY));
    }
    driver.tick(28);
    for (std::size_t i = 0; i < needles.size(); ++i) {
        EXPECT_NEAR(turnsOf(needles[i]->velocityX, needles[i]->velocityY), before[i], 1e-5f) << "not yet " << i;
    }
    driver.tick();
    for (RetargetBullet* needle : needles) {
        const float toShip = std::atan2(40 - needle->y + needle->velocityY, 30 - needle->x + needle->velocityX);
        EXPECT_NEAR(std::atan2(needle->velocityY, needle->velocityX), toShip, 1e-5f);
        EXPECT_NEAR(std::hypot(needle->velocityX, needle->velocityY), 0.15f, 1e-6f);
        EXPECT_NEAR(needle->angle, toShip / TWO_PI + 0.25f, 1e-5f);
    }
}

// With no ship on its 30th update a needle never turns, not even when a ship comes.
TEST(EnemyBullet, ReAimWithNoShipFliesOnStraight)
{
    test::GameDriver driver;
    auto* needle = new RetargetBullet(&gameInstance->needleMeshes, 0, 0, 0, 0.25f, 0.2f);
    driver.tick(30);
    EXPECT_EQ(needle->retargetTicks, 0);
    combat::placeActiveShip(40, 0);
    driver.tick(30);
    EXPECT_NEAR(needle->velocityX, 0.0f, 1e-6f);
    EXPECT_NEAR(needle->velocityY, 0.2f, 1e-6f);
    EXPECT_NEAR(needle->y, 12.0f, 1e-4f);
}

// A split in a nearly full pool makes only the needles that fit, and still ends.
TEST(EnemyBullet, SplitInANearlyFullPoolMakesFewerNeedles)
{
    struct Case {
        int room;
        int needles;
    };
    const Case cases[] = {{0, 0}, {1, 1}, {3, 3}, {5, 5}, {8, 5}};
    for (const Case& c : cases) {
        test::GameDriver driver;
        new SplittingBullet(&gameInstance->bulletMeshes, 0, 0, 0, 0.25f, 0.0f);
        combat::fillPool(gameInstance->bulletPool.get(), c.room);
        driver.tick(50);
        EXPECT_EQ(countOf<SplittingBullet>(gameInstance->bulletPool.get()), 0) << c.room;
        EXPECT_EQ(countOf<RetargetBullet>(gameInstance->bulletPool.get()), c.needles) << c.room;
    }
}

TEST(EnemyBullet, HomingBulletTurnsByAtMostItsStep)
{
    test::GameDriver driver;
    // Heading right, the ship straight below: a quarter turn away, 0.1 radian a tick.
    auto* homing = new HomingBullet(&gameInstance->bulletMeshes, 0, 0, 0, 0.0f, 0.1f, 0.5f);
    combat::placeActiveShip(0, 40);
    driver.tick();
    EXPECT_NEAR(homing->heading, 0.1f, 1e-6f);
    driver.tick(30);
    EXPECT_NEAR(homing->heading, std::atan2(40 - homing->y + 0.5f * std::sin(homing->heading), -homing->x), 0.1f);
    // Spinning bullets keep their own spin instead of the heading.
    EXPECT_GT(homing->spin, 0.0f);
    // The short way round: from just below +pi toward a target just past -pi.
    HomingBullet* wrap = new HomingBullet(&gameInstance->needleMeshes, 0, 10, 0, 3.0f, 0.2f, 0.0f);
    gameInstance->getPlayer()->x = -40;
    gameInstance->getPlayer()->y = -1;
    driver.tick();
    // Brought within half a turn first (3 - 2 pi), then one step on toward the target.
    EXPECT_NEAR(wrap->heading, 3.0f - TWO_PI + 0.2f, 1e-5f) << "turned on through pi";
    EXPECT_NEAR(wrap->angle, wrap->heading / TWO_PI + 0.25f, 1e-6f);
}

// While time stands still bullets are drawn as wireframes, and the fill mode is
// solid again after each.
TEST(EnemyBullet, WireframeWhileTimeStandsStill)
{
    test::GameDriver driver;
    restingBullet(0, 0);
    for (int divisor : {1, 0}) {
        gameInstance->setEnemyUpdateDivisor(divisor);
        driver.device().clearLog();
        driver.frame();
        int models = 0;
        for (const auto& draw : driver.device().draws()) {
            if (!draw.screenSpace) {
                ++models;
                EXPECT_EQ(draw.state.renderState(platform::gfx::RenderState::FillMode),
                          platform::gfx::stateValue(divisor == 0 ? platform::gfx::FillMode::Wireframe
                                                                 : platform::gfx::FillMode::Solid));
            }
        }
        EXPECT_EQ(models, 1);
        EXPECT_EQ(driver.device().state().renderState(platform::gfx::RenderState::FillMode),
                  platform::gfx::stateValue(platform::gfx::FillMode::Solid));
    }
}
