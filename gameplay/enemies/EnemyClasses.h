// Every class that lives in the enemy pool, boss included: the pool's slot size is
// the largest of them.
#pragma once

#include "framework/pool/PoolBinding.h"
#include "gameplay/boss/BossCore.h"
#include "gameplay/boss/BossIntro.h"
#include "gameplay/boss/BossPart.h"
#include "gameplay/boss/BossWreck.h"
#include "gameplay/enemies/ChainCarrier.h"
#include "gameplay/enemies/ChainLink.h"
#include "gameplay/enemies/Drifter.h"
#include "gameplay/enemies/Enemy.h"
#include "gameplay/enemies/LargeDrifter.h"
#include "gameplay/enemies/LargeEnemy.h"
#include "gameplay/enemies/LargeSpreader.h"
#include "gameplay/enemies/LargeWeaver.h"
#include "gameplay/enemies/OrbitSatellite.h"
#include "gameplay/enemies/RingCarrier.h"
#include "gameplay/enemies/RingSatellite.h"
#include "gameplay/enemies/SatelliteCarrier.h"
#include "gameplay/enemies/SmallEnemy.h"
#include "gameplay/enemies/Spreader.h"
#include "gameplay/enemies/Weaver.h"

using EnemyClasses = PoolClasses<Enemy, SmallEnemy, LargeEnemy, Spreader, Weaver, Drifter, LargeSpreader, LargeWeaver,
                                 LargeDrifter, SatelliteCarrier, OrbitSatellite, RingCarrier, RingSatellite,
                                 ChainCarrier, ChainLink, BossIntro, BossCore, BossPart, BossWreck>;
