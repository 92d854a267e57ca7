// "gameover": puts up the game-over message, which then returns to the title.
#pragma once

#include "gameplay/stage/ScriptCommand.h"

class GameOverCommand : public ScriptCommand {
public:
    void execute() override;
};
