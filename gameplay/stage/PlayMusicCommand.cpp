// "play": one of the eight tunes from its beginning.
#include "gameplay/stage/PlayMusicCommand.h"

#include "gameplay/game/Game.h"

PlayMusicCommand::PlayMusicCommand(int index_) : index(index_) {}

void PlayMusicCommand::execute()
{
    if (index >= 0 && index < MUSIC_COUNT) {
        gameInstance->playMusic(index);
    }
}
