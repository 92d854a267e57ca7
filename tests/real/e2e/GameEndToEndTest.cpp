// Both programs played from outside as a player plays them, on the real backend
// under an X display of their own: the title menu, the video-sound setting, the
// video change through a stand-in dialog tool, a play with fire, moves, pause and
// halt until the game over, the return to the title and EXIT; then the exit code
// and the high score in "option.ini"; each ending from outside (signals, the display
// lost) with a score to save. A quit request (a signal, the window's close) while the
// dialog tool hangs ends the program, saving. Then two programs in one folder, saving
// the high score in turn; and the same programs on a desktop with a window manager:
// the focus given away and back, the title-bar double-click to full screen. Pictures
// of each moment go to build/e2e-shots/.
#include "DesktopTools.h"
#include "GameSession.h"
#include "ScreenGrab.h"
#include "ScreenText.h"
#include "support/ChildProcesses.h"
#include "support/TestVideos.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <memory>
#include <thread>

namespace {

namespace fs = std::filesystem;
using namespace std::chrono;
using platform::gfx::Image;
using testsupport::GameSession;

// Where the game draws its texts on the 640 x 480 back buffer.
constexpr int MENU_X = 256;
constexpr int MENU_Y = 240;
constexpr int MENU_LINE_HEIGHT = 32;
constexpr int MESSAGE_Y = 240;
constexpr int GET_READY_X = 288;
constexpr int PAUSE_X = 200;
constexpr int GAME_OVER_X = 248;
constexpr int HI_SCORE_X = 128;
constexpr int SCORE_X = 50;
constexpr int HIGH_SCORE_X = 328;
constexpr int DIGITS = 12;
constexpr int HUD_ROWS = 16;

const char* const MENU_LINES[] = {"START", "VIDEO CHANGE", "VIDEO SOUND", "EXIT"};
constexpr int START_LINE = 0;
constexpr int VIDEO_CHANGE_LINE = 1;
constexpr int VIDEO_SOUND_LINE = 2;
constexpr int EXIT_LINE = 3;

const std::string OLD_HIGH_SCORE = "000000000010";

// The twelve digits of the score display at x, or "" when they do not read as digits.
std::string digitsAt(const testsupport::ScreenText& text, const Image& picture, int x)
{
    const std::string digits = text.read(picture, x, 0, DIGITS, "0123456789");
    return std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }) ? digits : "";
}

class GameEndToEnd : public ::testing::TestWithParam<std::string> {
protected:
    explicit GameEndToEnd(testsupport::WindowManager windowManager = testsupport::WindowManager::None)
        : session(std::make_unique<GameSession>(GetParam(), windowManager)),
          text(session->folder().file("Media/Font/fonts.png"))
    {
    }

    bool shows(const Image& picture, int x, int y, const std::string& expected) const
    {
        return text.shows(picture, x, y, expected);
    }

    bool showsLine(const Image& picture, int line, const std::string& expected) const
    {
        return shows(picture, MENU_X, MENU_Y + MENU_LINE_HEIGHT * line, expected);
    }

    // The menu line drawn white, or -1 when none is.
    int highlightedLine(const Image& picture) const
    {
        for (int line = 0; line < 4; ++line) {
            if (showsLine(picture, line, MENU_LINES[line])) {
                return line;
            }
        }
        return -1;
    }

    // Moves the menu's cursor one line a key press, each press seen to land.
    bool moveCursorTo(int wanted)
    {
        for (int attempt = 0; attempt < 12; ++attempt) {
            const int now = highlightedLine(session->window());
            if (now == wanted) {
                return true;
            }
            session->tap(now < wanted ? "Down" : "Up");
            session->waitForWindow([&](const Image& p) { return highlightedLine(p) != now; }, seconds(3));
        }
        return false;
    }

    // Taps the key until the window shows what it should (each tap given time to land).
    std::optional<Image> tapUntil(const std::string& key, const std::function<bool(const Image&)>& done)
    {
        for (int attempt = 0; attempt < 3; ++attempt) {
            session->tap(key);
            if (auto picture = session->waitForWindow(done, seconds(5))) {
                return picture;
            }
        }
        return std::nullopt;
    }

    // The twelve digits of the score display at x, or "" when they do not read as digits.
    std::string digitsAt(const Image& picture, int x) const { return ::digitsAt(text, picture, x); }

