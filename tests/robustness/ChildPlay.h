// One run of the game in a child process: it starts on the given data, plays the
// scripted minute, and exits as the program does (the high score written, exit
// code 0). Hooks look at the game before and after the play and may damage the
// disk before the exit; the report says what the child saw.
#pragma once

#include "robustness/ChildRun.h"
#include "robustness/PlayReport.h"
#include "robustness/ScriptedMinute.h"
#include "support/GameDriver.h"

#include <functional>

namespace test {

struct ChildPlay {
    GameDriverOptions options;
    // In the child before the game starts; false ends the child at once (the report
    // then says why).
    std::function<bool(PlayReport&)> prepare;
    // Right after the game is built, before the first tick.
    std::function<void(GameDriver&, PlayReport&)> atStart;
    // After the minute, before the exit.
    std::function<void(GameDriver&, ScriptedMinute&, PlayReport&)> beforeExit;
    // After the exit, before the disk is looked at.
    std::function<void(GameDriver&, PlayReport&)> afterExit;

    // The child's limit: generous, as sanitizer builds run several times slower.
    static constexpr std::chrono::seconds LIMIT{240};

    ChildOutcome run(PlayReport& report) const;
};

} // namespace test
