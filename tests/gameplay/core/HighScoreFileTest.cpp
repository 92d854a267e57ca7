// "option.ini": reading the first HighScore line, writing the one line, a write that
// fails part way leaving the old score whole, and the exit's save that never lowers the
// stored score and goes through links to the linked file, keeping its mode.
#include "gameplay/score/HighScoreFile.h"
#include "support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <vector>

namespace {

// Reads option.ini into a fresh twelve-digit string and returns its text. With create false the
// content is ignored and the folder is left as the caller prepared it, which lets a test try a
// missing file or a directory of that name.
std::string readInto(const test::ScratchFolder& folder, const std::string& content, bool create = true)
{
    if (create) {
        folder.write("option.ini", content);
    }
    DigitString highScore(12);
    highscore::read(folder.file("option.ini"), highScore);
    return highScore.text();
}

} // namespace

TEST(HighScoreFile, ReadsTheFirstHighScoreValue)
{
    struct Case {
        const char* file;
        const char* expected;
    };
    // Digits fill the string from the left, so 123 becomes 123000000000 and not a padded 123. A
    // character that is no digit leaves a zero in its own place: 00000001234A ends in 40. The key
    // is matched with its case, and the first matching line wins.
    const Case cases[] = {
        {"HighScore=000000012345\r\n", "000000012345"},
        {"HighScore=123\r\n", "123000000000"},
        {"HighScore=00000001234A\r\n", "000000012340"},
        {"highscore=000000012345\r\n", "000000000000"},
        {"Volume=3\r\nHighScore=000000000777\r\nOther=1\r\n", "000000000777"},
        {"HighScore=000000000001\r\nHighScore=000000000002\r\n", "000000000001"},
        {"HighScore=\r\n", "000000000000"},
        {"\x01\x02\xff garbage", "000000000000"},
        {"", "000000000000"},
    };
    test::ScratchFolder folder;
    for (const Case& c : cases) {
        EXPECT_EQ(readInto(folder, c.file), c.expected) << c.file;
    }
}

TEST(HighScoreFile, MissingFileOrFolderLeavesZero)
{
    test::ScratchFolder folder;
    EXPECT_EQ(readInto(folder, "", false), "000000000000");
    // A directory now has the file's name, so the path exists but cannot be read as a file.
    std::filesystem::create_directory(folder.file("option.ini"));
    EXPECT_EQ(readInto(folder, "", false), "000000000000");
}

TEST(HighScoreFile, WritesOnlyTheOneLineWithCrLf)
{
    test::ScratchFolder folder;
    // The old content holds a second setting, which shows that the write replaces the whole file
    // instead of editing the one line.
    folder.write("option.ini", "Volume=3\r\nHighScore=000000000001\r\n");
    DigitString highScore(12);
    highScore.setInt(4200);
    ASSERT_TRUE(highscore::write(folder.file("option.ini"), highScore));
    EXPECT_EQ(folder.read("option.ini"), "HighScore=000000004200\r\n");
    // No temporary file is left beside it.
    int files = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder.path())) {
        ++files;
    }
    EXPECT_EQ(files, 1);
}

TEST(HighScoreFile, AFailedWriteKeepsTheOldScore)
{
    test::ScratchFolder folder;
    folder.write("option.ini", "HighScore=000000009999\r\n");
    DigitString highScore(12);
    highScore.setInt(1);

    // A file-size limit below the line's length makes the write stop part way, as a
    // full disk would.
    rlimit old{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    // The default action of SIGXFSZ ends the process. Ignored, it lets the write past the limit
    // return an error that the code under test can handle.
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit tiny = old;
    // Only the soft limit is lowered, so the process may raise it again. The line is 24 bytes
    // long: 10 for the key and equals sign, 12 digits, then CR and LF. Ten bytes therefore cut it
    // before the first digit.
    tiny.rlim_cur = 10;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &tiny), 0);
    const bool written = highscore::write(folder.file("option.ini"), highScore);
    // The limit holds for the whole process, so it goes back before any expectation can fail or
    // another file is written. The signal handler follows, once the limit can no longer raise it.
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, previousHandler);

    EXPECT_FALSE(written);
    EXPECT_EQ(folder.read("option.ini"), "HighScore=000000009999\r\n");
    int files = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder.path())) {
        ++files;
    }
    // The part that was written before the failure must not stay behind as a second file.
    EXPECT_EQ(files, 1);
}

TEST(HighScoreFile, AWriteWithNowhereToGoFails)
{
    test::ScratchFolder folder;
    DigitString highScore(12);
    // The parent folder does not exist, and the write does not create it.
    EXPECT_FALSE(highscore::write(folder.file("missing/option.ini"), highScore));
    // A folder in the file's place stays a folder.
    std::filesystem::create_directory(folder.file("option.ini"));
    EXPECT_FALSE(highscore::write(folder.file("option.ini"), highScore));
    EXPECT_TRUE(std::filesystem::is_directory(folder.file("option.ini")));
}

namespace {

// Every entry of the folder and below, each with what it is: "name=file:<bytes>:<mode>",
// "name->target" for a link, "name/" for a folder. A temporary file left over shows too.
std::string tree(const std::string& folder)
{
    namespace fs = std::filesystem;
    std::string out;
    std::vector<fs::path> entries{fs::recursive_directory_iterator(folder), fs::recursive_directory_iterator()};
    std::sort(entries.begin(), entries.end());
    for (const fs::path& entry : entries) {
        const std::string name = entry.lexically_relative(folder).string();
        const fs::file_status status = fs::symlink_status(entry);
        if (fs::is_symlink(status)) {
            out += name + "->" + fs::read_symlink(entry).string() + " ";
        } else if (fs::is_directory(status)) {
            out += name + "/ ";
        } else {
            std::ifstream in(entry, std::ios::binary);
            const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            char mode[8];
            std::snprintf(mode, sizeof mode, "%03o", static_cast<unsigned>(status.permissions()) & 0777u);
            out += name + "=file:" + bytes.substr(0, bytes.find('\r')) + ":" + mode + " ";
        }
    }
    return out;
}

} // namespace