    // Two pictures a while apart that are the same: the play stands still.
    bool standsStill()
    {
        const Image before = session->window();
        std::this_thread::sleep_for(milliseconds(500));
        return testsupport::sameRows(before, session->window(), 0, 480);
    }

    // Waits until two pictures in a row differ: the play moves.
    bool moves()
    {
        Image last = session->window();
        return session
            ->waitForWindow(
                [&](const Image& p) {
                    const bool differs = !testsupport::sameRows(p, last, 0, 480);
                    last = p;
                    return differs;
                },
                seconds(10))
            .has_value();
    }

    // Most of the field below the heads-up display shows the stand-in's green video.
    static bool greenField(const Image& picture)
    {
        std::size_t green = 0;
        const auto from = picture.pixels.begin() + HUD_ROWS * picture.width;
        for (auto p = from; p != picture.pixels.end(); ++p) {
            const std::uint32_t r = *p >> 16 & 0xFF;
            const std::uint32_t g = *p >> 8 & 0xFF;
            const std::uint32_t b = *p & 0xFF;
            green += g >= 0x60 && g > 2 * std::max(r, b) ? 1 : 0;
        }
        return green * 2 > static_cast<std::size_t>(picture.pixels.end() - from);
    }

    // The stand-in dialog answers a video under a folder name with a space and letters
    // Shift-JIS has not (the first edition) or Japanese and an emoji (the second).
    std::string prepareVideoChoice()
    {
        const std::string made = testsupport::testVideo("green_sound.avi");
        if (made.empty()) {
            return "";
        }
        const std::string name = GetParam() == "game" ? "My Vidéos/green clip.avi" : "ビデオ/緑 🎬.avi";
        const std::string chosen = session->folder().file(name);
        fs::create_directories(fs::path(chosen).parent_path());
        fs::copy_file(made, chosen);
        test::writeStandInTool(tools, "zenity", "printf '%s\\n' '" + chosen + "'\n");
        return chosen;
    }

    // The title menu with the saved high score; VIDEO SOUND on, the video changed
    // through the stand-in dialog, VIDEO SOUND off again.
    void useTheTitleMenu()
    {
        auto title = session->waitForWindow(
            [&](const Image& p) {
                return highlightedLine(p) == START_LINE && digitsAt(p, HIGH_SCORE_X) == OLD_HIGH_SCORE;
            },
            seconds(30));
        ASSERT_TRUE(title) << "no title menu with the saved high score";
        session->keep(*title, "1-title");

        ASSERT_TRUE(moveCursorTo(VIDEO_SOUND_LINE));
        auto soundOn = tapUntil("z", [&](const Image& p) { return showsLine(p, VIDEO_SOUND_LINE, "VIDEO SOUND ON "); });
        ASSERT_TRUE(soundOn) << "VIDEO SOUND did not turn on";
        session->keep(*soundOn, "2-video-sound-on");

        ASSERT_TRUE(moveCursorTo(VIDEO_CHANGE_LINE));
        session->tap("z");
        for (int i = 0; i < 100 && test::recordedArguments(tools, "zenity").empty(); ++i) {
            std::this_thread::sleep_for(milliseconds(100));
        }
        const std::vector<std::string> asked = test::recordedArguments(tools, "zenity");
        ASSERT_FALSE(asked.empty()) << "the dialog tool never ran";
        EXPECT_EQ(asked[0], "--file-selection");
        EXPECT_NE(std::find(asked.begin(), asked.end(), "--title=ファイルを開く"), asked.end());

        // The menu still answers, so no error box holds the game.
        ASSERT_TRUE(moveCursorTo(VIDEO_SOUND_LINE)) << "the menu no longer answers after the video change";
        auto soundOff = tapUntil("z", [&](const Image& p) { return showsLine(p, VIDEO_SOUND_LINE, "VIDEO SOUND OFF"); });
        ASSERT_TRUE(soundOff) << "VIDEO SOUND did not turn off";
        session->keep(*soundOff, "3-video-sound-off");
    }

    // START with fire held: "GET READY", moves, a scoring play over the chosen video.
    void startAndPlay()
    {
        ASSERT_TRUE(moveCursorTo(START_LINE));
        session->keyDown("z");
        auto getReady = session->waitForWindow(
            [&](const Image& p) { return shows(p, GET_READY_X, MESSAGE_Y, "GET READY"); }, seconds(10));
        ASSERT_TRUE(getReady) << "no GET READY after START";
        session->keep(*getReady, "4-get-ready");
        for (const char* key : {"Left", "Right", "Right", "Up", "Left", "Down"}) {
            session->hold(key, milliseconds(300));
        }
        auto play = session->waitForWindow(
            [&](const Image& p) {
                const std::string score = digitsAt(p, SCORE_X);
                return greenField(p) && !score.empty() && std::stoll(score) > 0;
            },
            seconds(30));
        ASSERT_TRUE(play) << "no scoring play over the chosen (green) video";
        session->keep(*play, "5-play");
    }

