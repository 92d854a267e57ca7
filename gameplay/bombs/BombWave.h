// The player's bomb: for 30 updates every enemy bullet vanishes and every enemy
// loses a hit point.
#pragma once

#include "gameplay/bombs/BombBlast.h"

class BombWave : public BombBlast {
public:
    BombWave();

    bool update() override;
};
