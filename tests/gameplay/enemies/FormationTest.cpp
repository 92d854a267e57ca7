// The three formations: their children, the carrier state that ends them together,
// the orbits and their fire, the chain's reach and relaxation, children that stop
// shots without dying, and the easy edition's weaker chain carrier.
#include "EnemyTestSupport.h"

#include "gameplay/bullets/AimedBullet.h"
#include "gameplay/bullets/DirectionalBullet.h"
#include "gameplay/effects/BigExplosion.h"
#include "gameplay/effects/Explosion.h"
#include "gameplay/enemies/EnemyClasses.h"
#include "gameplay/game/Edition.h"
#include "gameplay/player/PlayerShot.h"
#include "gameplay/stage/EnemyFactory.h"

#include <algorithm>
#include <cmath>
#include <numbers>

using enemytest::countExactly;
using enemytest::objectsOf;

namespace {

constexpr float PI = std::numbers::pi_v<float>;

// One row for each formation, so that a test can run the same checks over all three. The child
// count leaves out the carrier.
struct Formation {
    const char* name;
    EnemyCreator create;
    int children;
    // A function and not a pointer, because the meshes belong to a Game and each test has its own,
    // made long after this table.
    Mesh* (*mesh)(Game&);
    // The y at which the carrier leaves the field and takes its children along.
    float exitLine;
};

const Formation FORMATIONS[] = {
    {"big6", createBig6, 8, [](Game& g) { return g.obj3Mesh.get(); }, 108.0f},
    {"big5", createBig5, 12, [](Game& g) { return g.obj4Mesh.get(); }, 120.0f},
    {"big4", createBig4, 12, [](Game& g) { return g.obj6Mesh.get(); }, 146.0f},
};

// Finds the state field of whichever of the three carrier classes this is. The tests see 0 while
// it flies, 1 once it is destroyed and 2 once it has passed its exit line. The argument must be
// one of those carriers, and the pointer is good only while the carrier lives.
int* carrierState(Enemy* carrier)
{
    if (auto* s = dynamic_cast<SatelliteCarrier*>(carrier)) {
        return &s->state;
    }
    if (auto* r = dynamic_cast<RingCarrier*>(carrier)) {
        return &r->state;
    }
    return &dynamic_cast<ChainCarrier*>(carrier)->state;
}

float distance(const GameObject& a, const GameObject& b)
{
    return std::hypot(a.x - b.x, a.y - b.y);
}

// The farthest any link lies from the line through the carrier's link and the head.
float chainBend(const ChainCarrier& carrier)
{
    // Link 0 is the free end and link 11 the one that rides on the carrier, so both helpers need a
    // full chain of twelve with its two ends apart.
    const ChainLink& head = *carrier.links[0];
    const ChainLink& anchor = *carrier.links[11];
    float farthest = 0.0f;
    for (int i = 1; i < 11; ++i) {
        const ChainLink& link = *carrier.links[static_cast<std::size_t>(i)];
        // The cross product divided by the length of the line is the distance from the line. With
        // the anchor at (0, 0), the head at (0, 10) and a link at (3, 5) it is -30, and 30 / 10
        // gives 3.
        const float cross = (head.x - anchor.x) * (link.y - anchor.y) - (head.y - anchor.y) * (link.x - anchor.x);
        farthest = std::max(farthest, std::fabs(cross) / distance(head, anchor));
    }
    return farthest;
}

// The longest step between neighbouring links against the even step.
float chainUnevenness(const ChainCarrier& carrier)
{
    float longest = 0.0f;
    for (int i = 0; i < 11; ++i) {
        longest = std::max(longest, distance(*carrier.links[static_cast<std::size_t>(i)],
                                             *carrier.links[static_cast<std::size_t>(i + 1)]));
    }
    // Twelve links make eleven steps, so an evenly spaced straight chain gives 1. With the ends 66
    // apart the even step is 6, and a longest step of 12 gives 2.
    return longest / (distance(*carrier.links[0], *carrier.links[11]) / 11.0f);
}

} // namespace

class Formations : public enemytest::EnemyField {};

