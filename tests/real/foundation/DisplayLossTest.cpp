// The X server going away under a running program: the program ends with exit code 1
// and says so, instead of hanging in SDL's teardown on the dead connection, after the
// work registered for that end (the game's save) has run.
#include "PrivateDisplay.h"
#include "platform/Service.h"
#include "platform/sdl/SdlWindowSystem.h"
#include "platform/window/BeforeDisplayLossExit.h"
#include "platform/window/WindowSystem.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <thread>
#include <unistd.h>

namespace {

using namespace platform::window;

LResult passOn(WindowHandle window, MessageKind kind, WParam wParam, LParam lParam)
{
    return platform::Service<WindowSystem>::get().defaultWindowProc(window, kind, wParam, lParam);
}

// The window system installed as the game installs it (so that it is torn down as the
// program ends), a window on `display`, then the display stopped under the message loop.
[[noreturn]] void pumpMessagesAsTheDisplayGoes(std::unique_ptr<testsupport::PrivateDisplay>& display)
{
    alarm(30); // a hang ends as a death by SIGALRM, not as a test that never returns
    setenv("DISPLAY", display->name().c_str(), 1);
    platform::Service<WindowSystem>::install(std::make_unique<platform::real::SdlWindowSystem>());
    WindowSystem& windows = platform::Service<WindowSystem>::get();
    // Work that makes no display call, as the game's save makes none; it says it ran.
    platform::window::BeforeDisplayLossExit work([] { std::fputs("The work before the end ran.\n", stderr); });
    windows.registerClass({"lost", &passOn});
    if (windows.createWindow("lost", "lost", style::VISIBLE | style::CAPTION, 0, 0, 320, 240) == WindowHandle::None)
        std::_Exit(3);
    display.reset();
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    Message message;
    while (std::chrono::steady_clock::now() < until) {
        while (windows.peekMessage(message))
            windows.dispatchMessage(message);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    std::exit(2); // still running 10 s after the display went
}

TEST(DisplayLoss, AProgramWhoseDisplayGoesAwayEndsWithExitCode1)
{
    // A process of its own from the start, so that its SDL and X connection are its own.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    auto display = std::make_unique<testsupport::PrivateDisplay>();
    ASSERT_TRUE(display->started());
    EXPECT_EXIT(pumpMessagesAsTheDisplayGoes(display), testing::ExitedWithCode(1),
                "The connection to the display :[0-9]+ was lost.\nThe work before the end ran.");
}

} // namespace
