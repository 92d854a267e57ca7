// A blast that pulls every enemy bullet into the field's centre, where it vanishes.
// Nothing in the play sets it off.
#pragma once

#include "gameplay/bombs/BombBlast.h"

class VacuumBomb : public BombBlast {
public:
    VacuumBomb();

    bool update() override;
};
