// "teki": one enemy in at the script's x.
#include "gameplay/stage/SpawnEnemyCommand.h"

SpawnEnemyCommand::SpawnEnemyCommand(EnemyCreator creator_, float x_) : creator(creator_), x(x_) {}

void SpawnEnemyCommand::execute()
{
    creator(x);
}
