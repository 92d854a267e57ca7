// The size classes and the six script types: their values, moves, fire windows,
// volleys and fans, headings and random draws, destruction and exit.
#include "EnemyTestSupport.h"

#include "gameplay/bullets/AimedBullet.h"
#include "gameplay/bullets/DirectionalBullet.h"
#include "gameplay/bullets/SplittingBullet.h"
#include "gameplay/effects/BigExplosion.h"
#include "gameplay/effects/Explosion.h"
#include "gameplay/enemies/EnemyClasses.h"
#include "gameplay/player/PlayerShot.h"
#include "gameplay/stage/EnemyFactory.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>
#include <set>

using enemytest::countExactly;
using enemytest::objectsOf;

namespace {

// One row of the table the tests loop over, so that a rule shared by the six types is checked once
// and the row's name goes into the failure message.
struct ScriptType {
    const char* name;
    EnemyCreator create;
    bool large;
    // A pointer to member, since this static table is set up before a fixture has a Game. The row
    // names the field, and a test reads it from its own game with game().*type.mesh.
    std::unique_ptr<Mesh> Game::*mesh;
    // Fires only while a ship is there.
    bool needsShip;
};

// The large types reuse the small types' meshes: big1 has obj1's, big2 obj2's and big3 obj3's. The
// size class therefore shows in the box, hit points, score and drawn scale, not in the mesh.
const ScriptType SCRIPT_TYPES[] = {
    {"obj1", createObj1, false, &Game::obj1Mesh, true}, {"obj2", createObj2, false, &Game::obj5Mesh, true},
    {"obj3", createObj3, false, &Game::obj2Mesh, false}, {"big1", createBig1, true, &Game::obj1Mesh, true},
    {"big2", createBig2, true, &Game::obj5Mesh, true},  {"big3", createBig3, true, &Game::obj2Mesh, false},
};

// Gives the heading in turns, the unit the enemies' angles use. With y growing down the field, a
// velocity of (0, 1) gives 0.25, straight down. atan2 covers -0.5 to 0.5 turns, so the widest fan
// tested here, 0.01 to 0.49, never wraps.
float headingOf(const DirectionalBullet& b)
{
    return std::atan2(b.velocityY, b.velocityX) / (2.0f * std::numbers::pi_v<float>);
}

} // namespace

class ScriptEnemyTypes : public enemytest::EnemyField {};

TEST_F(ScriptEnemyTypes, EachTypeTakesItsSizeClassValues)
{
    for (const ScriptType& type : SCRIPT_TYPES) {
        Enemy* enemy = type.create(12.5f);
        ASSERT_NE(enemy, nullptr) << type.name;
        // Half the side of the collision box, which is centred on the enemy: 5 units across for a
        // small type and 15 for a large one.
        const float half = type.large ? 7.5f : 2.5f;
        EXPECT_EQ(enemy->x, 12.5f) << type.name;
        EXPECT_EQ(enemy->y, type.large ? -62.0f : -54.0f) << type.name;
        EXPECT_EQ(enemy->depth, -200.0f) << type.name;
        EXPECT_EQ(enemy->boxX0, -half) << type.name;
        EXPECT_EQ(enemy->boxY0, -half) << type.name;
        EXPECT_EQ(enemy->boxX1, half) << type.name;
        EXPECT_EQ(enemy->boxY1, half) << type.name;
        EXPECT_EQ(enemy->hitPoints, type.large ? 100.0f : 10.0f) << type.name;
        EXPECT_EQ(enemy->score, type.large ? 1000 : 100) << type.name;
        EXPECT_EQ(enemy->mesh, (game().*type.mesh).get()) << type.name;
        EXPECT_EQ(enemy->tick, 0) << type.name;
        // The colour is drawn at random on creation, so either value is right here; the next test
        // ties it to the draw.
        EXPECT_TRUE(enemy->colour == 0 || enemy->colour == 1) << type.name;
        EXPECT_EQ(enemytest::countOf<Enemy>(enemies()), 1) << type.name;
        // Empties the pool so that the count of one above holds for the next type as well.
        game().enemyPool->destroyAll();
    }
}

