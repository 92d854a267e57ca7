// The X server going away under a running program: the program ends with exit code 1
// and says so, instead of hanging in SDL's teardown on the dead connection.
#include "PrivateDisplay.h"
#include "platform/Service.h"
#include "platform/sdl/SdlWindowSystem.h"
#include "platform/window/WindowSystem.h"
#include "robustness/ChildRun.h"

#include <gtest/gtest.h>

#include <chrono>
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

TEST(DisplayLoss, AProgramWhoseDisplayGoesAwayEndsWithExitCode1)
{
    auto display = std::make_unique<testsupport::PrivateDisplay>();
    ASSERT_TRUE(display->started());
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    // The server goes once the child's window is up.
    std::thread stopper([&] {
        char byte = 0;
        if (read(ready[0], &byte, 1) == 1)
            display.reset();
    });
    const std::string name = display->name();
    const test::ChildOutcome outcome = test::ChildRun::run(
        [&](int& exitCode) {
            setenv("DISPLAY", name.c_str(), 1);
            // Installed as the game does, so that it is torn down as the program ends.
            platform::Service<WindowSystem>::install(std::make_unique<platform::real::SdlWindowSystem>());
            WindowSystem& windows = platform::Service<WindowSystem>::get();
            windows.registerClass({"lost", &passOn});
            const WindowHandle window =
                windows.createWindow("lost", "lost", style::VISIBLE | style::CAPTION, 0, 0, 320, 240);
            if (window == WindowHandle::None) {
                exitCode = 3;
                return std::string("no window");
            }
            const char byte = 1;
            if (write(ready[1], &byte, 1) != 1) {
                exitCode = 3;
                return std::string("no word to the parent");
            }
            const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
            Message message;
            while (std::chrono::steady_clock::now() < until) {
                while (windows.peekMessage(message))
                    windows.dispatchMessage(message);
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
            exitCode = 2;
            return std::string("still running 10 s after the display went");
        },
        std::chrono::seconds(20));
    close(ready[1]);
    stopper.join();
    close(ready[0]);
    EXPECT_TRUE(outcome.exited) << outcome.describe();
    EXPECT_EQ(outcome.exitCode, 1) << outcome.describe();
    EXPECT_FALSE(outcome.timedOut) << outcome.describe();
}

} // namespace
