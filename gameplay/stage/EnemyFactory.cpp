// The script's type names and their creators, index for index.
#include "gameplay/stage/EnemyFactory.h"

#include "gameplay/enemies/EnemyClasses.h"

namespace {

// A type's index picks both its name and its creator, and every creator shares one signature, so a
// caller can build any enemy from an index and an x without knowing its class.
constexpr float BOSS_START_Y = -80.0f;

} // namespace

const char* const ENEMY_TYPE_NAMES[ENEMY_TYPE_COUNT] = {"obj1", "obj2", "obj3", "big1", "big2",
                                                        "big3", "big4", "big5", "big6", "boss"};

// A list shorter than ENEMY_TYPE_COUNT would still compile and leave null pointers at its end.
const EnemyCreator ENEMY_CREATORS[ENEMY_TYPE_COUNT] = {createObj1, createObj2, createObj3, createBig1, createBig2,
                                                       createBig3, createBig4, createBig5, createBig6, createBoss};

Enemy* createObj1(float x) { return new Spreader(x); }
Enemy* createObj2(float x) { return new Weaver(x); }
Enemy* createObj3(float x) { return new Drifter(x); }
Enemy* createBig1(float x) { return new LargeSpreader(x); }
Enemy* createBig2(float x) { return new LargeWeaver(x); }
Enemy* createBig3(float x) { return new LargeDrifter(x); }
Enemy* createBig4(float x) { return new ChainCarrier(x); }
Enemy* createBig5(float x) { return new RingCarrier(x); }
Enemy* createBig6(float x) { return new SatelliteCarrier(x); }
// The one creator that also passes a start height; the others hand their class the x alone.
Enemy* createBoss(float x) { return new BossIntro(x, BOSS_START_Y); }