// The colour is the first draw of the generator; a drifter's heading the second.
TEST_F(ScriptEnemyTypes, TheColourAndHeadingComeFromTheGeneratorInOrder)
{
    for (int i = 0; i < 20; ++i) {
        // A copy of the generator, so the test can look at the coming draws without using them up
        // for the enemy.
        MersenneTwister ahead = game().random;
        const float colourDraw = static_cast<float>(ahead.genrandReal1());
        const float headingDraw = static_cast<float>(ahead.genrandReal1());
        Enemy* drifter = createObj3(0.0f);
        EXPECT_EQ(drifter->colour, colourDraw < 0.5f ? 0 : 1);
        // Maps a draw from 0 to 1 onto 0.2 to 0.3 turns: 0 gives 0.25 - 0.05 = 0.2, and 1 gives
        // 0.3.
        EXPECT_FLOAT_EQ(drifter->angle, 0.25f + 0.1f * (headingDraw - 0.5f));
        const MersenneTwister after = game().random;
        // "ahead" has taken exactly two draws by now. If its next number equals the next one of
        // the game's generator, creating the drifter took two as well; a third draw in a
        // constructor would shift all later random values and fail here.
        MersenneTwister check = ahead;
        EXPECT_EQ(check.genrandInt32(), MersenneTwister(after).genrandInt32()) << "two draws, no more";
    }
}

TEST_F(ScriptEnemyTypes, DriftersHeadBetweenAFifthAndThreeTenthsOfATurn)
{
    struct Case {
        const char* what;
        std::function<bool(float)> accept;
        float angle;
        float velocityX;
    };
    // The drifters move 0.5 a tick along their heading. At 0.2 turns (72 degrees) that is 0.5 *
    // cos = 0.1545 across and 0.5 * sin = 0.4755 down; at 0.3 turns (108 degrees) the x part
    // changes sign and the y part is the same, hence one expected velocityY for both. A draw
    // within 0.0005 of the end moves the angle by at most 0.00005, inside the tolerance below.
    const Case cases[] = {
        {"lowest draw", [](float d) { return d < 0.0005f; }, 0.2f, 0.1545f},
        {"highest draw", [](float d) { return d > 0.9995f; }, 0.3f, -0.1545f},
    };
    for (const Case& c : cases) {
        for (EnemyCreator create : {createObj3, createBig3}) {
            // Draw until the draw after the next (the heading's) is at the end sought.
            for (int guard = 0; guard < 100000; ++guard) {
                // Looks ahead on a copy: the first draw stands for the colour and is thrown away,
                // the second is the one that would set the heading.
                MersenneTwister ahead = game().random;
                ahead.genrandReal1();
                if (c.accept(static_cast<float>(ahead.genrandReal1()))) {
                    break;
                }
                // Moves the real generator on, so that the next look ahead sees other numbers.
                // About one try in two thousand fits, so the guard's 100000 tries are ample;
                // should they run out, the angle check below fails instead of the loop hanging.
                game().random01();
            }
            auto* enemy = create(0.0f);
            // The two drifter classes are cast to separately, so the cast must follow the creator
            // used; the wrong one would be undefined behaviour.
            const float vx = create == createObj3 ? static_cast<Drifter*>(enemy)->velocityX
                                                  : static_cast<LargeDrifter*>(enemy)->velocityX;
            const float vy = create == createObj3 ? static_cast<Drifter*>(enemy)->velocityY
                                                  : static_cast<LargeDrifter*>(enemy)->velocityY;
            EXPECT_NEAR(enemy->angle, c.angle, 0.0001f) << c.what;
            EXPECT_NEAR(vx, c.velocityX, 0.0005f) << c.what;
            EXPECT_NEAR(vy, 0.4755f, 0.0005f) << c.what;
            const float x0 = enemy->x;
            const float y0 = enemy->y;
            const float heading = enemy->angle;
            enemyPass(2);
            // Adds the velocity twice, as two updates do, instead of multiplying, to keep the
            // rounding alike.
            EXPECT_FLOAT_EQ(enemy->x, x0 + vx + vx) << c.what;
            EXPECT_FLOAT_EQ(enemy->y, y0 + vy + vy) << c.what;
            EXPECT_EQ(enemy->angle, heading) << "the heading never changes";
            game().enemyPool->destroyAll();
        }
    }
}

