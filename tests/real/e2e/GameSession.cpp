// The session's scratch folder, display, program and key events.
#include "GameSession.h"

#include "ScreenGrab.h"
#include "ToolRun.h"
#include "WindowClose.h"
#include "support/ProjectMedia.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <thread>

namespace testsupport {

namespace fs = std::filesystem;
using namespace std::chrono;

namespace {

// A grab of the window must measure exactly this, or window() treats it as no picture at all.
constexpr int WIDTH = 640;
constexpr int HEIGHT = 480;
// A tick is 1/60 s; a loaded machine may draw far fewer frames than that.
constexpr milliseconds TAP_TIME{150};

std::string shotFolder()
{
    return std::string(VALMORET_BINARY_DIR) + "/e2e-shots/";
}

} // namespace

GameSession::GameSession(std::string name, WindowManager windowManager)
    : program(std::move(name)), scratch(std::make_shared<test::ScratchFolder>()), display(windowManager)
{
    // `name` has been moved from by now, so the path is built from the member `program`. A copy
    // that fails throws, and the session is then never constructed.
    fs::copy_file(fs::path(VALMORET_BINARY_DIR) / program, scratch->file(program));
    test::linkProjectMedia(scratch->file("Media"));
}

// Sharing the pointer keeps the folder alive until the last session using it is gone, whichever
// ends first.
GameSession::GameSession(std::string name, const GameSession& besides)
    : program(std::move(name)), scratch(besides.scratch)
{
    // Two sessions of the same program share one copy: without skip_existing the second copy would
    // throw because the file is already there.
    fs::copy_file(fs::path(VALMORET_BINARY_DIR) / program, scratch->file(program), fs::copy_options::skip_existing);
}

GameSession::~GameSession()
{
    // Runs before any member is destroyed, so the program is ended while its display and folder
    // still exist.
    game.kill();
}

bool GameSession::start(const std::string& toolFolder)
{
    if (!display.started()) {
        return false;
    }
    // For the game and the X tools; put back with the rest at the end.
    environment.set("DISPLAY", display.name());
    const char* path = std::getenv("PATH");
    environment.set("PATH", toolFolder + ":" + (path != nullptr ? path : "/usr/bin:/bin"));
    // A driver already chosen in the environment wins over the silent one.
    if (std::getenv("SDL_AUDIODRIVER") == nullptr) {
        environment.set("SDL_AUDIODRIVER", "dummy");
    }
    // Started from its own folder, as "./game" is from the build folder; setpriv
    // only makes sure it dies with a test that is killed.
    const fs::path before = fs::current_path();
    // The child inherits the working directory, which belongs to the whole test process, so it is
    // changed just around the start and restored before the result is looked at.
    fs::current_path(scratch->path());
    const bool running = game.start({"setpriv", "--pdeathsig", "KILL", "./" + program},
                                    platform::system::ChildProcess::Output::Inherited);
    fs::current_path(before);
    if (!running) {
        return false;
    }
    started = steady_clock::now();
    // Up to 200 tries with 100 ms between them give the window about 20 s plus the searches' own
    // time; a program that has already exited ends the wait early.
    for (int attempt = 0; attempt < 200 && !game.exitCode(); ++attempt) {
        std::string found;
        if (runTool({"xdotool", "search", "--name", "^Valmoret$"}, &found)) {
            // The search prints one id per line and the first is taken: "123\n456\n" gives "123".
            // Without a newline, substr keeps the whole text.
            windowId = found.substr(0, found.find('\n'));
            return runXdotool({"windowfocus", "--sync", windowId});
        }
        std::this_thread::sleep_for(milliseconds(100));
    }
    return false;
}

// Once started: the start remembered the test's own DISPLAY, which the end puts back.
void GameSession::aimToolsHere()
{
    // Without a window id no start has got as far as finding the window, and DISPLAY stays as it
    // is.
    if (!windowId.empty()) {
        setenv("DISPLAY", display.name().c_str(), 1);
    }
}

bool GameSession::runXdotool(const std::vector<std::string>& arguments)
{
    aimToolsHere();
    std::vector<std::string> command = {"xdotool"};
    command.insert(command.end(), arguments.begin(), arguments.end());
    std::string ignored;
    return runTool(command, &ignored);
}

void GameSession::keyDown(const std::string& key)
{
    runXdotool({"keydown", key});
}

void GameSession::keyUp(const std::string& key)
{
    runXdotool({"keyup", key});
}

void GameSession::tap(const std::string& key)
{
    hold(key, TAP_TIME);
}

void GameSession::hold(const std::string& key, milliseconds time)
{
    // Two separate xdotool runs press and release, so the key is down for at least `time`, plus
    // what the tools take.
    keyDown(key);
    std::this_thread::sleep_for(time);
    keyUp(key);
}

platform::gfx::Image GameSession::window()
{
    aimToolsHere();
    const auto picture = grabWindow(windowId);
    return picture && picture->width == WIDTH && picture->height == HEIGHT ? *picture : platform::gfx::Image{};
}

std::optional<platform::gfx::Image>
GameSession::waitForWindow(const std::function<bool(const platform::gfx::Image&)>& check, seconds limit,
                           milliseconds interval)
{
    // The limit is looked at between pictures, so a slow grab or check can overrun it; a limit of
    // zero takes no picture.
    const auto deadline = steady_clock::now() + limit;
    while (steady_clock::now() < deadline && !game.exitCode()) {
        platform::gfx::Image picture = window();
        if (!picture.pixels.empty() && check(picture)) {
            return picture;
        }
        std::this_thread::sleep_for(interval);
    }
    return std::nullopt;
}

void GameSession::keep(const platform::gfx::Image& picture, const std::string& moment) const
{
    const std::string path = shotFolder() + program + "-" + moment + ".png";
    savePng(picture, path);
    const auto since = duration_cast<milliseconds>(steady_clock::now() - started).count();
    std::printf("%s (%.1f s after the start)\n", path.c_str(), static_cast<double>(since) / 1000.0);
}

void GameSession::keepScreen(const std::string& moment)
{
    aimToolsHere();
    if (const auto screen = grabScreen()) {
        keep(*screen, moment);
    }
}

void GameSession::signal(int number)
{
    // The id of a program that has ended may be given to another process, which the signal would
    // then hit.
    if (game.started() && !game.exitCode()) {
        kill(game.id(), number); // setpriv became the program itself
    }
}

bool GameSession::requestClose()
{
    // Needs a start that found the window: stoul throws on an empty id. True means the message was
    // sent, so the end itself is seen through waitForExit().
    return sendDeleteWindow(display.name(), static_cast<std::uint32_t>(std::stoul(windowId)));
}

std::optional<int> GameSession::waitForExit(seconds limit)
{
    return game.waitForExit(duration_cast<milliseconds>(limit));
}

} // namespace testsupport
