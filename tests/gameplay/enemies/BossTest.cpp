// The boss: the intro's hold, warning, descent and gauge; the core's timed phase
// and its bonus; the two pairs of parts, their shared hit points, the end of the
// boss by either pair, the wrecks; the timer and gauge; frozen while paused.
#include "EnemyTestSupport.h"

#include "gameplay/bullets/AimedBullet.h"
#include "gameplay/bullets/DirectionalBullet.h"
#include "gameplay/effects/BossExplosion.h"
#include "gameplay/enemies/EnemyClasses.h"
#include "gameplay/screens/GameClearScreen.h"
#include "gameplay/screens/WarningScreen.h"
#include "gameplay/stage/EnemyFactory.h"
#include "gameplay/stage/StageScript.h"
#include "platform/input/KeyCodes.h"

#include <algorithm>
#include <cmath>
#include <numbers>

using enemytest::countExactly;
using enemytest::countOf;
using enemytest::objectsOf;

namespace {

constexpr float PI = std::numbers::pi_v<float>;

} // namespace

// Steps the boss by hand over the enemy pool. The pointers that the tests hold belong to that pool
// and go stale once the object's update has ended it, so after such a pass the tests look objects
// up again.
class Boss : public enemytest::EnemyField {
protected:
    // The four parts, made by a core that finds the time already run out.
    std::vector<BossPart*> partsAfterTimeOut()
    {
        new BossCore(0.0f, -20.0f);
        // The core's constructor sets the timer to 3600, so the expired value has to be written
        // after it. The single pass then ends the core, makes the four parts and gives them their
        // first update, which leaves the timer at 3596.
        game().setBossTimer(-1);
        enemyPass();
        // The list is oldest first, so indices 0 and 1 are the first pair and 2 and 3 the second.
        return objectsOf<BossPart>(enemies());
    }

    // Each pair that ends adds one screen, so a finished boss shows two.
    int gameClearScreens() { return countOf<GameClearScreen>(game().screenPool.get()); }
    StageScript& script() { return *game().stageScript; }
};

TEST_F(Boss, TheIntroHoldsTheScriptWarnsDescendsAndFillsTheGauge)
{
    // The script starts out free to run, so the -1 below can only come from createBoss. It stays
    // at -1 until a pair of parts ends.
    script().wait = 0;
    Enemy* intro = createBoss(5.0f);
    ASSERT_NE(dynamic_cast<BossIntro*>(intro), nullptr);
    EXPECT_EQ(script().wait, -1);
    EXPECT_EQ(intro->x, 5.0f);
    EXPECT_EQ(intro->y, -80.0f);
    // The intro has no hit points and still lives through all its updates; it ends by its count
    // alone.
    EXPECT_EQ(intro->hitPoints, 0.0f);
    EXPECT_EQ(intro->boxX0, -11.0f);
    EXPECT_EQ(intro->boxY1, 11.0f);
    // A leftover gauge value, which the intro's first update must bring back to zero.
    game().setBossGauge(0.7f);
    struct Sample {
        int pass; // 1 = the intro's first update
        float y;
        float gauge;
    };
    // The intro holds at -80 for 60 passes, then moves one unit a pass: -79 in pass 61 and -20 in
    // pass 120. The gauge runs one step behind, with 1/60 in pass 62 and 59/60 in pass 120, and
    // keeps that value through pass 150.
    const Sample samples[] = {{1, -80.0f, 0.0f},  {60, -80.0f, 0.0f},        {61, -79.0f, 0.0f},
                              {62, -78.0f, 1.0f / 60}, {120, -20.0f, 59.0f / 60}, {150, -20.0f, 59.0f / 60}};
    int pass = 0;
    for (const Sample& s : samples) {
        // The pass numbers are absolute, so each sample only adds the passes since the one before:
        // 60 to 61 is a single step.
        while (pass < s.pass) {
            enemyPass();
            ++pass;
        }
        EXPECT_FLOAT_EQ(intro->y, s.y) << "pass " << s.pass;
        EXPECT_FLOAT_EQ(game().bossGauge, s.gauge) << "pass " << s.pass;
        EXPECT_EQ(countOf<WarningScreen>(game().screenPool.get()), 1);
    }
    // The 151st update: gauge full, the core in its place and already fired.
    ASSERT_EQ(countOf<BossCore>(enemies()), 0);
    enemyPass();
    EXPECT_EQ(countOf<BossIntro>(enemies()), 0);
    const auto cores = objectsOf<BossCore>(enemies());
    ASSERT_EQ(cores.size(), 1u);
    EXPECT_EQ(cores[0]->x, 5.0f);
    EXPECT_EQ(cores[0]->y, -20.0f);
    // The core is added behind the intro in the list, so the same walk reaches it. That first
    // update takes its tick to 1 and the timer from 3600 to 3599.
    EXPECT_EQ(cores[0]->tick, 1);
    EXPECT_EQ(cores[0]->hitPoints, 2000.0f);
    EXPECT_EQ(game().getBossTimer(), 3599);
    EXPECT_EQ(game().bossGauge, 1.0f);
    EXPECT_EQ(test::GameDriver::countObjects(bullets()), 4) << "its first ring";
    EXPECT_EQ(script().wait, -1);
}

