// "teki": sends one enemy of a type in at an x.
#pragma once

#include "gameplay/stage/EnemyFactory.h"
#include "gameplay/stage/ScriptCommand.h"

class SpawnEnemyCommand : public ScriptCommand {
public:
    SpawnEnemyCommand(EnemyCreator creator, float x);

    // The enemy may not come: a full pool gives none, and nothing else happens.
    void execute() override;

    EnemyCreator creator = nullptr;
    float x = 0.0f;
};
