// The music fade: N updates set the volumes from, from + step, ..., to.
#include "gameplay/screens/MusicFadeTask.h"

MusicFadeTask::MusicFadeTask(int ticks, float from, float to)
    : ticksLeft(ticks), volume(from), step(ticks > 1 ? (to - from) / static_cast<float>(ticks - 1) : to - from),
      lastVolume(ticks > 1 ? to : from)
{
}

bool MusicFadeTask::update()
{
    gameInstance->setMusicVolume(ticksLeft > 1 ? volume : lastVolume);
    volume += step;
    --ticksLeft;
    return ticksLeft > 0;
}
