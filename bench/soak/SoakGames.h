// Games in a row from the title menu on the fake backend, one tick, its sound and one
// frame at a time: START, then a stage flown by the stage tests' pilot (firing, or never firing
// so the boss times out) or a ship that sits still under fire and bombs now and then
// until every life is lost; the game over brings the title back and the next begins.
#pragma once

#include "gameplay/stage/ScriptedPilot.h"
#include "support/GameDriver.h"

#include <memory>

namespace soak {

struct GameCounts {
    long ticks = 0;
    int started = 0;
    // Back at the title after the game clear screen.
    int cleared = 0;
    // Back at the title with no life left.
    int lost = 0;
    // Back at the title some other way (the boss's timer, from the script's game over).
    int otherEnds = 0;
    // Firing games seen paused halfway through their break.
    int paused = 0;
    // Games cut off after MAX_GAME_TICKS.
    int cutOff = 0;
};

class SoakGames {
public:
    static constexpr int MAX_GAME_TICKS = 60000;

    SoakGames();

    // One tick of whatever is up, then one frame drawn.
    void step();
    // True while the title menu is up between games.
    bool atTitle() const { return phase == Phase::Title; }
    const GameCounts& counts() const { return tally; }
    // The way the current or last game is played: 0 firing, 1 never firing, 2 sitting still.
    static constexpr int PILOT_KINDS = 3;
    int pilotKind() const { return static_cast<int>(pilot); }
    Game& game() { return driver.game(); }

private:
    enum class Phase { Title, Playing };
    enum class Pilot { Firing, NeverFiring, SittingStill };

    void stepTitle();
    void stepPlaying();
    void steerSittingStill();
    // Pauses for a second and resumes, halfway through a firing game.
    bool pauseBreak();
    void gameOver();

    test::GameDriver driver;
    Phase phase = Phase::Title;
    Pilot pilot = Pilot::Firing;
    std::unique_ptr<test::ScriptedPilot> scripted;
    int titleTicks = 0;
    int gameTicks = 0;
    bool sawClear = false;
    bool cut = false;
    GameCounts tally;
};

} // namespace soak
