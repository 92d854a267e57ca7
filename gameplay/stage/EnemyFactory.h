// The ten enemy type names of the stage script and, at the same index, the
// function that sends that type in at the script's x.
#pragma once

class Enemy;

// The new enemy, or null when the enemy pool is full.
using EnemyCreator = Enemy* (*)(float x);

inline constexpr int ENEMY_TYPE_COUNT = 10;
extern const char* const ENEMY_TYPE_NAMES[ENEMY_TYPE_COUNT];
extern const EnemyCreator ENEMY_CREATORS[ENEMY_TYPE_COUNT];

Enemy* createObj1(float x);
Enemy* createObj2(float x);
Enemy* createObj3(float x);
Enemy* createBig1(float x);
Enemy* createBig2(float x);
Enemy* createBig3(float x);
Enemy* createBig4(float x);
Enemy* createBig5(float x);
Enemy* createBig6(float x);
// The boss comes in from above the field, at y -80.
Enemy* createBoss(float x);