TEST_F(Formations, TheCarrierMakesItsChildrenRightBehindIt)
{
    for (const Formation& f : FORMATIONS) {
        Enemy* carrier = f.create(30.0f);
        ASSERT_NE(carrier, nullptr) << f.name;
        const auto all = objectsOf<Enemy>(enemies());
        ASSERT_EQ(all.size(), static_cast<std::size_t>(f.children + 1)) << f.name;
        // The carrier is the oldest, so each walk updates it before its children. They see its new
        // position and state in the same pass, which the later tests rely on.
        EXPECT_EQ(all[0], carrier);
        EXPECT_EQ(carrier->x, 30.0f);
        EXPECT_EQ(carrier->y, -74.0f);
        EXPECT_EQ(carrier->boxX1, 7.5f);
        EXPECT_EQ(carrier->score, 1000);
        EXPECT_EQ(*carrierState(carrier), 0);
        EXPECT_EQ(carrier->mesh, f.mesh(game()));
        for (std::size_t i = 1; i < all.size(); ++i) {
            const Enemy& child = *all[i];
            // Children start at a fixed point whatever the carrier's x, here 30; their first
            // update moves them into place.
            EXPECT_EQ(child.x, 0.0f) << f.name;
            EXPECT_EQ(child.y, -54.0f) << f.name;
            EXPECT_EQ(child.boxX0, -1.5f) << f.name;
            EXPECT_EQ(child.boxY1, 1.5f) << f.name;
            EXPECT_EQ(child.hitPoints, 10.0f) << f.name;
            EXPECT_EQ(child.score, 100) << f.name;
            EXPECT_EQ(child.mesh, f.mesh(game())) << f.name;
            // Satellites alternate from the carrier's colour; all links take it.
            const int expected = f.create == createBig4 ? carrier->colour
                                                        : (static_cast<int>(i - 1) % 2 == 0 ? carrier->colour
                                                                                           : 1 - carrier->colour);
            EXPECT_EQ(child.colour, expected) << f.name << " child " << i - 1;
        }
        game().enemyPool->destroyAll();
    }
}

TEST_F(Formations, OrbitsAndRadiiOfTheSatellites)
{
    // No pass is run, so these are the angles given at creation.
    createBig6(0.0f);
    const auto orbit = objectsOf<OrbitSatellite>(enemies());
    ASSERT_EQ(orbit.size(), 8u);
    for (int i = 0; i < 8; ++i) {
        EXPECT_FLOAT_EQ(orbit[static_cast<std::size_t>(i)]->orbitAngle, 2.0f * PI * static_cast<float>(i) / 8.0f);
    }
    createBig5(0.0f);
    const auto ring = objectsOf<RingSatellite>(enemies());
    ASSERT_EQ(ring.size(), 12u);
    for (int i = 0; i < 12; ++i) {
        // The whole-number division groups the twelve into three arms of four. Child 5 is on arm
        // 1, at a third of a turn, with radius 14 + 8 * 1 = 22.
        EXPECT_FLOAT_EQ(ring[static_cast<std::size_t>(i)]->orbitAngle, 2.0f * PI * static_cast<float>(i / 4) / 3.0f);
        EXPECT_EQ(ring[static_cast<std::size_t>(i)]->radius, 14.0f + 8.0f * static_cast<float>(i % 4));
    }
}

TEST_F(Formations, SatellitesCircleTheCarrierAfterItMoved)
{
    auto* carrier = static_cast<SatelliteCarrier*>(createBig6(-10.0f));
    auto* ringCarrier = static_cast<RingCarrier*>(createBig5(20.0f));
    enemyPass(3);
    EXPECT_FLOAT_EQ(carrier->y, -74.0f + 3 * 0.2f);
    EXPECT_FLOAT_EQ(carrier->angle, 3 * 0.002f);
    EXPECT_EQ(ringCarrier->angle, 0.0f);
    for (OrbitSatellite* s : objectsOf<OrbitSatellite>(enemies())) {
        // Placed with the orbit before its third update's advance.
        const float radius = 24.0f + 10.0f * std::sin(0.02f * 2.0f);
        const float before = s->orbitAngle - 0.02f;
        // Measured from where the carrier stands after its third move, since it is updated ahead
        // of its satellites.
        EXPECT_NEAR(s->x, carrier->x + radius * std::cos(before), 1e-4f);
        EXPECT_NEAR(s->y, carrier->y + radius * std::sin(before), 1e-4f);
        EXPECT_EQ(s->orbitTick, 3);
        EXPECT_FLOAT_EQ(s->angle, 3 * 0.02f);
    }
    for (RingSatellite* s : objectsOf<RingSatellite>(enemies())) {
        // A ring satellite advances 0.04 an update, also after it has been placed, so one step is
        // taken back to find the angle used.
        const float before = s->orbitAngle - 0.04f;
        EXPECT_NEAR(s->x, ringCarrier->x + s->radius * std::cos(before), 1e-4f);
        EXPECT_NEAR(s->y, ringCarrier->y + s->radius * std::sin(before), 1e-4f);
        EXPECT_EQ(s->angle, 0.0f);
    }
}