// At exit the file is read again: another copy may have saved a higher score since.
TEST(HighScoreFile, ASaveKeepsTheLargerOfTheStoredAndTheGamesScore)
{
    struct Case {
        const char* name;
        const char* stored; // nullptr: no file
        long long game;
        const char* expected;
    };
    const Case cases[] = {
        {"no file", nullptr, 4200, "HighScore=000000004200\r\n"},
        {"a lower score stored", "HighScore=000000000001\r\n", 4200, "HighScore=000000004200\r\n"},
        {"a higher score stored", "HighScore=000000009999\r\n", 4200, "HighScore=000000009999\r\n"},
        {"the same score stored", "HighScore=000000004200\r\n", 4200, "HighScore=000000004200\r\n"},
        {"among other lines", "Volume=3\r\nHighScore=000000009999\r\n", 4200, "HighScore=000000009999\r\n"},
        // Read as the start-up reads it: the digits given are the leading ones.
        {"a short value", "HighScore=5\r\n", 4200, "HighScore=500000000000\r\n"},
        {"damaged", "\x01\x02\xff garbage", 4200, "HighScore=000000004200\r\n"},
        {"no score at all", "", 0, "HighScore=000000000000\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::ScratchFolder folder;
        if (c.stored != nullptr) {
            folder.write("option.ini", c.stored);
        }
        DigitString highScore(12);
        highScore.setInt(c.game);
        EXPECT_TRUE(highscore::save(folder.file("option.ini"), highScore));
        EXPECT_EQ(folder.read("option.ini"), c.expected);
        EXPECT_EQ(tree(folder.path()).find("saving"), std::string::npos) << tree(folder.path());
    }
}

// Links stay links, the file they lead to gets the score; a file keeps its permission
// bits; what is no file is never replaced.
TEST(HighScoreFile, ASaveWritesThroughLinksAndKeepsTheFilesMode)
{
    namespace fs = std::filesystem;
    struct Case {
        const char* name;
        std::function<void(const test::ScratchFolder&)> setUp;
        bool saved;
        const char* expected; // the folder's tree afterwards
    };
    const auto link = [](const test::ScratchFolder& f, const char* name, const std::string& to) {
        fs::create_symlink(to, f.file(name));
    };
    const auto file = [](const test::ScratchFolder& f, const char* name, fs::perms mode) {
        f.write(name, "HighScore=000000000001\r\n");
        fs::permissions(f.file(name), mode);
    };
    const fs::perms readOnly = fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read;
    const Case cases[] = {
        {"a link to a file",
         [&](auto& f) {
             fs::create_directory(f.file("d"));
             file(f, "d/real.ini", fs::perms(0644));
             link(f, "option.ini", "d/real.ini");
         },
         true, "d/ d/real.ini=file:HighScore=000000004200:644 option.ini->d/real.ini "},
        {"an absolute link",
         [&](auto& f) {
             file(f, "real.ini", fs::perms(0600));
             link(f, "option.ini", f.file("real.ini"));
         },
         true, nullptr},
        {"a chain of links, one relative to its own folder",
         [&](auto& f) {
             fs::create_directory(f.file("d"));
             file(f, "real.ini", fs::perms(0644));
             link(f, "d/next", "../real.ini");
             link(f, "option.ini", "d/next");
         },
         true, "d/ d/next->../real.ini option.ini->d/next real.ini=file:HighScore=000000004200:644 "},
        {"a dangling link",
         [&](auto& f) {
             fs::create_directory(f.file("d"));
             link(f, "option.ini", "d/new.ini");
         },
         true, "d/ d/new.ini=file:HighScore=000000004200:644 option.ini->d/new.ini "},
        {"a link to a folder",
         [&](auto& f) {
             fs::create_directory(f.file("d"));
             link(f, "option.ini", "d");
         },
         false, "d/ option.ini->d "},
        {"a dangling link into no folder", [&](auto& f) { link(f, "option.ini", "none/new.ini"); }, false,
         "option.ini->none/new.ini "},
        {"a loop of links",
         [&](auto& f) {
             link(f, "option.ini", "other");
             link(f, "other", "option.ini");
         },
         false, "option.ini->other other->option.ini "},
        {"a read-only file", [&](auto& f) { file(f, "option.ini", readOnly); }, true,
         "option.ini=file:HighScore=000000004200:444 "},
        {"a file for its owner alone", [&](auto& f) { file(f, "option.ini", fs::perms(0600)); }, true,
         "option.ini=file:HighScore=000000004200:600 "},
        {"a link to a read-only file",
         [&](auto& f) {
             file(f, "real.ini", readOnly);
             link(f, "option.ini", "real.ini");
         },
         true, "option.ini->real.ini real.ini=file:HighScore=000000004200:444 "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::ScratchFolder folder;
        c.setUp(folder);
        DigitString highScore(12);
        highScore.setInt(4200);
        EXPECT_EQ(highscore::save(folder.file("option.ini"), highScore), c.saved);
        const std::string expected = c.expected != nullptr
            ? c.expected
            : "option.ini->" + folder.file("real.ini") + " real.ini=file:HighScore=000000004200:600 ";
        EXPECT_EQ(tree(folder.path()), expected);
    }
}