TEST_F(Boss, ACoreBeatenInItsFirstUpdateScoresTheWholeTimeBonus)
{
    Enemy* core = new BossCore(0.0f, -20.0f);
    EXPECT_EQ(game().getBossTimer(), 3600);
    core->hitPoints = 0.0f;
    enemyPass();
    // The bonus is ten points for each tick left plus 10000, here 46000. The core is scored before
    // it counts the timer down, so the full 3600 still stand.
    EXPECT_EQ(enemytest::score(), 10 * 3600 + 10000);
    EXPECT_EQ(countExactly<BossExplosion>(effects()), 1);
    const auto parts = objectsOf<BossPart>(enemies());
    ASSERT_EQ(parts.size(), 4u);
    EXPECT_EQ(countOf<BossCore>(enemies()), 0);
    // Each part restarts the timer and counts it down in this same pass.
    EXPECT_EQ(game().getBossTimer(), 3600 - 4);
    // Positions after one update: the parts start at the core's x of 0 and move one unit outward,
    // in two rows ten units apart.
    const float xs[] = {-1.0f, 1.0f, -1.0f, 1.0f};
    const float ys[] = {-20.0f, -20.0f, -10.0f, -10.0f};
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(parts[i]->x, xs[i]) << i;
        EXPECT_EQ(parts[i]->y, ys[i]) << i;
        EXPECT_EQ(parts[i]->tick, 1) << i;
        EXPECT_EQ(parts[i]->hitPoints, 1000.0f);
    }
    // Partners point at each other within a row, and the two pairs know nothing of one another
    // through this field.
    EXPECT_EQ(parts[0]->partner, parts[1]);
    EXPECT_EQ(parts[1]->partner, parts[0]);
    EXPECT_EQ(parts[2]->partner, parts[3]);
    EXPECT_EQ(parts[3]->partner, parts[2]);
}

TEST_F(Boss, ACoreThatTimesOutScoresNothingAndThePartsComeAnyway)
{
    new BossCore(0.0f, -20.0f);
    int updates = 0;
    // The cap of 5000 keeps a core that never ends from hanging the test.
    while (countOf<BossCore>(enemies()) == 1 && updates < 5000) {
        enemyPass();
        ++updates;
    }
    // The timer must be below zero, not just zero. After 3601 updates it stands at 3600 - 3601 =
    // -1, and the 3602nd update finds it there and ends the core.
    EXPECT_EQ(updates, 3602);
    EXPECT_EQ(enemytest::score(), 0);
    EXPECT_EQ(countExactly<BossExplosion>(effects()), 0);
    EXPECT_EQ(countOf<BossPart>(enemies()), 4);
}