TEST_F(ScriptEnemyTypes, WithoutAShipOnlyTheDriftersFire)
{
    // The whole test rests on there being no ship, so a fixture that made one would stop it here.
    ASSERT_EQ(game().getPlayer(), nullptr);
    for (const ScriptType& type : SCRIPT_TYPES) {
        type.create(0.0f);
        int fired = 0;
        // 250 updates reach into a third hundred-tick cycle, so a type that needs a ship passes
        // several of its fire windows in silence.
        for (int i = 0; i < 250; ++i) {
            fired += bulletsFromPass();
        }
        if (type.needsShip) {
            EXPECT_EQ(fired, 0) << type.name;
        } else {
            EXPECT_GT(fired, 0) << type.name;
            // The number of splitting bullets equals the number fired, so the drifters fire no
            // other kind.
            EXPECT_EQ(objectsOf<SplittingBullet>(bullets()).size(), static_cast<std::size_t>(fired)) << type.name;
        }
        game().enemyPool->destroyAll();
        game().bulletPool->destroyAll();
    }
}

// At rank 0: which updates fire, and how many bullets each volley has.
TEST_F(ScriptEnemyTypes, FireWindowsAndVolleysWithAShip)
{
    struct Case {
        const char* name;
        EnemyCreator create;
        std::function<int(int update)> volley; // bullets on the update (1 = first)
    };
    // The windows repeat every 100 updates. obj1 fires on updates 1, 11, 101, 111 and so on. big1
    // fires on 10 with 17 bullets, on 100 and 110 with 16, then on 200 and 210 with 17 again. obj2
    // fires on 1, 7, 13, 19, then 103. big2 fires on every fourth update from 1 to 29, then from
    // 101 to 129.
    const Case cases[] = {
        {"obj1", createObj1, [](int n) { return (n - 1) % 10 == 0 && (n - 1) % 100 < 20 ? 3 : 0; }},
        {"big1", createBig1,
         [](int n) { return n % 10 == 0 && n % 100 < 20 ? (n % 200 < 100 ? 17 : 16) : 0; }},
        {"obj2", createObj2, [](int n) { return (n - 1) % 6 == 0 && (n - 1) % 100 <= 20 ? 1 : 0; }},
        {"big2", createBig2, [](int n) { return (n - 1) % 4 == 0 && (n - 1) % 100 <= 30 ? 5 : 0; }},
    };
    placeShip(0.0f, 40.0f);
    for (const Case& c : cases) {
        c.create(0.0f);
        int updates = 0;
        // Runs until the enemy flies out at the bottom; the limit of 1000 keeps an enemy that
        // never leaves from hanging the test.
        while (enemytest::countOf<Enemy>(enemies()) == 1 && updates < 1000) {
            ++updates;
            const int fired = bulletsFromPass();
            // The update in which the enemy leaves is not compared, since the pattern describes an
            // enemy that is still flying.
            if (enemytest::countOf<Enemy>(enemies()) == 1) {
                ASSERT_EQ(fired, c.volley(updates)) << c.name << " update " << updates;
            }
        }
        // Makes sure the loop really covered several windows. obj1 sets the bound: from -54 to its
        // exit line at 58 is 112 units, which at 0.4 an update takes 280 updates.
        EXPECT_GE(updates, 280) << c.name;
        game().bulletPool->destroyAll();
    }
}

TEST_F(ScriptEnemyTypes, WeaverWindowsFallOnTheseTicks)
{
    placeShip(0.0f, 40.0f);
    createObj2(0.0f);
    std::set<int> firingTicks;
    for (int tick = 0; tick <= 130; ++tick) {
        if (bulletsFromPass() > 0) {
            firingTicks.insert(tick);
        }
    }
    // Ticks count from 0 here, one less than the updates of the test above. The shots fall on
    // multiples of 6 whose remainder by 100 is at most 20. The multiples run on from tick 0 rather
    // than restarting with the window, so the second window opens at 102 and not at 100.
    EXPECT_EQ(firingTicks, (std::set<int>{0, 6, 12, 18, 102, 108, 114, 120}));
}