// Every tenth update, the first on the tenth, all the group together; with or
// without a ship.
TEST_F(Formations, SatellitesFireOutwardAndRingsFireNeedlesAcross)
{
    for (bool ring : {false, true}) {
        ring ? createBig5(0.0f) : createBig6(0.0f);
        for (int update = 1; update <= 30; ++update) {
            const int fired = bulletsFromPass();
            // Updates 10, 20 and 30 fire, one bullet from each child, and the carrier adds none.
            EXPECT_EQ(fired, update % 10 == 0 ? (ring ? 12 : 8) : 0) << ring << " update " << update;
        }
        const auto shots = objectsOf<DirectionalBullet>(bullets());
        ASSERT_FALSE(shots.empty());
        for (DirectionalBullet* b : shots) {
            EXPECT_EQ(b->spin, ring ? 0.0f : 0.01f) << "needles do not spin, bullets do";
            EXPECT_NEAR(std::hypot(b->velocityX, b->velocityY), 0.8f, 1e-5f);
        }
        std::vector<Enemy*> children = objectsOf<Enemy>(enemies());
        // Drops the carrier, which is first in the list, so that index i is the child that fired
        // the volley's bullet i.
        children.erase(children.begin());
        // The last volley's bullets, in creation order, one per child.
        for (std::size_t i = 0; i < children.size(); ++i) {
            // Three volleys of eight make 24 bullets, so the last one starts at index 16; for the
            // ring it is 24 of 36.
            const DirectionalBullet& b = *shots[shots.size() - children.size() + i];
            const float orbit = ring ? dynamic_cast<RingSatellite*>(children[i])->orbitAngle
                                     : dynamic_cast<OrbitSatellite*>(children[i])->orbitAngle;
            // The shot uses the orbit angle after this update's advance, although the position
            // uses the one before it. The ring's needles are turned back a quarter, which points
            // them across the radius instead of along it.
            const float expected = orbit / (2.0f * PI) - (ring ? 0.25f : 0.0f);
            EXPECT_NEAR(std::remainder(std::atan2(b.velocityY, b.velocityX) / (2.0f * PI) - expected, 1.0f), 0.0f,
                        1e-5f);
            EXPECT_EQ(b.colour, children[i]->colour);
            // Only the enemy pool is stepped, so the bullets of the last volley still lie where
            // their children fired them.
            EXPECT_EQ(b.x, children[i]->x);
        }
        game().enemyPool->destroyAll();
        game().bulletPool->destroyAll();
    }
}

TEST_F(Formations, LinksFireAtTheShipEveryFortiethUpdateAndChangeColour)
{
    placeShip(0.0f, 40.0f);
    createBig4(0.0f);
    const auto links = objectsOf<ChainLink>(enemies());
    const int colour = links[0]->colour;
    for (int update = 1; update <= 80; ++update) {
        EXPECT_EQ(bulletsFromPass(), update % 40 == 0 ? 12 : 0) << update;
    }
    for (ChainLink* link : links) {
        // A link flips its colour with each shot, so the shots at 40 and 80 bring it back to the
        // start.
        EXPECT_EQ(link->colour, colour) << "two shots, two changes";
        EXPECT_EQ(link->fireTick, 80);
    }
    const auto shots = objectsOf<AimedBullet>(bullets());
    ASSERT_EQ(shots.size(), 24u);
    // The bullet takes the colour from before the flip: the first volley has the starting colour
    // and the second, from index 12, the other one.
    EXPECT_EQ(shots[0]->colour, colour);
    EXPECT_EQ(shots[12]->colour, 1 - colour);
}

TEST_F(Formations, WithoutAShipTheChainHeadStopsAndTheLinksHoldFire)
{
    auto* carrier = static_cast<ChainCarrier*>(createBig4(30.0f));
    const auto links = carrier->links;
    int fired = 0;
    for (int i = 0; i < 100; ++i) {
        // A hundred updates pass the firing ticks at 40 and 80, so a count of zero shows that the
        // fire was held and not merely not yet due.
        fired += bulletsFromPass();
    }
    EXPECT_EQ(fired, 0);
    EXPECT_EQ(links[0]->x, 0.0f);
    EXPECT_EQ(links[0]->y, -54.0f);
    EXPECT_NEAR(carrier->y, -74.0f + 100 * 0.2f, 1e-3f);
    // The last link is placed before the carrier makes its move of 0.2, so between passes it
    // always trails by that much.
    EXPECT_NEAR(links[11]->y, carrier->y - 0.2f, 1e-5f) << "the carrier's link catches up next update";
}

