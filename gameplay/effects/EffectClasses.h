// Every class bound to the effect pool, for its slot size.
#pragma once

#include "framework/pool/PoolBinding.h"
#include "gameplay/effects/BigExplosion.h"
#include "gameplay/effects/BossExplosion.h"
#include "gameplay/effects/Effect.h"
#include "gameplay/effects/Explosion.h"
#include "gameplay/effects/GrazeSpark.h"
#include "gameplay/effects/LaserSpark.h"
#include "gameplay/effects/PlayerExplosion.h"
#include "gameplay/effects/ShotSpark.h"
#include "gameplay/effects/VanishSparkle.h"

using EffectClasses = PoolClasses<Effect, VanishSparkle, GrazeSpark, Explosion, BigExplosion, BossExplosion, ShotSpark,
                                  LaserSpark, PlayerExplosion>;
