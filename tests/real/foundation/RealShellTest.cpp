// The application shell on the real backend under Xvfb: the window's size and place,
// cleared frames read back from GL and from the screen, keys reaching pad 0, the
// title-bar double-click, icons from files, the X11 id helper programs attach to,
// and the game program ending on Esc, without GL and without any display.
#include "../drawing/PngFiles.h"
#include "GameProcess.h"
#include "framework/app/Application.h"
#include "framework/app/WindowMap.h"
#include "platform/Service.h"
#include "platform/gl/GlDevice.h"
#include "platform/sdl/RealBackend.h"
#include "platform/sdl/SdlWindowSystem.h"
#include "support/ChildProcesses.h"
#include "support/EnvironmentOverride.h"
#include "support/ScratchFolder.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <csignal>
#include <cstdlib>
#include <functional>
#include <thread>
#include <vector>

namespace {

using namespace platform::window;
using platform::real::GlDevice;
using platform::real::sdlWindows;

// Supplies the title that the xwininfo checks look for. Once constructed it has a window and a
// graphics device, so a test can use both at once without running the main loop.
class Shell : public Application {
public:
    Shell() : Application("Valmoret", 1, false, 0) { confirmQuit = false; }
};

// The tests share one process, one backend and one X display. What outlasts a test, such as a held
// key or an attached controller, has to be undone by that test, or the next one starts with it.
class RealShellTest : public ::testing::Test {
protected:
    // The static local makes the installation happen once per process, even if the suite is set up
    // again, as it is when gtest repeats its tests. The comma expression just gives the variable a
    // value to hold.
    static void SetUpTestSuite()
    {
        // Windows at the top-left corner and the keyboard focus are only ours on the
        // process's own display (OwnDisplayEnvironment).
        static const bool installed = (platform::real::installRealBackend(), true);
        (void)installed;
    }

    // The cast is unchecked: it holds because SetUpTestSuite installed the real backend before any
    // Shell was built. Tests need the concrete type for readBackBuffer and drawsIntoWindow.
    static GlDevice& device(Shell& shell) { return static_cast<GlDevice&>(*shell.graphics->device()); }

    // Hands every waiting window message to its window.
    static void pumpMessages()
    {
        Message m;
        while (sdlWindows().peekMessage(m)) {
            sdlWindows().dispatchMessage(m);
        }
    }

