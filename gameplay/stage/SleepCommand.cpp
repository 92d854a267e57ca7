// "sleep": sets the script's wait.
#include "gameplay/stage/SleepCommand.h"

#include "gameplay/stage/StageScript.h"

SleepCommand::SleepCommand(StageScript* script_, int ticks_) : script(script_), ticks(ticks_) {}

void SleepCommand::execute()
{
    script->wait = ticks;
}
