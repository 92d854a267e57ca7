// One command of the stage script, run when the script reaches it.
#pragma once

class ScriptCommand {
public:
    virtual ~ScriptCommand() = default;
    virtual void execute() = 0;
};