TEST_F(Formations, TheChainsFreeEndCreepsTowardTheShip)
{
    const PlayerShipActive* ship = placeShip(-20.0f, 30.0f);
    auto* carrier = static_cast<ChainCarrier*>(createBig4(30.0f));
    ChainLink* head = carrier->links[0];
    ASSERT_EQ(head->x, 0.0f);
    ASSERT_EQ(head->y, -54.0f);
    enemyPass();
    EXPECT_EQ(carrier->links[11]->x, 30.0f);
    EXPECT_EQ(carrier->links[11]->y, -74.0f);
    // From the head at (0, -54) to the ship at (-20, 30) it is about 86.3 units. A step of 0.6
    // along that line moves the head's x by about -0.14.
    const float d = std::hypot(ship->x, ship->y + 54.0f);
    EXPECT_NEAR(head->x, 0.6f * ship->x / d, 1e-5f);
    EXPECT_NEAR(head->y, -54.0f + 0.6f * (ship->y + 54.0f) / d, 1e-5f);
    EXPECT_NEAR(distance(*head, *ship), d - 0.6f, 1e-4f);
    EXPECT_FLOAT_EQ(carrier->y, -74.0f + 0.2f);
    // The last link set in the last pass lies midway between its neighbours.
    EXPECT_FLOAT_EQ(carrier->links[10]->x, (carrier->links[9]->x + carrier->links[11]->x) / 2);
    EXPECT_FLOAT_EQ(carrier->links[10]->y, (carrier->links[9]->y + carrier->links[11]->y) / 2);
    // Over the next updates the links between relax onto the line from carrier to head.
    const float unevenAtFirst = chainUnevenness(*carrier);
    enemyPass(300);
    // The links between start bunched at the head's place, so after one pass nearly the whole span
    // lies in the two steps beside link 10.
    EXPECT_GT(unevenAtFirst, 3.0f);
    EXPECT_LT(chainUnevenness(*carrier), 1.5f);
    EXPECT_LT(chainBend(*carrier), 1.0f);
}

TEST_F(Formations, TheChainHeadIsPulledBackToItsReach)
{
    placeShip(0.0f, 40.0f);
    auto* carrier = static_cast<ChainCarrier*>(createBig4(0.0f));
    ChainLink* head = carrier->links[0];
    // The head is put 90 units to the side of the carrier, well beyond the reach of 72.
    head->x = 90.0f;
    head->y = -74.0f;
    // It first creeps 0.6 toward the ship, then is pulled onto the line to the carrier.
    const float toShip = std::hypot(0.0f - 90.0f, 40.0f + 74.0f);
    const float crept[2] = {90.0f - 0.6f * 90.0f / toShip, -74.0f + 0.6f * 114.0f / toShip};
    const float stretch = std::hypot(crept[0], crept[1] + 74.0f);
    enemyPass();
    EXPECT_NEAR(distance(*head, *carrier->links[11]), 72.0f, 1e-4f);
    // The pull keeps the direction from the anchor and scales the length, here from about 89.6
    // down to 72. The anchor is the carrier's place before its move, at y -74.
    EXPECT_NEAR(head->x, 72.0f * crept[0] / stretch, 1e-4f);
    EXPECT_NEAR(head->y, -74.0f + 72.0f * (crept[1] + 74.0f) / stretch, 1e-4f);
}

TEST_F(Formations, ShotsStopOnChildrenWithoutDestroyingThem)
{
    for (const Formation& f : FORMATIONS) {
        f.create(0.0f);
        // Until their first update all children lie on one point; this pass spreads them out
        // around the carrier or along the chain.
        enemyPass();
        // The first child stands clear of its carrier, so the shots meet it first.
        Enemy* child = objectsOf<Enemy>(enemies())[1];
        for (int i = 0; i < 15; ++i) {
            new PlayerShot(child->x, child->y, 0.75f);
        }
        // Steps the shots alone, so the child stays in place while they hit it.
        game().updateList(game().shotPool.get());
        EXPECT_EQ(test::GameDriver::countObjects(game().shotPool.get()), 0) << f.name << ": every shot stopped";
        EXPECT_LE(child->hitPoints, -4.0f) << f.name;
        // Further passes with negative hit points must not end the child: children go only with
        // their carrier.
        enemyPass(5);
        EXPECT_EQ(enemytest::countOf<Enemy>(enemies()), f.children + 1) << f.name;
        EXPECT_EQ(enemytest::score(), 0) << f.name;
        game().enemyPool->destroyAll();
        game().effectPool->destroyAll();
    }
}

