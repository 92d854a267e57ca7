// The child's side: the game, the minute, the exit, and what is left on disk.
#include "robustness/ChildPlay.h"

#include "gameplay/game/Game.h"
#include "video/VideoTexture.h"

#include <filesystem>
#include <fstream>
#include <set>

namespace test {

namespace {

// What the Media folder holds besides its own files: a temporary file left over
// from a failed write would show here.
std::string strayEntries(const std::string& media)
{
    // Names are compared exactly and only at the top level: a stray file inside Model or Sound
    // goes unreported, while a known name in other letter case counts as stray.
    static const std::set<std::string> known = {"Model", "Texture", "Font", "Sound", "Music", "script.txt",
                                                "script_easy.txt", "video2.wmv", "option.ini"};
    std::string stray;
    std::error_code error;
    // A folder that cannot be opened gives an empty range, so the result is then the same empty
    // text as for a folder without strays.
    for (const auto& entry : std::filesystem::directory_iterator(media, error)) {
        const std::string name = entry.path().filename().string();
        if (!known.contains(name)) {
            stray += name + " ";
        }
    }
    return stray;
}

void reportPlay(GameDriver& driver, const ScriptedMinute& minute, PlayReport& report)
{
    Game& game = driver.game();
    report.set("ticks", minute.ticks);
    report.set("frames", minute.framesDrawn);
    report.set("mostEnemies", minute.mostEnemies);
    report.set("mostShots", minute.mostShots);
    report.set("shipSeen", minute.shipSeen ? 1 : 0);
    report.set("noteOns", minute.noteOns);
    report.set("soundingSamples", minute.soundingSamples);
    report.set("highScore", game.highScore->text());
    report.set("videoTexture", backgroundVideoTexture != nullptr ? 1 : 0);
    std::string captions;
    for (const auto& box : driver.windows().messageBoxes()) {
        captions += box.caption + ";";
    }
    report.set("messageBoxes", static_cast<long long>(driver.windows().messageBoxes().size()));
    report.set("messageCaptions", captions);
}

void reportDisk(const std::string& media, PlayReport& report)
{
    const std::string option = media + "/option.ini";
    std::error_code error;
    // This check follows links and the next does not, so a link to a folder sets both flags.
    report.set("optionIsFolder", std::filesystem::is_directory(option, error) ? 1 : 0);
    report.set("optionIsLink", std::filesystem::is_symlink(option, error) ? 1 : 0);
    // Opening a FIFO here could block until the child's time limit, so only a regular file, or a
    // link to one, is read; otherwise the size and text stay unset.
    if (std::filesystem::is_regular_file(option, error)) {
        const auto size = std::filesystem::file_size(option, error);
        report.set("optionFileSize", static_cast<long long>(size));
        std::ifstream in(option, std::ios::binary);
        std::string head(200, '\0');
        in.read(head.data(), static_cast<std::streamsize>(head.size()));
        // A file shorter than 200 bytes ends the read early; gcount then cuts the padding, so 20
        // bytes on disk give a text of 20.
        head.resize(static_cast<std::size_t>(in.gcount()));
        report.set("optionFile", head);
    }
    report.set("strayEntries", strayEntries(media));
}

} // namespace

ChildOutcome ChildPlay::run(PlayReport& report) const
{
    // The body runs in a forked child, so whatever it or the hooks change in memory stays there;
    // only the returned text reaches the parent.
    const ChildOutcome outcome = ChildRun::run(
        [this](int& exitCode) {
            PlayReport seen;
            exitCode = 0;
            // The exit code is already 0 here, so a refused start still counts as a clean exit;
            // callers tell it by the missing "exited" entry.
            if (prepare && !prepare(seen)) {
                return seen.encode();
            }
            // The title menu comes up as the program's entry puts it up.
            GameDriverOptions asStarted = options;
            asStarted.startAtTitle = true;
            GameDriver driver(asStarted);
            seen.set("highScoreAtStart", driver.game().highScore->text());
            if (atStart) {
                atStart(driver, seen);
            }
            ScriptedMinute minute(driver);
            minute.play();
            reportPlay(driver, minute, seen);
            if (beforeExit) {
                beforeExit(driver, minute, seen);
            }
            driver.endGame();
            if (afterExit) {
                afterExit(driver, seen);
            }
            // Must follow endGame and afterExit, to show the disk as the exit and that hook left
            // it.
            reportDisk(driver.folder().file("Media"), seen);
            seen.set("exited", 1);
            return seen.encode();
        },
        LIMIT);
    // After a crash or a timeout the text is empty, yet the caller's report is still overwritten,
    // so the outcome has to be checked first.
    report = PlayReport::decode(outcome.report);
    return outcome;
}

} // namespace test
