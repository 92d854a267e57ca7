// "sleep": the script waits the given ticks before its next command.
#pragma once

#include "gameplay/stage/ScriptCommand.h"

class StageScript;

class SleepCommand : public ScriptCommand {
public:
    SleepCommand(StageScript* script, int ticks);

    void execute() override;

    StageScript* script = nullptr;
    int ticks = 0;
};