    // C pauses (the text shows, everything stands still) and C goes on; V halts (the
    // picture freezes without a text) and V goes on. Fire is let go first: the ship sits
    // under the message, and a shot frozen across it would hide the text.
    void pauseAndHalt()
    {
        session->keyUp("z");
        std::this_thread::sleep_for(milliseconds(1000));
        auto paused = tapUntil("c", [&](const Image& p) { return shows(p, PAUSE_X, MESSAGE_Y, "PAUSE"); });
        ASSERT_TRUE(paused) << "C did not pause";
        session->keep(*paused, "6-pause");
        EXPECT_TRUE(standsStill()) << "the play moved while paused";
        ASSERT_TRUE(tapUntil("c", [&](const Image& p) { return !shows(p, PAUSE_X, MESSAGE_Y, "PAUSE"); }));
        EXPECT_TRUE(moves()) << "the play did not go on after the pause";

        bool halted = false;
        for (int attempt = 0; attempt < 3 && !halted; ++attempt) {
            session->tap("v");
            std::this_thread::sleep_for(milliseconds(300));
            halted = standsStill();
        }
        ASSERT_TRUE(halted) << "V did not halt the play";
        session->keep(session->window(), "7-halt");
        EXPECT_TRUE(standsStill()) << "the halt did not hold";
        session->tap("v");
        EXPECT_TRUE(moves()) << "the play did not go on after the halt";
    }

    // Standing still without firing under the enemies: the ship is hit until the
    // game is over, which returns to the title. The score reached, "" on failure.
    std::string loseEveryShip()
    {
        session->keyUp("z");
        auto gameOver = session->waitForWindow(
            [&](const Image& p) { return shows(p, GAME_OVER_X, MESSAGE_Y, "GAME OVER"); }, seconds(150),
            milliseconds(700));
        EXPECT_TRUE(gameOver) << "no GAME OVER";
        if (!gameOver) {
            return "";
        }
        session->keep(*gameOver, "8-game-over");
        const std::string reached = digitsAt(*gameOver, SCORE_X);
        EXPECT_FALSE(reached.empty());
        EXPECT_TRUE(shows(*gameOver, HI_SCORE_X, MESSAGE_Y, "HI SCORE")) << "a new record gets its mark";

        auto again = session->waitForWindow([&](const Image& p) { return highlightedLine(p) == START_LINE; }, seconds(30));
        EXPECT_TRUE(again) << "the game over did not return to the title";
        if (again) {
            session->keep(*again, "9-title-again");
            EXPECT_EQ(digitsAt(*again, HIGH_SCORE_X), reached) << "the high score is the play's score";
        }
        return again ? reached : "";
    }

    // VIDEO CHANGE with a dialog tool that never answers, then the quit request: the
    // program ends with 0, the tool with it, and the high score shown is saved. No
    // file is saved beforehand, so the one found at the end comes from the save at exit.
    void quitWhileTheDialogHangs(const std::function<void()>& request)
    {
        test::writeStandInTool(tools, "zenity", "echo $$ > '" + tools.file("zenity.pid") + "'\nexec sleep 600\n");
        ASSERT_TRUE(session->start(tools.path())) << "no game window";
        auto title = session->waitForWindow(
            [&](const Image& p) { return highlightedLine(p) == START_LINE && !digitsAt(p, HIGH_SCORE_X).empty(); },
            seconds(30));
        ASSERT_TRUE(title) << "no title menu";
        const std::string shown = digitsAt(*title, HIGH_SCORE_X);
        ASSERT_TRUE(moveCursorTo(VIDEO_CHANGE_LINE));
        session->tap("z");
        for (int i = 0; i < 100 && test::recordedPids(tools, "zenity.pid").empty(); ++i) {
            std::this_thread::sleep_for(milliseconds(100));
        }
        const std::vector<pid_t> dialog = test::recordedPids(tools, "zenity.pid");
        ASSERT_EQ(dialog.size(), 1u) << "the dialog tool never ran";

        request();
        const std::optional<int> code = session->waitForExit(seconds(20));
        EXPECT_TRUE(test::processEndsSoon(dialog[0])) << "the dialog tool stayed";
        test::killLeftOver(dialog);
        ASSERT_TRUE(code) << "the quit request was swallowed";
        EXPECT_EQ(*code, 0);
        EXPECT_EQ(session->folder().read("Media/option.ini"), "HighScore=" + shown + "\r\n");
    }

