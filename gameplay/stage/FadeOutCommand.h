// "fadeout": fades the music from full volume to silence over the given ticks.
#pragma once

#include "gameplay/stage/ScriptCommand.h"

class FadeOutCommand : public ScriptCommand {
public:
    explicit FadeOutCommand(int ticks);

    void execute() override;

    int ticks = 0;
};