TEST_F(Boss, BeatingOnePairEndsTheBoss)
{
    std::vector<BossPart*> parts = partsAfterTimeOut();
    ASSERT_EQ(parts.size(), 4u);
    // No intro ran in this test to hold the script, so the hold is set by hand to make its release
    // visible.
    script().wait = -1;
    parts[0]->hitPoints = 300.0f;
    parts[1]->hitPoints = -300.0f; // the pair's sum is what counts
    enemyPass();
    // Part 1 is updated first and ends before any part counts down again, so the bonus uses the
    // 3596 left by the parts' first pass.
    EXPECT_EQ(enemytest::score(), 10 * 3596 + 10000);
    EXPECT_EQ(countExactly<BossExplosion>(effects()), 2);
    EXPECT_EQ(countOf<BossPart>(enemies()), 0) << "the other pair ends in the same pass";
    const auto wrecks = objectsOf<BossWreck>(enemies());
    ASSERT_EQ(wrecks.size(), 2u);
    // The wrecks lie in the second pair's row at -10: the beaten pair leaves explosions, while the
    // other pair, ended by the cleared timer, leaves wrecks.
    EXPECT_EQ(wrecks[0]->y, -10.0f - 1.0f) << "the wrecks rise from the first pass on";
    EXPECT_EQ(gameClearScreens(), 2);
    EXPECT_EQ(game().getBossTimer(), -1);
    EXPECT_EQ(script().wait, 0);
    // The wrecks already had one update in the pass that made them, so these 58 bring them to 59
    // and the next one is their sixtieth.
    enemyPass(58);
    EXPECT_EQ(countOf<BossWreck>(enemies()), 2);
    enemyPass();
    EXPECT_EQ(test::GameDriver::countObjects(enemies()), 0) << "gone after 60 updates";
    EXPECT_EQ(enemytest::score(), 10 * 3596 + 10000) << "wrecks score nothing";
}

TEST_F(Boss, WhenPartsThreeAndFourGoFirstOneAndTwoEndATickLater)
{
    std::vector<BossPart*> parts = partsAfterTimeOut();
    script().wait = -1;
    parts[2]->hitPoints = 0.0f;
    parts[3]->hitPoints = 0.0f;
    enemyPass();
    // Parts 1 and 2 come earlier in the walk and each count the timer down once, from 3596 to
    // 3594, before the second pair is found beaten.
    EXPECT_EQ(enemytest::score(), 10 * 3594 + 10000);
    // The first pair was already updated when the timer was cleared, so it learns of the end only
    // in the next pass.
    EXPECT_EQ(countOf<BossPart>(enemies()), 2);
    EXPECT_EQ(gameClearScreens(), 1);
    EXPECT_EQ(script().wait, 0);
    // The script runs on and begins a sleep; the second resume cuts it short.
    script().wait = 120;
    enemyPass();
    EXPECT_EQ(countOf<BossPart>(enemies()), 0);
    EXPECT_EQ(countOf<BossWreck>(enemies()), 2);
    EXPECT_EQ(gameClearScreens(), 2);
    EXPECT_EQ(script().wait, 0);
    EXPECT_EQ(enemytest::score(), 10 * 3594 + 10000);
}

TEST_F(Boss, PartsMoveApartAndHoldFireForThirtyUpdates)
{
    // The core fires a ring even in the update that ends it, so those four bullets are taken off
    // the count.
    const int coresLastRing = 4;
    std::vector<BossPart*> parts = partsAfterTimeOut();
    int fired = test::GameDriver::countObjects(bullets()) - coresLastRing;
    EXPECT_EQ(fired, 0) << "the first update of the parts";
    for (int update = 2; update <= 30; ++update) {
        fired += bulletsFromPass();
    }
    EXPECT_EQ(fired, 0);
    // One unit outward in each of 30 updates, the first of them made inside partsAfterTimeOut.
    EXPECT_EQ(parts[0]->x, -30.0f);
    EXPECT_EQ(parts[1]->x, 30.0f);
    EXPECT_EQ(parts[3]->x - parts[2]->x, 60.0f);
    EXPECT_EQ(bulletsFromPass(), 0) << "the 31st";
    EXPECT_EQ(parts[0]->x, -30.0f) << "they stop moving";
    EXPECT_EQ(bulletsFromPass(), 0);
    // The first update runs with tick 0, so tick 32 is the 33rd update: one in the setup, 29 in
    // the loop and three here.
    EXPECT_EQ(bulletsFromPass(), 4 * 4) << "tick 32: a ring from each part";
}

