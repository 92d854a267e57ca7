// "option.ini" damaged, the disk failing it at the exit, another copy saving beside
// this one, and what stands at the file's name, each in a child that plays the scripted
// minute: a file that cannot be parsed leaves the high score at 0, a write that cannot
// be done leaves the old file whole and nothing beside it, and a stored score is never
// lowered.
#include "gameplay/score/HighScoreFile.h"
#include "platform/files/Files.h"
#include "robustness/ChildPlay.h"
#include "robustness/DamagedBytes.h"
#include "robustness/PlainPermissions.h"
#include "robustness/PrivateDisk.h"
#include "platform/window/BeforeDisplayLossExit.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <functional>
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

enum class Shape { Bytes, Giant };

struct ReadCase {
    const char* name;
    std::string bytes;
    const char* highScoreAtStart;
    // The bytes grown to a giant (sparse), in place of the plain file.
    Shape shape = Shape::Bytes;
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
        // Past any text file's size: damaged, never given a buffer of its size.
        {"a sparse giant", score, "000000000000", Shape::Giant},
    };
    for (const ReadCase& c : cases) {
        SCOPED_TRACE(c.name);
        test::ChildPlay setup;
        setup.options.optionFile = c.bytes;
        if (c.shape == Shape::Giant) {
            setup.options.giantFiles.insert("option.ini");
        } else if (c.bytes.empty()) {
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

// A FIFO at the start: never opened to wait for a writer (the start-up would hang for
// good), read as no file, and left as it is at the exit, as any file that cannot be read.
TEST(HighScoreFileDamage, AFifoInTheFilesPlaceIsNeverWaitedOnAndStaysAFifo)
{
    test::ChildPlay setup;
    setup.options.fifoFiles.insert("option.ini");
    setup.afterExit = [](test::GameDriver& driver, PlayReport& report) {
        report.set("optionIsFifo", std::filesystem::is_fifo(driver.mediaPath("option.ini")) ? 1 : 0);
    };
    const PlayReport report = play(setup);
    EXPECT_EQ(report.text("highScoreAtStart"), "000000000000");
    EXPECT_EQ(report.number("optionIsFifo"), 1);
    EXPECT_EQ(report.text("strayEntries"), "");
}

// The display lost after the minute: the window system runs the registered work and
// ends the program without the exit's save; the score is in the file by then.
TEST(HighScoreFileDamage, ALostDisplaySavesTheHighScoreBeforeTheEnd)
{
    test::ChildPlay setup;
    setup.options.optionFile = OLD_FILE;
    setup.beforeExit = [](test::GameDriver& driver, test::ScriptedMinute&, PlayReport& report) {
        platform::window::runBeforeDisplayLossExit();
        report.set("savedBeforeTheEnd", driver.folder().read("Media/option.ini"));
    };
    const PlayReport report = play(setup);
    EXPECT_GT(report.text("highScore"), "000000000010") << report.encode();
    EXPECT_EQ(report.text("savedBeforeTheEnd"), "HighScore=" + report.text("highScore") + "\r\n");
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

// Another copy in the same folder (the other edition, say) saves its own high score
// while this one plays, or after this one has ended: the file keeps the larger, and
// the high score this one shows stays its own.
TEST(HighScoreFileDamage, TwoCopiesSavingInTurnKeepTheLargerScore)
{
    enum class Moment { WhileThisOnePlays, AfterThisOneEnds };
    struct Case {
        const char* name;
        Moment moment;
        std::string other;
    };
    const Case cases[] = {
        {"a higher score saved while this one plays", Moment::WhileThisOnePlays, "900000000000"},
        {"a lower score saved while this one plays", Moment::WhileThisOnePlays, "000000000001"},
        {"a higher score saved after this one ends", Moment::AfterThisOneEnds, "900000000000"},
        {"a lower score saved after this one ends", Moment::AfterThisOneEnds, "000000000001"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto otherCopySaves = [&c](test::GameDriver& driver, PlayReport& report) {
            DigitString otherHighScore(12);
            otherHighScore.setFromText(c.other);
            report.set("otherSaved", highscore::save(driver.mediaPath("option.ini"), otherHighScore) ? 1 : 0);
        };
        test::ChildPlay setup;
        setup.options.optionFile = OLD_FILE;
        if (c.moment == Moment::WhileThisOnePlays) {
            setup.atStart = otherCopySaves;
        } else {
            setup.afterExit = otherCopySaves;
        }
        const PlayReport report = play(setup);
        EXPECT_EQ(report.number("otherSaved"), 1);
        EXPECT_EQ(report.text("highScoreAtStart"), "000000000010");
        const std::string own = report.text("highScore");
        EXPECT_GT(own, "000000000010") << "the minute scores";
        EXPECT_LT(own, "900000000000") << "the play shows its own high score";
        EXPECT_EQ(report.text("optionFile"), "HighScore=" + std::max(own, c.other) + "\r\n");
        EXPECT_EQ(report.text("strayEntries"), "");
    }
}

// What stands at the file's name as the game starts, for a player without root's power
// over permissions. A file the player may not read is left as it is; a read-only file
// takes the score and stays read-only; through a link the linked file takes it; a save
// killed part way left its temporary file, which the start removes, while another
// copy's save in progress keeps its own.
TEST(HighScoreFileDamage, WhatStandsAtTheFilesNameKeepsItsKindAndMode)
{
    namespace fs = std::filesystem;
    struct Case {
        const char* name;
        std::function<void(const test::ScratchFolder&)> beforeGame;
        const char* highScoreAtStart;
        bool takesTheScore; // else the old file stays as it was
        const char* mode;
        bool isLink;
        std::string strayEntries;
        const char* scoresFolder; // what the folder beside Media holds afterwards
    };
    const auto oldFile = [](const test::ScratchFolder& folder, const std::string& name, fs::perms mode) {
        folder.write(name, OLD_FILE);
        fs::permissions(folder.file(name), mode);
    };
    const std::string mark(platform::files::REPLACEMENT_MARK);
    int saveInProgress = -1;
    const Case cases[] = {
        {"a file the player may not read",
         [&](const auto& folder) { oldFile(folder, "Media/option.ini", fs::perms::owner_write); },
         "000000000000", false, "200", false, "", ""},
        {"a read-only file",
         [&](const auto& folder) {
             using fs::perms;
             oldFile(folder, "Media/option.ini", perms::owner_read | perms::group_read | perms::others_read);
         },
         "000000000010", true, "444", false, "", ""},
        {"a link to a file beside Media",
         [&](const auto& folder) {
             fs::create_directory(folder.file("scores"));
             oldFile(folder, "scores/real.ini", fs::perms(0640));
             fs::create_symlink("../scores/real.ini", folder.file("Media/option.ini"));
         },
         "000000000010", true, "640", true, "", "real.ini "},
        {"a dangling link",
         [&](const auto& folder) {
             fs::create_directory(folder.file("scores"));
             fs::create_symlink("../scores/new.ini", folder.file("Media/option.ini"));
         },
         "000000000000", true, "644", true, "", "new.ini "},
        {"a killed save's leftover and another copy's save in progress",
         [&](const auto& folder) {
             oldFile(folder, "Media/option.ini", fs::perms(0644));
             folder.write("Media/option.ini" + mark + "Killed", "HighScore=00");
             folder.write("Media/option.ini" + mark + "InWork", "HighScore=00");
             saveInProgress = ::open(folder.file("Media/option.ini" + mark + "InWork").c_str(), O_RDONLY);
             ::flock(saveInProgress, LOCK_EX);
         },
         "000000000010", true, "644", false, "option.ini" + mark + "InWork ", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::ChildPlay setup;
        setup.prepare = [](PlayReport& report) {
            report.set("plainPermissions", test::usePlainFilePermissions() ? 1 : 0);
            return true;
        };
        setup.options.beforeGame = c.beforeGame;
        setup.afterExit = [](test::GameDriver& driver, PlayReport& report) {
            // Read permission given back, to look at what the file holds.
            std::error_code error;
            const std::string option = driver.mediaPath("option.ini");
            report.set("modeAtExit", static_cast<long long>(fs::status(option, error).permissions()));
            fs::permissions(option, fs::perms::owner_read, fs::perm_options::add, error);
            std::string scores;
            for (const auto& entry : fs::directory_iterator(driver.folder().file("scores"), error)) {
                scores += entry.path().filename().string() + " ";
            }
            report.set("scoresFolder", scores);
        };
        const PlayReport report = play(setup);
        ASSERT_EQ(report.number("plainPermissions"), 1) << "the child kept root's power over permissions";
        EXPECT_EQ(report.text("highScoreAtStart"), c.highScoreAtStart);
        const std::string saved = "HighScore=" + report.text("highScore") + "\r\n";
        EXPECT_EQ(report.text("optionFile"), c.takesTheScore ? saved : OLD_FILE);
        EXPECT_EQ(report.number("modeAtExit") & 0777, std::stoi(c.mode, nullptr, 8));
        EXPECT_EQ(report.number("optionIsLink"), c.isLink ? 1 : 0);
        EXPECT_EQ(report.text("strayEntries"), c.strayEntries);
        EXPECT_EQ(report.text("scoresFolder"), c.scoresFolder);
    }
}

} // namespace