// A destroyed carrier takes its children with it, each scoring and exploding, in the
// same pass; the carrier itself ends one update later.
TEST_F(Formations, ADestroyedCarrierEndsItsChildrenWithScore)
{
    struct Case {
        EnemyCreator create;
        long long points;
    };
    const Case cases[] = {{createBig6, 1800}, {createBig5, 2200}, {createBig4, 2200}};
    for (const Case& c : cases) {
        Enemy* carrier = c.create(0.0f);
        enemyPass(2);
        const int children = static_cast<int>(objectsOf<Enemy>(enemies()).size()) - 1;
        // The score is not reset between the cases, so each one is measured as a difference.
        const long long before = enemytest::score();
        carrier->hitPoints = 0.0f;
        // The carrier goes first and sets its state; the children behind it read that state in the
        // same walk, score 100 each and end. Eight of them with the carrier's 1000 make 1800, and
        // twelve make 2200.
        enemyPass();
        EXPECT_EQ(objectsOf<Enemy>(enemies()), std::vector<Enemy*>{carrier}) << "carrier is drawn once more";
        EXPECT_EQ(*carrierState(carrier), 1);
        EXPECT_EQ(enemytest::score() - before, c.points);
        EXPECT_EQ(countExactly<BigExplosion>(effects()), 1);
        EXPECT_EQ(countExactly<Explosion>(effects()), children);
        enemyPass();
        EXPECT_EQ(test::GameDriver::countObjects(enemies()), 0);
        EXPECT_EQ(enemytest::score() - before, c.points) << "nothing more";
        game().effectPool->destroyAll();
        game().itemPool->destroyAll();
    }
}

TEST_F(Formations, ACarrierPastItsExitLineTakesItsChildrenSilently)
{
    for (const Formation& f : FORMATIONS) {
        for (bool destroyedToo : {false, true}) {
            Enemy* carrier = f.create(0.0f);
            enemyPass();
            // Just short of the line, so that the next move of 0.2 carries it across.
            carrier->y = f.exitLine - 0.1f;
            if (destroyedToo) {
                carrier->hitPoints = -1.0f;
            }
            enemyPass();
            // Leaving overrides being destroyed: the state ends at 2 even when the hit points ran
            // out in the same update, so the children score nothing.
            EXPECT_EQ(*carrierState(carrier), 2) << f.name;
            EXPECT_EQ(test::GameDriver::countObjects(enemies()), 1) << f.name;
            // Destroyed and left in one update: the carrier's own score and explosion only.
            EXPECT_EQ(enemytest::score(), destroyedToo ? 1000 : 0) << f.name;
            EXPECT_EQ(countExactly<BigExplosion>(effects()), destroyedToo ? 1 : 0) << f.name;
            EXPECT_EQ(countExactly<Explosion>(effects()), 0) << f.name;
            enemyPass();
            EXPECT_EQ(test::GameDriver::countObjects(enemies()), 0) << f.name;
            // The score is compared as a total above, so it has to go back to zero for the next
            // round.
            game().score->setInt(0);
            game().effectPool->destroyAll();
            game().itemPool->destroyAll();
        }
    }
}

TEST_F(Formations, CrossingTimesAtAFifthOfAUnitPerTick)
{
    struct Case {
        EnemyCreator create;
        // The distance from -74 divided by 0.2: an exit line of 108 gives 182 / 0.2 = 910, 120
        // gives 970 and 146 gives 1100.
        int updates;
    };
    // From -74 to the exit line, plus the update that ends the carrier.
    const Case cases[] = {{createBig6, 910}, {createBig5, 970}, {createBig4, 1100}};
    for (const Case& c : cases) {
        c.create(0.0f);
        int updates = 0;
        while (test::GameDriver::countObjects(enemies()) > 0 && updates < 2000) {
            enemyPass();
            ++updates;
        }
        // Adding 0.2 about a thousand times gathers rounding error, so the crossing may fall a
        // pass or two to either side.
        EXPECT_NEAR(updates, c.updates + 1, 2) << c.updates;
        // Satellites fire all the way across, so their bullets are cleared before the next carrier
        // starts.
        game().bulletPool->destroyAll();
    }
}

