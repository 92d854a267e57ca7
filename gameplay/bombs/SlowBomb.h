// A blast that halves the pace of enemies and their bullets while it lasts. Nothing
// in the play sets it off.
#pragma once

#include "gameplay/bombs/BombBlast.h"

class SlowBomb : public BombBlast {
public:
    SlowBomb();
    // Back to full pace, however the blast ends.
    ~SlowBomb() override;
};