// Without a ship the rings still come, and the colour still changes on the ticks
// of the aimed shots; with a ship each of those ticks adds one aimed shot.
TEST_F(Boss, TheCoresRingsAndAimedShots)
{
    for (bool withShip : {false, true}) {
        if (withShip) {
            placeShip(0.0f, 40.0f);
        }
        Enemy* core = new BossCore(0.0f, -20.0f);
        // Taken before the first update, because an aiming tick flips the colour and the ring
        // keeps the one from before the flip.
        const int colour = core->colour;
        enemyPass();
        const auto ring = objectsOf<DirectionalBullet>(bullets());
        ASSERT_EQ(ring.size(), 4u);
        for (int i = 0; i < 4; ++i) {
            const DirectionalBullet& b = *ring[static_cast<std::size_t>(i)];
            EXPECT_EQ(b.colour, colour);
            EXPECT_EQ(b.spin, 0.0f) << "needles";
            // Angles are compared in turns, and the remainder drops whole ones. The fourth needle
            // points at 0.75, which atan2 reports as -0.25; the difference of -1 becomes 0.
            EXPECT_NEAR(std::remainder(std::atan2(b.velocityY, b.velocityX) / (2 * PI) - 0.25f * static_cast<float>(i),
                                       1.0f),
                        0.0f, 1e-5f);
            // The bullet pool is never stepped here, so these are still the speed and acceleration
            // the bullets were made with.
            EXPECT_NEAR(std::hypot(b.velocityX, b.velocityY), 0.3f, 1e-6f);
            EXPECT_NEAR(std::hypot(b.accelX, b.accelY), 0.01f, 1e-6f);
        }
        EXPECT_EQ(countOf<AimedBullet>(bullets()), withShip ? 1 : 0);
        EXPECT_EQ(core->colour, 1 - colour);
        enemyPass(4); // ticks 1 to 4: tick 4 aims again
        EXPECT_EQ(core->colour, colour);
        enemyPass(); // tick 5: the second ring, the other way and the other colour
        const auto all = objectsOf<DirectionalBullet>(bullets());
        ASSERT_EQ(all.size(), 8u);
        // The flip on tick 4 comes before this ring, yet it has the opposite colour to the core's:
        // rings alternate on their own count.
        EXPECT_EQ(all[4]->colour, 1 - colour);
        // The second ring starts an eighth of a turn round, less 0.001 of a turn for each of five
        // ticks: 0.125 - 0.005 = 0.12.
        EXPECT_NEAR(std::remainder(std::atan2(all[4]->velocityY, all[4]->velocityX) / (2 * PI) -
                                       (0.125f - 5 * 0.001f),
                                   1.0f),
                    0.0f, 1e-5f);
        EXPECT_EQ(countOf<AimedBullet>(bullets()), withShip ? 2 : 0);
        // Both pools are emptied so that the second round's indices and counts start from zero.
        game().enemyPool->destroyAll();
        game().bulletPool->destroyAll();
    }
}

TEST_F(Boss, AfterATimeOutTheGaugeKeepsItsLastValue)
{
    std::vector<BossPart*> parts = partsAfterTimeOut();
    // The pair shares one sum: 500 + 1000 of 2000 is three quarters, a value that would show if
    // this pair wrote the gauge last.
    parts[0]->hitPoints = 500.0f; // the first pair at three quarters
    // Starts at one because partsAfterTimeOut has already made the parts' first pass.
    int passes = 1;
    while (gameClearScreens() == 0 && passes < 2000) {
        enemyPass();
        ++passes;
    }
    // With all four alive the timer runs out in the parts' 901st pass, where part 2
    // finds it first; part 1, updated before, ends in the next pass.
    EXPECT_EQ(passes, 901);
    // All four wrecks are there while part 1 still lives, so wrecks are made by the pair's ending
    // and not by each part as it goes.
    EXPECT_EQ(countOf<BossWreck>(enemies()), 4);
    EXPECT_EQ(gameClearScreens(), 2);
    EXPECT_EQ(objectsOf<BossPart>(enemies()), std::vector<BossPart*>{parts[0]});
    enemyPass();
    EXPECT_EQ(countOf<BossPart>(enemies()), 0);
    EXPECT_EQ(enemytest::score(), 0);
    EXPECT_EQ(game().getBossTimer(), -1);
    // The second pair wrote the gauge last: full.
    EXPECT_EQ(game().bossGauge, 1.0f);
    driver.tick(30);
    EXPECT_EQ(game().bossGauge, 1.0f);
}