    void TearDown() override
    {
        if (HasFailure()) {
            session->keepScreen("failed");
        }
    }

    // One program run; a test of several runs starts each in a session of its own.
    std::unique_ptr<GameSession> session;
    testsupport::ScreenText text;
    test::ScratchFolder tools;
};

TEST_P(GameEndToEnd, APlayFromTheTitleMenuToTheGameOverAndExit)
{
    ASSERT_TRUE(text.loaded());
    session->folder().write("Media/option.ini", "HighScore=" + OLD_HIGH_SCORE + "\r\n");
    ASSERT_FALSE(prepareVideoChoice().empty()) << "ffmpeg made no stand-in video";
    ASSERT_TRUE(session->start(tools.path())) << "no game window";

    ASSERT_NO_FATAL_FAILURE(useTheTitleMenu());
    ASSERT_NO_FATAL_FAILURE(startAndPlay());
    ASSERT_NO_FATAL_FAILURE(pauseAndHalt());
    const std::string reached = loseEveryShip();
    ASSERT_FALSE(reached.empty());
    EXPECT_GT(std::stoll(reached), std::stoll(OLD_HIGH_SCORE));

    // EXIT ends the program with code 0, the high score saved.
    ASSERT_TRUE(moveCursorTo(EXIT_LINE));
    session->tap("z");
    const std::optional<int> code = session->waitForExit(seconds(20));
    ASSERT_TRUE(code) << "EXIT did not end the program";
    EXPECT_EQ(*code, 0);
    EXPECT_EQ(session->folder().read("Media/option.ini"), "HighScore=" + reached + "\r\n");
}

// Every way the program is ended from outside that still lets it save: each signal
// that asks it to end (exit code 0, as EXIT gives), and its X server going away (exit
// code 1). Each run plays until it scores above the saved high score, then is ended.
TEST_P(GameEndToEnd, EveryEndingFromOutsideSavesTheScoreReached)
{
    ASSERT_TRUE(text.loaded());
    struct Ending {
        const char* what;
        int signal; // 0: the display goes away
        int exitCode;
    };
    const Ending endings[] = {
        {"SIGHUP", SIGHUP, 0}, {"SIGQUIT", SIGQUIT, 0}, {"SIGTERM", SIGTERM, 0},
        {"SIGINT", SIGINT, 0}, {"display lost", 0, 1},
    };
    for (const Ending& ending : endings) {
        SCOPED_TRACE(ending.what);
        session = std::make_unique<GameSession>(GetParam());
        session->folder().write("Media/option.ini", "HighScore=" + OLD_HIGH_SCORE + "\r\n");
        ASSERT_TRUE(session->start(tools.path())) << "no game window";
        ASSERT_TRUE(session->waitForWindow([&](const Image& p) { return highlightedLine(p) == START_LINE; },
                                           seconds(30)));
        session->keyDown("z");
        auto scoring = session->waitForWindow(
            [&](const Image& p) {
                const std::string score = digitsAt(p, SCORE_X);
                return !score.empty() && score > OLD_HIGH_SCORE;
            },
            seconds(60));
        ASSERT_TRUE(scoring) << "no score above the saved one";
        const std::string reached = digitsAt(*scoring, SCORE_X);
        if (ending.signal != 0) {
            session->signal(ending.signal);
        } else {
            session->loseDisplay();
        }
        const std::optional<int> code = session->waitForExit(seconds(20));
        ASSERT_TRUE(code) << "the program did not end";
        EXPECT_EQ(*code, ending.exitCode);
        // Twelve digits, at least the score seen (the play may have scored on since).
        const std::string saved = session->folder().read("Media/option.ini");
        ASSERT_EQ(saved.size(), std::string("HighScore=\r\n").size() + 12) << saved;
        EXPECT_EQ(saved.substr(0, 10), "HighScore=");
        EXPECT_GE(saved.substr(10, 12), reached) << saved;
    }
}

TEST_P(GameEndToEnd, ASignalWhileTheDialogToolHangsEndsTheProgramAndSaves)
{
    quitWhileTheDialogHangs([&] { session->signal(SIGTERM); });
}