TEST_F(ScriptEnemyTypes, SpreaderFansPointDownTheField)
{
    placeShip(0.0f, 40.0f);
    Enemy* spreader = createObj1(-10.0f);
    enemyPass();
    const auto shots = objectsOf<DirectionalBullet>(bullets());
    ASSERT_EQ(shots.size(), 3u);
    for (int k = 0; k < 3; ++k) {
        // The three shots point at 0.21, 0.25 and 0.29 turns, in the order they were created.
        EXPECT_NEAR(headingOf(*shots[static_cast<std::size_t>(k)]), 0.25f + 0.04f * static_cast<float>(k - 1), 1e-5f);
        EXPECT_EQ(shots[static_cast<std::size_t>(k)]->x, spreader->x);
        EXPECT_EQ(shots[static_cast<std::size_t>(k)]->y, spreader->y) << "fired from the moved position";
        EXPECT_EQ(shots[static_cast<std::size_t>(k)]->colour, spreader->colour);
    }
    // One update moves the spreader down by 0.4, and it does so before firing, as the shots'
    // positions above show.
    EXPECT_FLOAT_EQ(spreader->y, -54.0f + 0.4f);
    // Both pools are emptied so that the large spreader's fan can be counted from zero.
    game().enemyPool->destroyAll();
    game().bulletPool->destroyAll();

    createBig1(0.0f);
    // Updates 1 to 9 are silent, unlike the small spreader, which fires on its first.
    enemyPass(9);
    EXPECT_EQ(test::GameDriver::countObjects(bullets()), 0);
    enemyPass();
    auto fan = objectsOf<DirectionalBullet>(bullets());
    ASSERT_EQ(fan.size(), 17u) << "the first fan comes on the tenth update";
    // Seventeen shots from 0.01 to 0.49 turns leave 16 gaps of 0.03, with the middle shot straight
    // down.
    EXPECT_NEAR(headingOf(*fan.front()), 0.25f - 0.24f, 1e-5f);
    EXPECT_NEAR(headingOf(*fan.back()), 0.25f + 0.24f, 1e-5f);
    // The first fan is removed so that the pool holds just the shots of the next 90 updates. Those
    // are updates 11 to 100, and of these only the hundredth fires.
    game().bulletPool->destroyAll();
    enemyPass(90);
    fan = objectsOf<DirectionalBullet>(bullets());
    ASSERT_EQ(fan.size(), 16u);
    // Sixteen shots centred on 0.245, from 0.02 to 0.47 turns.
    EXPECT_NEAR(headingOf(*fan.front()), 0.02f, 1e-5f);
    // The sixteen shots keep the spacing of 0.03: 15 gaps make 0.45.
    EXPECT_NEAR(headingOf(*fan.back()), 0.47f, 1e-5f);
}

TEST_F(ScriptEnemyTypes, WeaversAimAtTheShip)
{
    PlayerShipActive* ship = placeShip(20.0f, 30.0f);
    Enemy* big = createBig2(-20.0f);
    enemyPass();
    const auto shots = objectsOf<AimedBullet>(bullets());
    ASSERT_EQ(shots.size(), 5u);
    // Taken after the update, because the weaver moves first and aims from its new position.
    const float toShip = std::atan2(ship->y - big->y, ship->x - big->x) / (2.0f * std::numbers::pi_v<float>);
    // The offsets run from -0.02 to 0.02 turns, so the middle shot (k = 2) flies straight at the
    // ship.
    for (int k = 0; k < 5; ++k) {
        const AimedBullet& b = *shots[static_cast<std::size_t>(k)];
        EXPECT_NEAR(std::atan2(b.velocityY, b.velocityX) / (2.0f * std::numbers::pi_v<float>),
                    toShip + 0.01f * static_cast<float>(k - 2), 1e-5f);
        // The spread turns the shots without changing their speed, which stays 1.
        EXPECT_NEAR(std::hypot(b.velocityX, b.velocityY), 1.0f, 1e-5f);
    }
}

