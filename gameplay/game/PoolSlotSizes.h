// Each pool's slot size, the largest class bound to it, computed from the families'
// class lists so that a class that grows can never make its creations fail unseen.
#pragma once

#include "gameplay/background/BackgroundClasses.h"
#include "gameplay/bombs/BombClasses.h"
#include "gameplay/bullets/BulletClasses.h"
#include "gameplay/effects/EffectClasses.h"
#include "gameplay/enemies/EnemyClasses.h"
#include "gameplay/items/ItemClasses.h"
#include "gameplay/player/PlayerClasses.h"
#include "gameplay/screens/ScreenClasses.h"

namespace poolslots {

inline constexpr int BACKGROUND_SLOT_SIZE = BackgroundClasses::largestSize();
inline constexpr int LASER_SLOT_SIZE = LaserClasses::largestSize();
inline constexpr int BOMB_SLOT_SIZE = BombClasses::largestSize();
inline constexpr int BULLET_SLOT_SIZE = BulletClasses::largestSize();
inline constexpr int EFFECT_SLOT_SIZE = EffectClasses::largestSize();
inline constexpr int ENEMY_SLOT_SIZE = EnemyClasses::largestSize();
inline constexpr int ITEM_SLOT_SIZE = ItemClasses::largestSize();
inline constexpr int PLAYER_SLOT_SIZE = PlayerClasses::largestSize();
inline constexpr int SHOT_SLOT_SIZE = ShotClasses::largestSize();
inline constexpr int SCREEN_SLOT_SIZE = ScreenClasses::largestSize();
inline constexpr int POPUP_SLOT_SIZE = PopupClasses::largestSize();

} // namespace poolslots
