// "fadeout": a music fade task from full volume to silence.
#include "gameplay/stage/FadeOutCommand.h"

#include "gameplay/screens/MusicFadeTask.h"

FadeOutCommand::FadeOutCommand(int ticks_) : ticks(ticks_) {}

void FadeOutCommand::execute()
{
    new MusicFadeTask(ticks, 1.0f, 0.0f);
}