TEST_F(ScriptEnemyTypes, WeaversSnakeDownTheField)
{
    Enemy* small = createObj2(0.0f);
    Enemy* large = createBig2(0.0f);
    float smallX = 0.0f;
    float largeX = 0.0f;
    for (int tick = 0; tick < 50; ++tick) {
        // The path is summed step by step as the enemies do it, not taken from a closed formula.
        // The small weaver follows a cosine and starts at its full sideways speed of 0.8; the
        // large one follows a sine and starts with none.
        smallX += 0.8f * std::cos(0.05f * static_cast<float>(tick));
        largeX += 0.4f * std::sin(0.05f * static_cast<float>(tick));
        enemyPass();
        // The tilt uses the tick before it is counted on: at tick 0 the small weaver already leans
        // by -0.1 and the large one by 0.
        EXPECT_NEAR(small->angle, -0.1f * std::cos(0.03f * static_cast<float>(tick)), 1e-6f);
        EXPECT_NEAR(large->angle, -0.1f * std::sin(0.03f * static_cast<float>(tick)), 1e-6f);
    }
    EXPECT_NEAR(small->x, smallX, 1e-4f);
    EXPECT_NEAR(large->x, largeX, 1e-4f);
    EXPECT_NEAR(small->y, -54.0f + 50 * 0.3f, 1e-3f);
}

// Ten shots or one contact of the active ship.
TEST_F(ScriptEnemyTypes, TenShotsOrOneContactDestroyASmallEnemy)
{
    for (bool byContact : {false, true}) {
        Enemy* enemy = createObj1(5.0f);
        // Moves the enemy from its start above the field to where the shots or the ship will meet
        // it.
        enemy->y = 0.0f;
        if (byContact) {
            placeShip(5.0f, 0.0f);
            // Updates the player's pool alone: the contact is found by the ship's update, not by
            // the enemy's.
            game().updateList(game().playerPool.get());
            EXPECT_EQ(game().getPlayer(), nullptr) << "the contact also ends the ship";
        } else {
            for (int i = 0; i < 10; ++i) {
                new PlayerShot(5.0f, 1.0f, 0.75f);
            }
            game().updateList(game().shotPool.get());
            EXPECT_EQ(test::GameDriver::countObjects(game().shotPool.get()), 0);
        }
        // The enemy is out of hit points but still in its pool. Its own update, called next,
        // removes it, adds the score and makes the explosion.
        EXPECT_LE(enemy->hitPoints, 0.0f);
        // The score carries over from the first round to the second, so the gain is measured.
        const long long before = enemytest::score();
        enemyPass();
        EXPECT_EQ(enemytest::countOf<Enemy>(enemies()), 0) << byContact;
        EXPECT_EQ(enemytest::score() - before, 100) << byContact;
        const auto explosions = objectsOf<Explosion>(effects());
        ASSERT_EQ(countExactly<Explosion>(effects()), 1) << byContact;
        EXPECT_EQ(explosions.back()->scale, 0.2f);
        EXPECT_EQ(explosions.back()->x, 5.0f);
        game().effectPool->destroyAll();
        game().playerPool->destroyAll();
        // The ships were destroyed with their pool, so the game must not keep a pointer to one in
        // the next round.
        game().setPlayer(nullptr);
    }
}

TEST_F(ScriptEnemyTypes, NineShotsLeaveASmallEnemyFlying)
{
    Enemy* enemy = createObj1(0.0f);
    // Leaves one of the ten hit points, which is enough to survive the update.
    enemy->hitPoints -= 9.0f;
    enemyPass();
    EXPECT_EQ(enemytest::countOf<Enemy>(enemies()), 1);
    EXPECT_EQ(enemytest::score(), 0);
}