TEST_F(Formations, TheEasyChainCarrierTakesThirtyPointsOfDamage)
{
    const float expected = edition::EASY ? 30.0f : 100.0f;
    Enemy* carrier = createBig4(0.0f);
    EXPECT_EQ(carrier->hitPoints, expected);
    // Leaves exactly one hit point, 30 - 29 or 100 - 99, with which the carrier must survive a
    // pass; taking the last one ends it.
    carrier->hitPoints -= expected - 1.0f;
    enemyPass();
    EXPECT_EQ(*carrierState(carrier), 0);
    carrier->hitPoints -= 1.0f;
    enemyPass();
    EXPECT_EQ(*carrierState(carrier), 1);
    // The other large kinds keep 100 in both editions.
    for (EnemyCreator create : {createBig1, createBig2, createBig3, createBig5, createBig6}) {
        EXPECT_EQ(create(0.0f)->hitPoints, 100.0f);
    }
}

// A full pool while the children are made: the formation goes on with those there are.
TEST_F(Formations, AFullPoolLeavesChildrenOut)
{
    for (const Formation& f : FORMATIONS) {
        // Four free slots hold the carrier and three children. The filler goes at the end of each
        // round and hands its slots back for the next formation.
        enemytest::PoolFiller full(enemies(), 4);
        Enemy* carrier = f.create(0.0f);
        ASSERT_NE(carrier, nullptr);
        EXPECT_EQ(test::GameDriver::countObjects(enemies()), 4) << f.name;
        placeShip(0.0f, 40.0f);
        // Fifty passes run beyond the satellites' tenth and the links' fortieth update, so moving
        // and firing are both tried with children missing.
        enemyPass(50);
        carrier->hitPoints = 0.0f;
        enemyPass();
        // The carrier's 1000 and three children at 100 each.
        EXPECT_EQ(enemytest::score(), 1300) << f.name;
        enemyPass();
        EXPECT_EQ(test::GameDriver::countObjects(enemies()), 0) << f.name;
        game().score->setInt(0);
        game().playerPool->destroyAll();
        // The ship was destroyed with its pool, so the Game's pointer to it has to be cleared
        // before anything uses it.
        game().setPlayer(nullptr);
    }
}

// Links the pool could not supply are left out of the chain: those there are make a
// shorter chain, the last of them riding on the carrier.
TEST_F(Formations, AShortChainIsPlacedFromTheLinksThereAre)
{
    for (int room : {1, 2, 5}) {
        enemytest::PoolFiller full(enemies(), room);
        PlayerShipActive* ship = placeShip(-30.0f, 40.0f);
        auto* carrier = static_cast<ChainCarrier*>(createBig4(20.0f));
        // The carrier takes one slot itself, so the rooms of 1, 2 and 5 give chains of no links,
        // one link and four.
        const int links = room - 1;
        for (int i = 0; i < ChainCarrier::LINK_COUNT; ++i) {
            // The array is filled from the front, so the missing links are null entries at its
            // end.
            EXPECT_EQ(carrier->links[static_cast<std::size_t>(i)] != nullptr, i < links) << room;
        }
        enemyPass(400);
        if (links >= 2) {
            // With four links the one on the carrier is index 3, not 11; the anchor is the last
            // link present.
            ChainLink* anchor = carrier->links[static_cast<std::size_t>(links - 1)];
            EXPECT_FLOAT_EQ(anchor->x, carrier->x);
            EXPECT_FLOAT_EQ(anchor->y, carrier->y - 0.2f);
            EXPECT_LE(distance(*carrier->links[0], *anchor), 72.0f + 1e-3f);
            // The head still works its way toward the ship, so it must end up nearer to it than
            // the anchor does.
            EXPECT_LT(distance(*carrier->links[0], *ship), distance(*anchor, *ship));
        }
        carrier->hitPoints = 0.0f;
        // The first pass ends the links, the second the carrier. With no links at all the carrier
        // still needs both and scores its 1000 alone.
        enemyPass(2);
        EXPECT_EQ(test::GameDriver::countObjects(enemies()), 0) << room;
        EXPECT_EQ(enemytest::score(), 1000 + 100 * links) << room;
        game().score->setInt(0);
        game().playerPool->destroyAll();
        game().setPlayer(nullptr);
    }
}
