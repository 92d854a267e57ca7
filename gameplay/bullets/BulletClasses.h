// Every class bound to the bullet pool, for its slot size.
#pragma once

#include "framework/pool/PoolBinding.h"
#include "gameplay/bullets/AimedBullet.h"
#include "gameplay/bullets/DirectionalBullet.h"
#include "gameplay/bullets/EnemyBullet.h"
#include "gameplay/bullets/HomingBullet.h"
#include "gameplay/bullets/RetargetBullet.h"
#include "gameplay/bullets/SplittingBullet.h"

using BulletClasses =
    PoolClasses<EnemyBullet, DirectionalBullet, AimedBullet, RetargetBullet, SplittingBullet, HomingBullet>;
