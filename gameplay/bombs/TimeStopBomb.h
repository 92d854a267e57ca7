// A blast that stops enemies and their bullets while it lasts. Nothing in the play
// sets it off.
#pragma once

#include "gameplay/bombs/BombBlast.h"

class TimeStopBomb : public BombBlast {
public:
    TimeStopBomb();
    // Time runs again, however the blast ends.
    ~TimeStopBomb() override;
};