// The hit points are tested before the exit line.
TEST_F(ScriptEnemyTypes, DestroyedAndPastTheExitInOneUpdate)
{
    struct Case {
        EnemyCreator create;
        float hitPoints;
        long long points;
        int smallExplosions;
        int bigExplosions;
    };
    // Zero hit points already count as destroyed, and so does a negative value: full score and one
    // explosion of the enemy's size. With one point left the enemy merely leaves, without score or
    // explosion.
    const Case cases[] = {
        {createObj1, 0.0f, 100, 1, 0}, {createObj1, -3.0f, 100, 1, 0}, {createObj1, 1.0f, 0, 0, 0},
        {createBig1, 0.0f, 1000, 0, 1}, {createBig1, 1.0f, 0, 0, 0},
    };
    for (const Case& c : cases) {
        Enemy* enemy = c.create(0.0f);
        const bool large = c.create == createBig1;
        // A small enemy at 57.8 moves by 0.4 to 58.2, past its line at 58.
        enemy->y = (large ? 74.0f : 58.0f) - 0.2f; // crosses the line in this update
        enemy->hitPoints = c.hitPoints;
        const long long before = enemytest::score();
        enemyPass();
        EXPECT_EQ(enemytest::countOf<Enemy>(enemies()), 0);
        EXPECT_EQ(enemytest::score() - before, c.points) << c.hitPoints;
        EXPECT_EQ(countExactly<Explosion>(effects()), c.smallExplosions) << c.hitPoints;
        EXPECT_EQ(countExactly<BigExplosion>(effects()), c.bigExplosions) << c.hitPoints;
        game().effectPool->destroyAll();
        game().itemPool->destroyAll();
        game().bulletPool->destroyAll();
    }
}

TEST_F(ScriptEnemyTypes, EnemiesNeverLeaveBySides)
{
    // Far outside the field sideways; obj1 flies straight down, so x must come out unchanged.
    Enemy* enemy = createObj1(500.0f);
    enemyPass(10);
    EXPECT_EQ(enemytest::countOf<Enemy>(enemies()), 1);
    EXPECT_EQ(enemy->x, 500.0f);
}

TEST_F(ScriptEnemyTypes, AFullEnemyPoolMakesNoEnemyAndNoDraw)
{
    enemytest::PoolFiller full(enemies(), 0);
    const MersenneTwister before = game().random;
    for (const ScriptType& type : SCRIPT_TYPES) {
        EXPECT_EQ(type.create(0.0f), nullptr) << type.name;
    }
    // Drawing changes a generator, so the comparison uses copies. A constructor would have drawn a
    // colour and made the two numbers differ.
    MersenneTwister a = before;
    MersenneTwister b = game().random;
    EXPECT_EQ(a.genrandInt32(), b.genrandInt32()) << "no constructor ran";
}

// Drawn tilted by an eighth of a turn and turned by the angle, large ones three times
// the size; solid, or in wireframe while the enemy updates are stopped.
TEST_F(ScriptEnemyTypes, DrawsTheMeshAtItsPositionAndScale)
{
    namespace gfx = platform::gfx;
    const auto fill = [](const gfx::DeviceState& state) { return state.renderState(gfx::RenderState::FillMode); };
    const std::uint32_t solid = gfx::stateValue(gfx::FillMode::Solid);
    const std::uint32_t wireframe = gfx::stateValue(gfx::FillMode::Wireframe);
    // Divisor 1 lets the enemy updates run; 0 stops them and switches the drawing to wireframe.
    for (int divisor : {1, 0}) {
        for (bool large : {false, true}) {
            Enemy* enemy = large ? createBig1(10.0f) : createObj1(10.0f);
            enemy->y = 20.0f;
            enemy->angle = 0.3f;
            const float s = large ? 3.0f : 1.0f;
            // A game position (x, y) at a depth becomes (x, depth, -y) in the world, so (10, 20)
            // at -200 is drawn at (10, -200, -20).
            const gfx::Matrix expected =
                Mesh::worldMatrix({10.0f, -200.0f, -20.0f}, {s, s, s}, {0.125f, 0.3f, 0.0f}, 15);
            game().setEnemyUpdateDivisor(divisor);
            // Drops the earlier draws, so that the search below sees this frame alone.
            driver.device().clearLog();
            driver.frame();
            int found = 0;
            for (const auto& draw : driver.device().draws()) {
                const gfx::Matrix& world = draw.state.transform(gfx::TransformKind::World);
                // All 16 matrix values must match exactly. That picks the enemy out from whatever
                // else the frame draws, with screen-space draws left out.
                if (!draw.screenSpace && std::equal(&world.m[0][0], &world.m[0][0] + 16, &expected.m[0][0])) {
                    ++found;
                    EXPECT_EQ(fill(draw.state), divisor == 0 ? wireframe : solid);
                }
            }
            EXPECT_EQ(found, 1) << large;
            EXPECT_EQ(fill(driver.device().state()), solid) << "put back after the draw";
            game().enemyPool->destroyAll();
        }
    }
}
