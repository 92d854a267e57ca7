// The child runner tells a clean exit from an exit code, a crash and a hang.
#include "robustness/ChildRun.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <csignal>
#include <cstdlib>

namespace {

using test::ChildRun;

TEST(ChildRun, ACleanExitBringsItsReportBack)
{
    // More than a pipe holds at once.
    const auto outcome = ChildRun::run(
        [](int& code) {
            code = 0;
            return std::string(100000, 'r');
        },
        std::chrono::seconds(30));
    EXPECT_TRUE(outcome.cleanExit()) << outcome.describe();
    EXPECT_EQ(outcome.report, std::string(100000, 'r'));
}

TEST(ChildRun, ExitCodesCrashesAndHangsAreToldApart)
{
    const auto failing = ChildRun::run([](int& code) { code = 3; return std::string("x"); }, std::chrono::seconds(30));
    EXPECT_FALSE(failing.cleanExit());
    EXPECT_TRUE(failing.exited);
    EXPECT_EQ(failing.exitCode, 3);

    const auto crashing = ChildRun::run([](int&) -> std::string { std::abort(); }, std::chrono::seconds(30));
    EXPECT_FALSE(crashing.cleanExit());
    EXPECT_EQ(crashing.signal, SIGABRT) << crashing.describe();

    const auto hanging = ChildRun::run([](int&) -> std::string { for (;;) pause(); }, std::chrono::seconds(1));
    EXPECT_FALSE(hanging.cleanExit());
    EXPECT_TRUE(hanging.timedOut) << hanging.describe();
}

} // namespace
