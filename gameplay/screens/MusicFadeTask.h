// The stage script's "fadeout": the music volume moved in equal steps from one
// value to another over a number of ticks. Draws nothing.
#pragma once

#include "gameplay/screens/ScreenTask.h"

class MusicFadeTask : public ScreenTask {
public:
    MusicFadeTask(int ticks, float from, float to);
    ~MusicFadeTask() override = default;

    bool update() override;

    // Updates still to run.
    int ticksLeft = 0;
    // The volume the next update sets.
    float volume = 0.0f;
    // Change of the volume per update.
    float step = 0.0f;

private:
    // What the last update sets: the steps summed in floats miss the end volume by a
    // little, and at the music's decibel scale a little above 0 is still heard.
    float lastVolume = 0.0f;
};
