// "option.ini" damaged, and the disk failing it at the exit, each in a child that
// plays the scripted minute: a file that cannot be read leaves the high score at 0,
// and a write that cannot be done leaves the old file whole and nothing beside it.
#include "gameplay/score/HighScoreFile.h"
#include "robustness/ChildPlay.h"
#include "robustness/DamagedBytes.h"
#include "robustness/PrivateDisk.h"

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <csignal>
#include <filesystem>
#include <string>

namespace {

using test::PlayReport;

const std::string OLD_FILE = "HighScore=000000000010\r\n";

// Runs the minute; the child's exit must be clean whatever the file did, and the
// ship must have flown.
PlayReport play(test::ChildPlay& setup)
{
    PlayReport report;
    const test::ChildOutcome outcome = setup.run(report);
    EXPECT_TRUE(outcome.cleanExit()) << outcome.describe();
    EXPECT_EQ(report.number("ticks"), test::ScriptedMinute::TICKS);
    EXPECT_EQ(report.number("shipSeen"), 1);
    return report;
}

struct ReadCase {
    const char* name;
    std::string bytes;
    const char* highScoreAtStart;
};

TEST(HighScoreFileDamage, AnUnreadableFileLeavesTheHighScoreAtZeroAndIsRewrittenAtExit)
{
    const std::string score = "HighScore=000000012345\r\n";
    const std::string longLine(50 * 1024 * 1024, 'A');
    const ReadCase cases[] = {
        {"cut in half", score.substr(0, score.size() / 2), "000000000000"},
        {"cut in the value", score.substr(0, 19), "000000012000"},
        {"empty", "", "000000000000"},
        {"binary", test::garbageBytes(4096), "000000000000"},
        {"binary after the line", score + test::garbageBytes(4096), "000000012345"},
        // 50 MB: a line of 1024 bytes or more ends the reading, the lines before it count.
        {"huge, the line first", score + longLine, "000000012345"},
        {"huge, a long line first", longLine + "\r\n" + score, "000000000000"},
    };
    for (const ReadCase& c : cases) {
        SCOPED_TRACE(c.name);
        test::ChildPlay setup;
        setup.options.optionFile = c.bytes;
        if (c.bytes.empty()) {
            // The driver writes no file for empty bytes: write the empty file itself.
            setup.options.replacedFiles["option.ini"] = "";
        }
        const PlayReport report = play(setup);
        EXPECT_EQ(report.text("highScoreAtStart"), c.highScoreAtStart);
        EXPECT_EQ(report.text("optionFile"), "HighScore=" + report.text("highScore") + "\r\n");
        EXPECT_EQ(report.text("strayEntries"), "");
    }
}

TEST(HighScoreFileDamage, AMissingFileStartsAtZero)
{
    test::ChildPlay setup;
    const PlayReport report = play(setup);
    EXPECT_EQ(report.text("highScoreAtStart"), "000000000000");
    EXPECT_EQ(report.text("optionFile"), "HighScore=" + report.text("highScore") + "\r\n");
}

// The file is read at start (as none); at the exit a folder stands in its place.
TEST(HighScoreFileDamage, AFolderInTheFilesPlaceStaysAFolder)
{
    test::ChildPlay setup;
    setup.atStart = [](test::GameDriver& driver, PlayReport&) {
        std::filesystem::create_directories(driver.mediaPath("option.ini/inside"));
    };
    const PlayReport report = play(setup);
    EXPECT_EQ(report.number("optionIsFolder"), 1);
    EXPECT_EQ(report.text("strayEntries"), "");
}

// The old file, a high score below the one the minute reaches, and the disk failing
// the write at the exit in one of three ways.
enum class DiskFailure { ReadOnly, Full, FileSizeLimit };

PlayReport playWithFailingDisk(DiskFailure failure)
{
    test::PrivateDisk disk;
    test::ChildPlay setup;
    setup.options.optionFile = OLD_FILE;
    if (failure != DiskFailure::FileSizeLimit) {
        setup.prepare = [&disk](PlayReport& report) {
            const bool opened = disk.open(1024 * 1024);
            report.set("privateDisk", opened ? 1 : 0);
            return opened;
        };
    }
    setup.beforeExit = [&disk, failure](test::GameDriver& driver, test::ScriptedMinute&, PlayReport& report) {
        if (failure == DiskFailure::ReadOnly) {
            report.set("readOnly", disk.makeReadOnly() ? 1 : 0);
        } else if (failure == DiskFailure::Full) {
            disk.fill();
        } else {
            std::signal(SIGXFSZ, SIG_IGN);
            rlimit tiny{};
            getrlimit(RLIMIT_FSIZE, &tiny);
            tiny.rlim_cur = 10;
            setrlimit(RLIMIT_FSIZE, &tiny);
        }
        // The write the exit makes next reports its failure.
        report.set("writeSucceeds", highscore::write(driver.game().optionFilePath(), *driver.game().highScore) ? 1 : 0);
    };
    PlayReport report;
    const test::ChildOutcome outcome = setup.run(report);
    EXPECT_TRUE(outcome.cleanExit()) << outcome.describe();
    return report;
}

TEST(HighScoreFileDamage, AFailedWriteAtExitKeepsTheOldFileWhole)
{
    for (DiskFailure failure : {DiskFailure::ReadOnly, DiskFailure::Full, DiskFailure::FileSizeLimit}) {
        SCOPED_TRACE(static_cast<int>(failure));
        const PlayReport report = playWithFailingDisk(failure);
        if (report.number("privateDisk") == 0) {
            ADD_FAILURE() << "no private mount namespace for the disk: " << report.encode();
            continue;
        }
        EXPECT_EQ(report.number("ticks"), test::ScriptedMinute::TICKS);
        if (failure == DiskFailure::ReadOnly) {
            EXPECT_EQ(report.number("readOnly"), 1);
        }
        // The exit had a higher score to save.
        EXPECT_GT(report.text("highScore"), "000000000010") << report.encode();
        EXPECT_EQ(report.number("writeSucceeds"), 0);
        EXPECT_EQ(report.text("optionFile"), OLD_FILE);
        EXPECT_EQ(report.text("strayEntries"), "");
    }
}

} // namespace
