// "option.ini": reading the first HighScore line, writing the one line, and a write
// that fails part way leaving the old score whole.
#include "gameplay/score/HighScoreFile.h"
#include "support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <csignal>
#include <filesystem>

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