TEST_P(GameEndToEnd, TheWindowsCloseWhileTheDialogToolHangsEndsTheProgramAndSaves)
{
    quitWhileTheDialogHangs([&] { ASSERT_TRUE(session->requestClose()); });
}

INSTANTIATE_TEST_SUITE_P(Editions, GameEndToEnd, ::testing::Values("game", "game_easy"),
                         [](const auto& edition) { return edition.param; });

// Two copies in one folder, one of each edition, each ended with Esc in turn: one
// started on a lower stored score, the other after the file was given a higher one (by
// an earlier run). Whichever ends last, the file keeps the higher score, and each copy
// shows the high score it read at its start until it ends.
struct SavingInTurn {
    const char* lower;
    const char* higher;
    bool lowerEndsLast;
};

void PrintTo(const SavingInTurn& row, std::ostream* out)
{
    *out << row.lower << " on the lower score, ending " << (row.lowerEndsLast ? "last" : "first");
}

class TwoCopiesInOneFolder : public ::testing::TestWithParam<SavingInTurn> {};

TEST_P(TwoCopiesInOneFolder, SavingInTurnKeepsTheHigherScore)
{
    const std::string lowerScore = OLD_HIGH_SCORE;
    const std::string higherScore = "000000005000";
    const SavingInTurn& row = GetParam();
    GameSession lower(row.lower);
    GameSession higher(row.higher, lower);
    const testsupport::ScreenText text(lower.folder().file("Media/Font/fonts.png"));
    ASSERT_TRUE(text.loaded());
    const test::ScratchFolder noTools;
    const auto showsHighScore = [&](GameSession& session, const std::string& score) {
        return session
            .waitForWindow([&](const Image& p) { return digitsAt(text, p, HIGH_SCORE_X) == score; }, seconds(30))
            .has_value();
    };

    lower.folder().write("Media/option.ini", "HighScore=" + lowerScore + "\r\n");
    ASSERT_TRUE(lower.start(noTools.path())) << "no window of " << row.lower;
    ASSERT_TRUE(showsHighScore(lower, lowerScore)) << row.lower << " shows no high score it read";
    lower.folder().write("Media/option.ini", "HighScore=" + higherScore + "\r\n");
    ASSERT_TRUE(higher.start(noTools.path())) << "no window of " << row.higher;
    ASSERT_TRUE(showsHighScore(higher, higherScore)) << row.higher << " shows no high score it read";

    struct Copy {
        GameSession& session;
        const char* program;
        const std::string& readAtStart;
    };
    const Copy lowerCopy{lower, row.lower, lowerScore};
    const Copy higherCopy{higher, row.higher, higherScore};
    const std::vector<Copy> inTurn =
        row.lowerEndsLast ? std::vector{higherCopy, lowerCopy} : std::vector{lowerCopy, higherCopy};
    for (const Copy& copy : inTurn) {
        SCOPED_TRACE(copy.program);
        EXPECT_TRUE(showsHighScore(copy.session, copy.readAtStart)) << "the high score shown changed";
        copy.session.tap("Escape");
        const std::optional<int> code = copy.session.waitForExit(seconds(20));
        ASSERT_TRUE(code) << "Esc did not end the program";
        EXPECT_EQ(*code, 0);
        EXPECT_EQ(lower.folder().read("Media/option.ini"), "HighScore=" + higherScore + "\r\n");
    }
}

INSTANTIATE_TEST_SUITE_P(Editions, TwoCopiesInOneFolder,
                         ::testing::Values(SavingInTurn{"game", "game_easy", true},
                                           SavingInTurn{"game", "game_easy", false},
                                           SavingInTurn{"game_easy", "game", true},
                                           SavingInTurn{"game_easy", "game", false}),
                         [](const auto& row) {
                             const char* ending = row.param.lowerEndsLast ? "EndsLast" : "EndsFirst";
                             return std::string(row.param.lower) + "Lower" + ending;
                         });

// Under Openbox, a light EWMH window manager; left out where it is not installed.
class GameOnADesktop : public GameEndToEnd {
protected:
    GameOnADesktop() : GameEndToEnd(testsupport::WindowManager::Openbox) {}

