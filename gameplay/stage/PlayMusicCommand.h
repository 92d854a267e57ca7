// "play": starts one of the eight tunes; any other index changes nothing.
#pragma once

#include "gameplay/stage/ScriptCommand.h"

class PlayMusicCommand : public ScriptCommand {
public:
    explicit PlayMusicCommand(int index);

    void execute() override;

    int index = 0;
};