TEST_F(Boss, FrozenWhilePausedOrHalted)
{
    Enemy* core = new BossCore(0.0f, -20.0f);
    driver.tick(5);
    const int timer = game().getBossTimer();
    const float angle = core->angle;
    // A full tick steps the enemy pool once, just as enemyPass does.
    EXPECT_EQ(timer, 3600 - 5);
    game().setPaused(true);
    driver.tick(40);
    EXPECT_EQ(game().getBossTimer(), timer);
    EXPECT_EQ(core->angle, angle);
    game().setPaused(false);
    driver.tick();
    EXPECT_EQ(game().getBossTimer(), timer - 1);
    driver.tap(platform::input::key::V);
    ASSERT_TRUE(game().halted);
    driver.tick(40);
    EXPECT_EQ(game().getBossTimer(), timer - 1);
    driver.tap(platform::input::key::V);
    EXPECT_FALSE(game().halted);
}

TEST_F(Boss, AFullEnemyPoolKeepsTheCoreOutAndTheScriptHeld)
{
    createBoss(0.0f);
    enemyPass(150);
    // The fill comes after the intro's 150th pass, so the next one finds no slot for the core. The
    // intro still holds its own slot while it tries, and gives it back only when its update is
    // over.
    enemytest::PoolFiller full(enemies(), 0);
    enemyPass();
    EXPECT_EQ(test::GameDriver::countObjects(enemies()), 0);
    // The script is resumed by the parts' end alone, so without a core it stays held.
    EXPECT_EQ(script().wait, -1);
}

TEST_F(Boss, APartWithoutItsPairMateEndsSilently)
{
    new BossCore(0.0f, -20.0f);
    game().setBossTimer(-1);
    // Room for three parts: the core still occupies its slot while it makes them, so the fourth
    // gets none.
    enemytest::PoolFiller full(enemies(), 3);
    enemyPass();
    const auto parts = objectsOf<BossPart>(enemies());
    ASSERT_EQ(parts.size(), 2u) << "part 3 had no partner and ended at its first update";
    EXPECT_EQ(parts[0]->partner, parts[1]);
    EXPECT_EQ(gameClearScreens(), 0);
    // Only the two paired parts counted down; part 3 ended before touching the timer.
    EXPECT_EQ(game().getBossTimer(), 3600 - 2);
}

TEST_F(Boss, AFullScreenPoolDropsTheWarningButNotTheBoss)
{
    enemytest::PoolFiller full(game().screenPool.get(), 0);
    createBoss(0.0f);
    enemyPass(151);
    EXPECT_EQ(countOf<WarningScreen>(game().screenPool.get()), 0);
    EXPECT_EQ(countOf<BossCore>(enemies()), 1);
}

TEST_F(Boss, DrawnFourTimesTheSizeTurnedByItsSpin)
{
    namespace gfx = platform::gfx;
    Enemy* core = new BossCore(10.0f, -20.0f);
    core->angle = 0.2f;
    new BossWreck(-10.0f, 0.0f);
    // The field's y becomes the world's negative z, so a core at (10, -20) is drawn at (10, -200,
    // 20). The object's angle goes into the second rotation, beside a fixed tilt of 0.125.
    const gfx::Matrix expected[] = {Mesh::worldMatrix({10.0f, -200.0f, 20.0f}, {4, 4, 4}, {0.125f, 0.2f, 0.0f}, 15),
                                    Mesh::worldMatrix({-10.0f, -200.0f, 0.0f}, {4, 4, 4}, {0.125f, 0.0f, 0.0f}, 15)};
    driver.device().clearLog();
    // The frame has to draw without updating: one update would lift the wreck by a unit and turn
    // the core away from 0.2.
    driver.frame();
    for (const gfx::Matrix& m : expected) {
        int found = 0;
        for (const auto& draw : driver.device().draws()) {
            const gfx::Matrix& world = draw.state.transform(gfx::TransformKind::World);
            // All sixteen elements must match exactly, and screen-space draws are left out because
            // they do not show objects in the field.
            found += !draw.screenSpace && std::equal(&world.m[0][0], &world.m[0][0] + 16, &m.m[0][0]) ? 1 : 0;
        }
        EXPECT_EQ(found, 1);
    }
}
