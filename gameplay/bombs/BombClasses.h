// Every class bound to the bomb pool, for its slot size.
#pragma once

#include "framework/pool/PoolBinding.h"
#include "gameplay/bombs/BombBlast.h"
#include "gameplay/bombs/BombWave.h"
#include "gameplay/bombs/SlowBomb.h"
#include "gameplay/bombs/TimeStopBomb.h"
#include "gameplay/bombs/VacuumBomb.h"

using BombClasses = PoolClasses<BombBlast, BombWave, SlowBomb, VacuumBomb, TimeStopBomb>;
