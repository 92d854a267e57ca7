// The two stage scripts read, by the script grammar (fields split at single spaces,
// comment blocks from a "/*" line to a "*/" line), into the stage they are meant to be.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

// readScript turns a script into a list of commands, using fieldsOf to split each line and
// checking the text's form as it goes. The tests then look at that list alone: how often each
// keyword occurs, which enemy types and positions appear, and in what order tunes, waits, boss and
// game over come. Both scripts must meet the same demands, and a last test compares their enemy
// counts. A script that cannot be opened gives an empty list, which the tests notice through at()
// throwing or the check for an empty list.
const std::string MEDIA = std::string(VALMORET_SOURCE_DIR) + "/data/Media/";

// The stage must use exactly these types: each at least once, and no other.
const char* const TYPE_NAMES[] = {"obj1", "obj2", "obj3", "big1", "big2", "big3", "big4", "big5", "big6", "boss"};

// Fields the line lacks are empty strings; x is read for "teki" alone.
struct Command {
    std::string keyword;
    std::string argument;
    std::string x;
};

// Every space opens a new field, so two in a row leave an empty one between: "teki  obj1" gives
// "teki", "", "obj1". The list is padded to three fields but never cut, so callers can index 0 to
// 2 even for a blank line.
std::vector<std::string> fieldsOf(const std::string& line)
{
    std::vector<std::string> fields(1);
    for (char c : line) {
        if (c == ' ') {
            fields.emplace_back();
        } else {
            fields.back() += c;
        }
    }
    fields.resize(std::max<std::size_t>(fields.size(), 3));
    return fields;
}

// The commands the game makes of the script, in order; `lines` counts every line read.
std::vector<Command> readScript(const std::string& name, int& lines)
{
    std::ifstream file(MEDIA + name);
    std::vector<Command> commands;
    bool comment = false;
    lines = 0;
    for (std::string line; std::getline(file, line);) {
        ++lines;
        // EXPECT is used throughout because gtest's fatal ASSERT macros need a function returning
        // void.
        EXPECT_LT(line.size(), 1024u) << name << " line " << lines;
        // getline removes only the newline, so a carriage return would otherwise stick to the last
        // field.
        EXPECT_EQ(line.find('\r'), std::string::npos);
        for (char c : line) {
            // Where char is signed, bytes from 0x80 up are negative and would pass without the
            // cast.
            EXPECT_LT(static_cast<unsigned char>(c), 0x80u) << name << " line " << lines; // plain ASCII
        }
        const std::vector<std::string> f = fieldsOf(line);
        if (f[0] == "*/") {
            comment = false;
        } else if (f[0] == "/*") {
            comment = true;
        }
        if (comment || f[0] == "*/") {
            continue;
        }
        const std::set<std::string> keywords = {"teki", "sleep", "play", "fadeout", "gameover"};
        // A blank line outside a comment block has an empty keyword and fails here too.
        EXPECT_TRUE(keywords.count(f[0])) << name << " line " << lines << ": " << line;
        commands.push_back({f[0], f[1], f[2]});
    }
    EXPECT_FALSE(comment) << name << " ends inside a comment block";
    return commands;
}

// A keyword that never occurs gets no entry, so at() in the tests throws instead of reading a
// zero.
std::map<std::string, int> countKeywords(const std::vector<Command>& commands)
{
    std::map<std::string, int> counts;
    for (const Command& c : commands) {
        ++counts[c.keyword];
    }
    return counts;
}

TEST(StageScriptFiles, BothScriptsMakeTheWholeStage)
{
    for (const char* name : {"script.txt", "script_easy.txt"}) {
        SCOPED_TRACE(name);
        int lines = 0;
        const std::vector<Command> commands = readScript(name, lines);
        const std::map<std::string, int> counts = countKeywords(commands);
        EXPECT_GT(counts.at("teki"), 30);
        EXPECT_GT(counts.at("sleep"), 30);
        EXPECT_GE(counts.at("play"), 2);
        EXPECT_GE(counts.at("fadeout"), 1);
        EXPECT_EQ(counts.at("gameover"), 1);
        EXPECT_GT(lines, static_cast<int>(commands.size())); // comment blocks explain the sections

        std::set<std::string> types;
        for (const Command& c : commands) {
            if (c.keyword == "teki") {
                types.insert(c.argument);
                // stof throws on an empty or non-numeric field, so an enemy without a position
                // fails the test.
                const float x = std::stof(c.x);
                EXPECT_GE(x, -50.0f);
                EXPECT_LE(x, 50.0f);
            }
        }
        for (const char* type : TYPE_NAMES) {
            EXPECT_TRUE(types.count(type)) << type;
        }
        // With each listed type already found, an equal size shows there are no others; one
        // unknown name would make the set 11 against 10.
        EXPECT_EQ(types.size(), std::size(TYPE_NAMES));
    }
}

TEST(StageScriptFiles, StageTuneFirstThenBossTuneThenCreditsBeforeGameOver)
{
    for (const char* name : {"script.txt", "script_easy.txt"}) {
        SCOPED_TRACE(name);
        int lines = 0;
        const std::vector<Command> commands = readScript(name, lines);
        ASSERT_FALSE(commands.empty());
        // The first command starts the stage tune (0), the boss is announced by the boss tune (4).
        EXPECT_EQ(commands.front().keyword, "play");
        EXPECT_EQ(commands.front().argument, "0");
        std::size_t boss = 0;
        // Stops at the first boss, or at the end of the list, which the assertion below catches
        // before the index is used.
        while (boss < commands.size() && !(commands[boss].keyword == "teki" && commands[boss].argument == "boss")) {
            ++boss;
        }
        ASSERT_LT(boss, commands.size());
        int stageTicks = 0;
        bool bossTune = false;
        bool faded = false;
        for (std::size_t i = 0; i < boss; ++i) {
            if (commands[i].keyword == "sleep") {
                stageTicks += std::stoi(commands[i].argument);
            }
            faded = faded || commands[i].keyword == "fadeout";
            // Holds the state left by the latest "play": tune 4 followed by tune 0 before the boss
            // would end as false. The fade-out flag, by contrast, stays set once seen.
            bossTune = commands[i].keyword == "play" ? commands[i].argument == "4" : bossTune;
        }
        EXPECT_TRUE(faded);
        EXPECT_TRUE(bossTune);
        // At 60 ticks a second the summed waits must lie between 7200 and 14400.
        EXPECT_GE(stageTicks, 2 * 60 * 60); // two to four minutes before the boss
        EXPECT_LE(stageTicks, 4 * 60 * 60);
        // After the boss only the wait for the credits (last line at 8000 ticks), then game over.
        ASSERT_EQ(commands.size(), boss + 3);
        // The size asserted above keeps both indexes in range and leaves no place for another
        // enemy or tune after the boss.
        EXPECT_EQ(commands[boss + 1].keyword, "sleep");
        EXPECT_GT(std::stoi(commands[boss + 1].argument), 8000);
        EXPECT_EQ(commands[boss + 2].keyword, "gameover");
    }
}

// Gentler means fewer enemies in total; their types, positions and the waits between them are not
// compared.
TEST(StageScriptFiles, TheEasyStageIsGentler)
{
    int lines = 0;
    const std::map<std::string, int> normal = countKeywords(readScript("script.txt", lines));
    const std::map<std::string, int> easy = countKeywords(readScript("script_easy.txt", lines));
    EXPECT_LT(easy.at("teki"), normal.at("teki"));
}

} // namespace
