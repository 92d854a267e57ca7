// The stage: the script file's commands, read once at start-up and replayed from
// the first at every game start, one step per tick, timed by a wait counter.
#pragma once

#include "gameplay/stage/ScriptCommand.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

class StageScript {
public:
    // Reads the file's commands; a file that cannot be read gives none.
    explicit StageScript(const std::string& path);
    ~StageScript();
    StageScript(const StageScript&) = delete;
    StageScript& operator=(const StageScript&) = delete;

    // Back to the first command, no wait.
    void reset();
    // One tick: counts the wait down, then runs commands until one makes it wait.
    void step();
    // Holds the script until resume (the boss holds it while it fights).
    void halt() { wait = -1; }
    void resume() { wait = 0; }

    std::vector<std::unique_ptr<ScriptCommand>> commands;
    // The next command to run.
    int pc = 0;
    // Ticks before the next command runs; negative holds the script.
    int wait = 0;

private:
    void parseLine(std::string_view line, bool& inComment);
    void addTeki(const std::string& typeName, const std::string& xField);
};