    // Handles messages (for up to a second) until the window is in front; the one in front then.
    static WindowHandle waitForForeground(WindowHandle wanted)
    {
        // 50 rounds of 20 ms make up the second. Messages are handled in each round, between two
        // looks at the foreground window. After a timeout the caller gets whatever is in front, so
        // it has to compare the result itself.
        for (int i = 0; i < 50 && sdlWindows().getForegroundWindow() != wanted; ++i) {
            pumpMessages();
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return sdlWindows().getForegroundWindow();
    }

    // Returns system()'s status, where 0 means success. For a pipeline the shell reports the last
    // command's status, so with "| grep -q" at the end 0 means that the pattern was found.
    static int run(const std::string& command) { return std::system(command.c_str()); }

    // The screen's pixel at (x, y) as 0xRRGGBB, grabbed from the X server.
    static std::uint32_t screenPixel(int x, int y)
    {
        // $DISPLAY is left for the shell to fill in, so the grab comes from the display this
        // process uses. The output is a single 1x1 frame of raw rgb24, which is three bytes
        // without any header.
        const std::string command = "ffmpeg -loglevel error -f x11grab -video_size 1x1 -i \"$DISPLAY+" +
                                    std::to_string(x) + "," + std::to_string(y) +
                                    "\" -frames:v 1 -f rawvideo -pix_fmt rgb24 - 2>/dev/null";
        FILE* pipe = popen(command.c_str(), "r");
        if (pipe == nullptr) {
            // A real result has a zero top byte, so this value cannot be mistaken for a colour on
            // the screen.
            return 0xFFFFFFFFu;
        }
        unsigned char rgb[3] = {};
        const std::size_t got = std::fread(rgb, 1, 3, pipe);
        pclose(pipe);
        // The bytes come in the order red, green, blue: 0x33, 0x66, 0x99 give 0x336699. Fewer than
        // three bytes mean that ffmpeg delivered no frame, which counts as a failed grab.
        return got == 3 ? (std::uint32_t{rgb[0]} << 16 | std::uint32_t{rgb[1]} << 8 | rgb[2]) : 0xFFFFFFFFu;
    }
};

TEST_F(RealShellTest, TheWindowHasA640x480ClientAreaAtTheTopLeft)
{
    Shell shell;
    SDL_Window* window = sdlWindows().sdlWindow(shell.window);
    ASSERT_NE(window, nullptr);
    int w = 0;
    int h = 0;
    SDL_GetWindowSize(window, &w, &h);
    EXPECT_EQ(w, 640);
    EXPECT_EQ(h, 480);
    // Starting from -1 keeps the checks against 0 from passing if the position were not filled in.
    int x = -1;
    int y = -1;
    SDL_GetWindowPosition(window, &x, &y);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
    EXPECT_EQ(shell.graphics->width(), 640);
    EXPECT_EQ(shell.graphics->height(), 480);
    EXPECT_EQ(sdlWindows().getForegroundWindow(), shell.window);
    // Asks the X server as well, so the size does not rest on SDL's own record of the window
    // alone.
    EXPECT_EQ(run("xwininfo -name Valmoret | grep -q 'Width: 640'"), 0);
}

// A box goes through zenity, whatever fonts and window manager the display has (here a
// stand-in that records what it was asked), attached to the window's X11 id.
TEST_F(RealShellTest, AMessageBoxForTheWindowStillShows)
{
    test::ScratchFolder folder;
    test::writeStandInTool(folder, "zenity", "exit 0\n");
    test::EnvironmentOverride environment;
    environment.set("PATH", folder.path() + ":" + std::getenv("PATH"));
    Shell shell;
    EXPECT_EQ(sdlWindows().messageBox(shell.window, "no <b>video</b>", "caption", MessageBoxType::OkCancel),
              MessageBoxResult::Ok);
    // The whole list is compared, order included. The text keeps its <b> tags as they are, and
    // --no-markup has zenity show them as plain characters.
    const std::vector<std::string> expected = {
        "--question", "--title=caption", "--text=no <b>video</b>", "--no-markup", "--ok-label=OK",
        "--cancel-label=Cancel", "--modal", "--attach=" + std::to_string(sdlWindows().nativeWindowId(shell.window))};
    EXPECT_EQ(test::recordedArguments(folder, "zenity"), expected);
}

TEST_F(RealShellTest, TheWindowsNativeIdIsTheServersOwn)
{
    Shell shell;
    const std::uint64_t id = sdlWindows().nativeWindowId(shell.window);
    EXPECT_NE(id, 0u);
    EXPECT_EQ(sdlWindows().nativeWindowId(WindowHandle::None), 0u);
    // Earlier tests' windows stay hidden under the same name: ask for this id itself.
    EXPECT_EQ(run("xwininfo -id " + std::to_string(id) + " | grep -q 'Window id: .*\"Valmoret\"'"), 0);
    // A window can exist on the server without being shown; IsViewable means that it and all its
    // ancestors are mapped.
    EXPECT_EQ(run("xwininfo -id " + std::to_string(id) + " | grep -q 'Map State: IsViewable'"), 0);
}

TEST_F(RealShellTest, AClearedFrameReadsBackFromGlAndFromTheScreen)
{
    Shell shell;
    // Construction already cleared to black and presented.
    std::vector<std::uint32_t> pixels = device(shell).readBackBuffer();
    ASSERT_EQ(pixels.size(), 640u * 480u);
    EXPECT_EQ(pixels[0], 0xFF000000u);
    shell.graphics->clear(0xFF336699);
    pixels = device(shell).readBackBuffer();
    // The samples are the first pixel, the end of the first row, the middle (row 240, column 320,
    // index 153920) and the last pixel, so a clear that covers just part of the frame is noticed.
    for (const std::size_t i : {std::size_t{0}, std::size_t{639}, std::size_t{240 * 640 + 320}, pixels.size() - 1}) {
        EXPECT_EQ(pixels[i], 0xFF336699u) << i;
    }
    ASSERT_TRUE(shell.graphics->present());
    // The grab has to come after present(), which brings the frame to the screen. It carries no
    // alpha, so 0xFF336699 is expected as 0x336699.
    EXPECT_EQ(screenPixel(5, 5), 0x336699u);
    EXPECT_EQ(screenPixel(639, 479), 0x336699u);
    EXPECT_NE(screenPixel(700, 500), 0x336699u); // outside the window
}

TEST_F(RealShellTest, AWindowOfAnotherSizeShowsTheFrameScaledAndItsOwnSizeTakesItStraight)
{
    Shell shell;
    auto& gl = device(shell);
    SDL_Window* window = sdlWindows().sdlWindow(shell.window);
    // The ASSERT inside leaves just the lambda when it fails, not the test; it also needs the
    // lambda to return void.
    const auto showFrame = [&] {
        shell.graphics->clear(0xFF336699);
        ASSERT_TRUE(shell.graphics->present());
    };
    EXPECT_TRUE(gl.drawsIntoWindow());
    showFrame();
    EXPECT_EQ(screenPixel(5, 5), 0x336699u);

    // Wider: the next frame goes off-screen and shows at its own size, centred.
    SDL_SetWindowSize(window, 800, 480);
    pumpMessages();
    showFrame();
    EXPECT_FALSE(gl.drawsIntoWindow());
    // Draws once more after the change to off-screen drawing was seen, so the screen checks below
    // look at a frame that was cleared and presented entirely in that state.
    showFrame();
    // A 640 pixel frame centred in 800 leaves bars of (800 - 640) / 2 = 80 pixels, so the frame
    // covers columns 80 to 719. Columns 40 and 760 lie in the black bars, 85 and 715 just inside
    // the frame.
    EXPECT_EQ(screenPixel(40, 240), 0x000000u);
    EXPECT_EQ(screenPixel(85, 240), 0x336699u);
    EXPECT_EQ(screenPixel(715, 240), 0x336699u);
    EXPECT_EQ(screenPixel(760, 240), 0x000000u);
    // The back buffer keeps the frame's size, whatever the window's.
    EXPECT_EQ(gl.readBackBuffer().size(), 640u * 480u);

    SDL_SetWindowSize(window, 640, 480);
    pumpMessages();
    showFrame();
    EXPECT_TRUE(gl.drawsIntoWindow());
    // A colour not used before in this test, so neither the read-back nor the screen can pass with
    // an earlier frame's content.
    shell.graphics->clear(0xFF996633);
    EXPECT_EQ(gl.readBackBuffer()[240 * 640 + 320], 0xFF996633u);
    ASSERT_TRUE(shell.graphics->present());
    EXPECT_EQ(screenPixel(639, 479), 0x996633u);
}

TEST_F(RealShellTest, ClearingTouchesOnlyTheViewport)
{
    Shell shell;
    auto& gl = device(shell);
    // Starting at (100, 50) with 200 x 100 pixels, the viewport covers columns 100 to 299 and rows
    // 50 to 149.
    gl.setViewport(platform::gfx::Viewport{100, 50, 200, 100, 0.0f, 1.0f});
    shell.graphics->clear(0xFFFF0000);
    const std::vector<std::uint32_t> pixels = gl.readBackBuffer();
    struct Case {
        int x, y;
        std::uint32_t colour;
    };
    // The first two points are opposite corners inside the viewport and the third lies within it.
    // The other four are one pixel beyond its left, top, right and bottom edges, where the black
    // from construction must remain.
    for (const Case c : {Case{100, 50, 0xFFFF0000u}, Case{299, 149, 0xFFFF0000u}, Case{150, 75, 0xFFFF0000u},
                         Case{99, 50, 0xFF000000u}, Case{100, 49, 0xFF000000u}, Case{300, 149, 0xFF000000u},
                         Case{299, 150, 0xFF000000u}}) {
        EXPECT_EQ(pixels[static_cast<std::size_t>(c.y * 640 + c.x)], c.colour) << c.x << "," << c.y;
    }
}

TEST_F(RealShellTest, AFailedResetLeavesTheDeviceWaitingForTheNextFrameToResetIt)
{
    Shell shell;
    auto& gl = device(shell);
    ASSERT_EQ(gl.testCooperativeLevel(), platform::gfx::CooperativeLevel::Ok);
    platform::gfx::PresentParameters tooWide;
    tooWide.backBufferWidth = 1u << 20; // beyond any GL renderbuffer
    tooWide.backBufferHeight = 480;
    tooWide.deviceWindow = shell.window;
    tooWide.enableAutoDepthStencil = true;
    tooWide.presentationInterval = platform::gfx::PresentInterval::One;
    // An ASSERT, because the rest of the test means nothing unless this reset really fails.
    ASSERT_FALSE(gl.reset(tooWide));
    EXPECT_EQ(gl.testCooperativeLevel(), platform::gfx::CooperativeLevel::NotReset);
    EXPECT_FALSE(gl.present());
    // The loop's next frame resets with the size Graphics asks for.
    shell.renderFrame();
    // renderFrame made the device usable again by itself: the test does not call reset a second
    // time.
    EXPECT_EQ(gl.testCooperativeLevel(), platform::gfx::CooperativeLevel::Ok);
    EXPECT_EQ(shell.graphics->width(), 640);
    EXPECT_EQ(shell.graphics->height(), 480);
    EXPECT_TRUE(gl.present());
}

TEST_F(RealShellTest, KeysReachPadZero)
{
    Shell shell;
    pumpMessages();
    // xdotool puts the keys in through the X server, so they take the same way as real ones. Both
    // stay down until the keyup below.
    ASSERT_EQ(run("xdotool keydown Right keydown z"), 0);
    // Messages are pumped before each poll so that SDL has taken in the key events by the time the
    // pad state is read.
    pumpMessages();
    shell.input->poll();
    EXPECT_TRUE(shell.input->padState(0).right);
    EXPECT_FLOAT_EQ(shell.input->padState(0).axisX, 1.0f);
    EXPECT_TRUE(shell.input->padState(0).buttons[0]);
    EXPECT_FALSE(shell.input->padState(0).left);
    // Besides testing the release, this keeps the keys from staying down on the shared display for
    // later tests.
    ASSERT_EQ(run("xdotool keyup Right keyup z"), 0);
    pumpMessages();
    shell.input->poll();
    EXPECT_FALSE(shell.input->padState(0).right);
    EXPECT_FALSE(shell.input->padState(0).buttons[0]);
}

TEST_F(RealShellTest, WithoutTheFocusTheKeyboardCannotBeAcquired)
{
    Shell shell;
    pumpMessages();
    ASSERT_EQ(run("xdotool keydown Up"), 0);
    pumpMessages();
    shell.input->poll();
    EXPECT_TRUE(shell.input->padState(0).up);
    // Another window takes the focus: our window is no longer in front.
    SDL_Window* other = SDL_CreateWindow("other", 700, 0, 100, 100, SDL_WINDOW_SHOWN);
    ASSERT_NE(other, nullptr);
    SDL_SetWindowInputFocus(other);
    // The other window was made directly with SDL, not through the window system, so it has no
    // handle there and the foreground window is None while it holds the focus.
    EXPECT_EQ(waitForForeground(WindowHandle::None), WindowHandle::None);
    shell.input->poll();
    // Up is still held down here, so the pad loses it through the focus and not through a release.
    EXPECT_FALSE(shell.input->padState(0).up);
    run("xdotool keyup Up");
    // Back in front, keys read again.
    SDL_SetWindowInputFocus(sdlWindows().sdlWindow(shell.window));
    EXPECT_EQ(waitForForeground(shell.window), shell.window);
    // Down was not pressed before, so reading it shows fresh input after the return and not a
    // state kept from earlier.
    ASSERT_EQ(run("xdotool keydown Down"), 0);
    pumpMessages();
    shell.input->poll();
    EXPECT_TRUE(shell.input->padState(0).down);
    run("xdotool keyup Down");
    SDL_DestroyWindow(other);
}

TEST_F(RealShellTest, TheWindowManagersMaximizeIsTheTitleBarDoubleClick)
{
    Shell shell;
    // Empties the queue first, so that the message taken below is the one made from the pushed
    // event.
    pumpMessages();
    SDL_Window* window = sdlWindows().sdlWindow(shell.window);
    SDL_Event maximized{};
    maximized.type = SDL_WINDOWEVENT;
    maximized.window.windowID = SDL_GetWindowID(window);
    maximized.window.event = SDL_WINDOWEVENT_MAXIMIZED;
    // The event is queued by hand, so the test does not depend on a window manager being there.
    // SDL returns 1 when the event was added and 0 when a filter dropped it.
    ASSERT_EQ(SDL_PushEvent(&maximized), 1);
    Message m;
    ASSERT_TRUE(sdlWindows().peekMessage(m));
    EXPECT_EQ(m.kind, MessageKind::NcLButtonDblClk);
    EXPECT_EQ(m.window, shell.window);

    // The message goes straight to the shell's procedure. Sending the same one again further down
    // switches back to the window.
    EXPECT_EQ(shell.msgProc(m.kind, m.wParam, m.lParam), 0);
    EXPECT_TRUE(shell.graphics->isFullscreen());
    // SDL's desktop fullscreen flag includes this bit, so the check holds for both kinds of
    // fullscreen.
    EXPECT_NE(SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN, 0u);
    EXPECT_EQ(shell.graphics->width(), 640);
    EXPECT_EQ(shell.graphics->height(), 480);
    shell.graphics->clear(0xFF00FF00);
    EXPECT_EQ(device(shell).readBackBuffer()[0], 0xFF00FF00u);

    EXPECT_EQ(shell.msgProc(m.kind, m.wParam, m.lParam), 0);
    EXPECT_FALSE(shell.graphics->isFullscreen());
    EXPECT_EQ(SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN, 0u);
    int w = 0;
    int h = 0;
    SDL_GetWindowSize(window, &w, &h);
    EXPECT_EQ(w, 640);
    EXPECT_EQ(h, 480);
    EXPECT_EQ(shell.graphics->width(), 640);
    EXPECT_EQ(shell.graphics->height(), 480);
}

TEST_F(RealShellTest, IconsComeFromIcoFilesWithPngInside)
{
    // This test builds no Shell, so it starts SDL's video part itself.
    SDL_InitSubSystem(SDL_INIT_VIDEO);
    test::ScratchFolder folder;
    const auto image = testsupport::makeImage(16, 16, true, [](int x, int) { return x < 8 ? 0xFFFF0000u : 0x8000FF00u; });
    const std::string png = testsupport::encodePng(image);
    // The icon directory's header: reserved 0, type 1 for icons, one image, each as 16 bits with
    // the low byte first. The length 6 has to be given, since the text would otherwise end at its
    // first zero byte.
    std::string ico("\0\0\1\0\1\0", 6);
    // Low byte first, whatever the machine's own order: 32 becomes the bytes 0x20 0x00.
    const auto le16 = [](std::uint32_t v) { return std::string{static_cast<char>(v & 0xFF), static_cast<char>(v >> 8)}; };
    const auto le32 = [&](std::uint32_t v) { return le16(v & 0xFFFF) + le16(v >> 16); };
    // The 16-byte directory entry: width and height 16, no palette count, a reserved zero, 1
    // plane, 32 bits per pixel, the PNG's size and its offset. The offset is 22 because the 6-byte
    // header and this entry come before the image.
    ico += std::string("\x10\x10\0\0", 4) + le16(1) + le16(32) + le32(static_cast<std::uint32_t>(png.size())) + le32(22);
    ico += png;
    folder.write("aaa.ico", ico);
    folder.write("broken.ico", "not an icon");
    const IconHandle icon = sdlWindows().loadIconFromFile(folder.file("aaa.ico"));
    EXPECT_NE(icon, IconHandle::None);
    EXPECT_EQ(sdlWindows().loadIconFromFile(folder.file("broken.ico")), IconHandle::None);
    EXPECT_EQ(sdlWindows().loadIconFromFile(folder.file("missing.ico")), IconHandle::None);
    EXPECT_NE(sdlWindows().loadProgramIcon(), IconHandle::None);
}

TEST_F(RealShellTest, AControllerFeedsPadZeroInTheAxisRange)
{
    Shell shell;
    // Attaches a virtual controller with 2 axes, 4 buttons and no hats. The result is its device
    // index, or negative on failure.
    const int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 2, 4, 0);
    ASSERT_GE(index, 0) << SDL_GetError();
    SDL_Joystick* stick = SDL_JoystickOpen(index); // the test's own handle, to move the stick
    ASSERT_NE(stick, nullptr);
    // Built after the controller was attached; the shell's own input existed before it.
    Input input(shell.window);
    struct Case {
        Sint16 x, y;
        bool left, right, up, down;
        float axisX, axisY;
    };
    // -16384 is half of the way up and gives -0.5. 3000 is about 9 % of the way and counts as
    // centred: no direction and an axis of 0.
    const Case cases[] = {
        {32767, 0, false, true, false, false, 1.0f, 0.0f},
        {-32768, 0, true, false, false, false, -1.0f, 0.0f},
        {0, -16384, false, false, true, false, 0.0f, -0.5f},
        {0, 3000, false, false, false, false, 0.0f, 0.0f},
    };
    for (const Case& c : cases) {
        // SDL applies values set on a virtual joystick at its next joystick update, so they are
        // set before the poll that is to see them.
        SDL_JoystickSetVirtualAxis(stick, 0, c.x);
        SDL_JoystickSetVirtualAxis(stick, 1, c.y);
        SDL_JoystickSetVirtualButton(stick, 2, c.x > 0 ? 1 : 0);
        input.poll();
        const PadState& pad = input.padState(0);
        EXPECT_EQ(pad.left, c.left) << c.x << "," << c.y;
        EXPECT_EQ(pad.right, c.right);
        EXPECT_EQ(pad.up, c.up);
        EXPECT_EQ(pad.down, c.down);
        EXPECT_NEAR(pad.axisX, c.axisX, 0.01);
        EXPECT_NEAR(pad.axisY, c.axisY, 0.01);
        EXPECT_EQ(pad.buttons[2], c.x > 0);
    }
    SDL_JoystickClose(stick);
    // Detached at the end so that later tests do not find this controller still connected.
    SDL_JoystickDetachVirtual(index);
}

TEST_F(RealShellTest, TheScreenSaverIsOffWhileTheGamesProcedureRefusesIt)
{
    Shell shell;
    EXPECT_EQ(SDL_IsScreenSaverEnabled(), SDL_TRUE);
    // The setting changes with the procedure itself: no message is pumped between the calls and
    // the checks.
    sdlWindows().setWindowProc(shell.window, &routeWindowMessage);
    EXPECT_EQ(SDL_IsScreenSaverEnabled(), SDL_FALSE);
    sdlWindows().setWindowProc(shell.window, &defaultWindowProc);
    EXPECT_EQ(SDL_IsScreenSaverEnabled(), SDL_TRUE);
}

TEST_F(RealShellTest, EffectsCompileWithGl)
{
    Shell shell;
    std::string errors;
    const char* good = "[vertex]\n#version 330 core\nvoid main() { gl_Position = vec4(0.0); }\n"
                       "[fragment]\n#version 330 core\nout vec4 c;\nvoid main() { c = vec4(1.0); }\n";
    EXPECT_NE(shell.graphics->device()->createEffect(good, errors), nullptr) << errors;
    // The vertex part is the same valid one as above, so the failure has to be reported for the
    // fragment part.
    const char* bad = "[vertex]\n#version 330 core\nvoid main() { gl_Position = vec4(0.0); }\n"
                      "[fragment]\n#version 330 core\nvoid main() { undefined_thing = 1; }\n";
    EXPECT_EQ(shell.graphics->device()->createEffect(bad, errors), nullptr);
    EXPECT_NE(errors.find("[fragment]"), std::string::npos) << errors;
    EXPECT_NE(errors.find("undefined_thing"), std::string::npos) << errors; // the compiler's own log
}

using testsupport::GameProcess;

TEST_F(RealShellTest, TheGameEndsWithExitCode0OnEsc)
{
    GameProcess game;
    ASSERT_TRUE(game.start({}));
    ASSERT_TRUE(game.waitForWindow());
    // A window on the screen does not yet mean that the game is reading keys, so the press waits a
    // little.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    ASSERT_TRUE(game.press("Escape"));
    EXPECT_EQ(game.exitCode(), 0);
}

// Without GL the game says so in zenity's box and ends with 1 once it is answered, or
// as a signal asks; no process of the game's (the box's, the model decoder's) outlives
// it, even when it is killed outright.
TEST_F(RealShellTest, WithoutGlTheGameShowsItsBoxAndEndsWithExitCode1)
{
    struct Case {
        const char* what;
        std::function<void(GameProcess&)> end;
        int exitCode; // -1: killed
    };
    const Case cases[] = {
        {"answered", [](GameProcess& game) { game.press("Return"); }, 1},
        {"SIGTERM", [](GameProcess& game) { game.signal(SIGTERM); }, 1},
        {"SIGKILL", [](GameProcess& game) { game.signal(SIGKILL); }, -1},
    };
    for (const Case& c : cases) {
        GameProcess game;
        ASSERT_TRUE(game.start({"SDL_VIDEODRIVER=dummy"})); // a video driver without GL, and no window
        // The only window titled so is the box, its caption the game's title.
        ASSERT_TRUE(game.waitForWindow()) << c.what << ": no box";
        // Listed while the game is still running: once it has ended, its children get another
        // parent and can no longer be found through it.
        const std::vector<pid_t> children = game.childProcesses();
        const pid_t box = game.windowProcess();
        // With the box's process in the list, the check below that each child ends covers the box
        // too.
        EXPECT_NE(std::find(children.begin(), children.end(), box), children.end()) << c.what << ": " << box;
        EXPECT_GE(children.size(), 2u) << c.what; // the box's and the model decoder keeper's
        EXPECT_FALSE(game.hasEnded()) << c.what;
        c.end(game);
        EXPECT_EQ(game.exitCode(), c.exitCode) << c.what;
        for (const pid_t child : children) {
            EXPECT_TRUE(test::processEndsSoon(child)) << c.what << ": " << child;
        }
        // Comes after the checks so that it cannot hide a child that stayed. It clears such
        // children away before the next case looks for a box with the same title.
        test::killLeftOver(children);
    }
}

TEST_F(RealShellTest, WithoutAnyDisplayTheGameEndsWithExitCode1AndSaysWhy)
{
    GameProcess game;
    ASSERT_TRUE(game.startWithoutDisplay());
    EXPECT_EQ(game.exitCode(), 1);
    // No box can be shown: its text goes to standard error.
    EXPECT_NE(game.errorOutput().find("このプログラムにはDirectX 9.0以上が必要です。"), std::string::npos)
        << game.errorOutput();
}

} // namespace
