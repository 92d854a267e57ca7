// Reading the stage file into commands (fields split at single spaces, comment
// blocks from a "/*" line to a "*/" line, anything else ignored) and running them.
#include "gameplay/stage/StageScript.h"

#include "framework/text/TextLines.h"
#include "framework/text/TextNumbers.h"
#include "framework/text/TextSearch.h"
#include "gameplay/stage/EnemyFactory.h"
#include "gameplay/stage/FadeOutCommand.h"
#include "gameplay/stage/GameOverCommand.h"
#include "gameplay/stage/PlayMusicCommand.h"
#include "gameplay/stage/SleepCommand.h"
#include "gameplay/stage/SpawnEnemyCommand.h"

StageScript::StageScript(const std::string& path)
{
    TextLines lines;
    // A file that cannot be read leaves no lines, and so a stage without enemies.
    lines.loadFile(path);
    bool inComment = false;
    for (int i = 0; i < lines.lineCount(); ++i) {
        parseLine(lines.lineAt(i), inComment);
    }
}

StageScript::~StageScript() = default;

// Only field 0 opens or closes a comment block, so "/* ... */" on one line opens one.
void StageScript::parseLine(std::string_view line, bool& inComment)
{
    const std::string keyword = getField(line, 0, " ");
    if (keyword == "*/") {
        inComment = false;
        return;
    }
    if (keyword == "/*") {
        inComment = true;
    }
    if (inComment) {
        return;
    }
    const std::string argument = getField(line, 1, " ");
    if (keyword == "teki") {
        addTeki(argument, getField(line, 2, " "));
    } else if (keyword == "sleep") {
        commands.push_back(std::make_unique<SleepCommand>(this, toInt(argument)));
    } else if (keyword == "play") {
        commands.push_back(std::make_unique<PlayMusicCommand>(toInt(argument)));
    } else if (keyword == "fadeout") {
        commands.push_back(std::make_unique<FadeOutCommand>(toInt(argument)));
    } else if (keyword == "gameover") {
        commands.push_back(std::make_unique<GameOverCommand>());
    }
}

void StageScript::addTeki(const std::string& typeName, const std::string& xField)
{
    for (int i = 0; i < ENEMY_TYPE_COUNT; ++i) {
        if (typeName == ENEMY_TYPE_NAMES[i]) {
            commands.push_back(std::make_unique<SpawnEnemyCommand>(ENEMY_CREATORS[i], toFloat(xField)));
            return;
        }
    }
}

void StageScript::reset()
{
    pc = 0;
    wait = 0;
}

void StageScript::step()
{
    if (wait > 0) {
        --wait;
    }
    while (pc < static_cast<int>(commands.size()) && wait == 0) {
        commands[static_cast<std::size_t>(pc)]->execute();
        ++pc;
    }
}
