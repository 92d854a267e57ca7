// Every class bound to the player, shot and laser pools, for their slot sizes.
#pragma once

#include "framework/pool/PoolBinding.h"
#include "gameplay/player/PlayerLaser.h"
#include "gameplay/player/PlayerShip.h"
#include "gameplay/player/PlayerShipActive.h"
#include "gameplay/player/PlayerShipEntering.h"
#include "gameplay/player/PlayerShipRespawning.h"
#include "gameplay/player/PlayerShot.h"

using PlayerClasses = PoolClasses<PlayerShip, PlayerShipActive, PlayerShipRespawning, PlayerShipEntering>;
using ShotClasses = PoolClasses<PlayerShot>;
using LaserClasses = PoolClasses<PlayerLaser>;
