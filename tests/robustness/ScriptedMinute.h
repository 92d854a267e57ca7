// A minute of play started as a player starts it: the title menu, START, then fire
// held while the ship sways and weaves. Every tick is drawn and its sound mixed, as
// the program's loop and audio thread would, and what happened is counted.
#pragma once

#include "support/GameDriver.h"

#include <cstdint>

namespace test {

class ScriptedMinute {
public:
    static constexpr int TICKS = 3600;

    explicit ScriptedMinute(GameDriver& gameDriver) : driver(gameDriver) {}

    // Plays the whole minute from the title menu (the driver started at the title).
    void play();
    // Mixes `count` ticks' worth of sound without updating the game (a tune started
    // by hand is heard so); the note-ons the synthesizer received meanwhile.
    long listen(int count);

    int ticks = 0;
    int framesDrawn = 0;
    int mostEnemies = 0;
    int mostShots = 0;
    bool shipSeen = false;
    // Note-ons the music's synthesizer received.
    long noteOns = 0;
    // Mixed samples that were not silent.
    long soundingSamples = 0;

private:
    void steer(int tick);
    void mixSound();
    void countObjects();

    GameDriver& driver;
    const void* synthLog = nullptr;
    std::size_t synthMessagesSeen = 0;
};

} // namespace test