    void SetUp() override
    {
        if (!testsupport::installed("openbox")) {
            GTEST_SKIP() << "openbox is not installed: the cases under a window manager are left out";
        }
        ASSERT_TRUE(session->hasWindowManager()) << "openbox did not take over the display";
        ASSERT_TRUE(text.loaded());
        ASSERT_TRUE(session->start(tools.path())) << "no game window";
        ASSERT_TRUE(session->waitForWindow([&](const Image& p) { return highlightedLine(p) == START_LINE; },
                                          seconds(30)))
            << "no title menu";
    }

    bool fullScreen()
    {
        const auto where = testsupport::windowGeometry(session->xWindowId());
        return where && where->width == SCREEN_WIDTH && where->height == SCREEN_HEIGHT &&
               testsupport::hasWindowState(session->xWindowId(), "_NET_WM_STATE_FULLSCREEN");
    }

    static constexpr int SCREEN_WIDTH = 1280;
    static constexpr int SCREEN_HEIGHT = 1024;
};

// Another program takes the focus, the pointer away from the game: the play stands
// still; the game gets the focus back and plays on at once, with no key pressed.
TEST_P(GameOnADesktop, ThePlayStopsWithoutTheFocusAndGoesOnAsSoonAsItComesBack)
{
    ASSERT_TRUE(moveCursorTo(START_LINE));
    ASSERT_TRUE(tapUntil("z", [&](const Image& p) { return shows(p, GET_READY_X, MESSAGE_Y, "GET READY"); }))
        << "no GET READY after START";
    ASSERT_TRUE(moves()) << "the play does not move";

    const testsupport::OtherWindow other;
    ASSERT_FALSE(other.id().empty()) << "no other program's window";
    ASSERT_TRUE(testsupport::movePointer(SCREEN_WIDTH - 10, SCREEN_HEIGHT - 10));
    ASSERT_TRUE(testsupport::activateWindow(other.id()));
    std::this_thread::sleep_for(milliseconds(300));
    EXPECT_TRUE(standsStill()) << "the play went on in the background";
    session->keep(session->window(), "desktop-1-in-the-background");

    ASSERT_TRUE(testsupport::activateWindow(session->xWindowId()));
    EXPECT_TRUE(moves()) << "the play stayed frozen after the focus came back";
    session->keep(session->window(), "desktop-2-focus-back");
}

// The window keeps its 640 x 480 client area when the window manager would resize it;
// a double-click on its title bar makes it full screen, where it plays on.
TEST_P(GameOnADesktop, TheTitleBarDoubleClickSwitchesToFullScreen)
{
    const std::string& id = session->xWindowId();
    ASSERT_TRUE(testsupport::resizeWindow(id, 900, 700));
    std::this_thread::sleep_for(milliseconds(1000));
    const auto held = testsupport::windowGeometry(id);
    ASSERT_TRUE(held);
    EXPECT_EQ(held->width, 640) << "the window did not keep its client area";
    EXPECT_EQ(held->height, 480) << "the window did not keep its client area";
    session->keep(session->window(), "desktop-3-windowed");

    ASSERT_TRUE(testsupport::doubleClickTitleBar(id));
    bool switched = false;
    for (int i = 0; i < 100 && !(switched = fullScreen()); ++i) {
        std::this_thread::sleep_for(milliseconds(100));
    }
    ASSERT_TRUE(switched) << "the title-bar double-click did not switch to full screen";

    // Still drawing there: the menu's cursor moves on the screen.
    const auto before = testsupport::grabScreen();
    ASSERT_TRUE(before);
    session->keep(*before, "desktop-4-full-screen");
    bool redrawn = false;
    for (int attempt = 0; attempt < 3 && !redrawn; ++attempt) {
        session->tap("Down");
        for (int i = 0; i < 30 && !redrawn; ++i) {
            std::this_thread::sleep_for(milliseconds(100));
            const auto now = testsupport::grabScreen();
            redrawn = now && !testsupport::sameRows(*before, *now, 0, SCREEN_HEIGHT);
        }
    }
    EXPECT_TRUE(redrawn) << "nothing changed on the full screen after a key";
    EXPECT_TRUE(fullScreen());

    // Esc ends the game from full screen as from a window.
    session->tap("Escape");
    const std::optional<int> code = session->waitForExit(seconds(20));
    ASSERT_TRUE(code) << "Esc did not end the program in full screen";
    EXPECT_EQ(*code, 0);
}

INSTANTIATE_TEST_SUITE_P(Editions, GameOnADesktop, ::testing::Values("game", "game_easy"),
                         [](const auto& edition) { return edition.param; });

} // namespace
