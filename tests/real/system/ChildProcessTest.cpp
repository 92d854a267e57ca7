// Child processes as the dialog and the shell opener start them: arguments passed
// whole without a shell, output read back, exit codes, waiting with a limit, a kill
// that ends the child's whole group, and children that die with a killed program.
#include "platform/system/ParentDeath.h"
#include "platform/system/Spawn.h"

#include "robustness/ChildRun.h"
#include "support/ChildProcesses.h"

#include <csignal>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <unistd.h>

namespace {

using platform::system::ChildProcess;
using namespace std::chrono_literals;

// Everything the child writes, until its output ends.
std::string readAll(ChildProcess& child)
{
    // Text gathers in out across the calls. The loop stops at the first false, so readOutput must
    // not return false merely because the child was quiet for 100 ms.
    std::string out;
    while (child.readOutput(out, 100ms)) {
    }
    return out;
}

TEST(ChildProcess, ArgumentsArriveWholeAndTheOutputComesBack)
{
    // A shell in between would split, expand or drop these: blanks, command substitutions, quotes,
    // an empty argument and a wildcard.
    const std::vector<std::string> odd = {"a b", "$(id) `id`", "'q\"", "line\nfeed", "", "-n", "*"};
    // The word after the script becomes $0, so the last "sh" fills that place and the odd
    // arguments start at $1. printf repeats its format for each of them, and the zero byte after
    // each keeps line feeds and empty arguments distinguishable.
    std::vector<std::string> arguments = {"sh", "-c", "printf '%s\\0' \"$@\"", "sh"};
    arguments.insert(arguments.end(), odd.begin(), odd.end());
    ChildProcess child;
    ASSERT_TRUE(child.start(arguments, ChildProcess::Output::Captured));
    // Read to the end before waiting, since a child blocked on a full pipe could not exit.
    const std::string out = readAll(child);
    std::string expected;
    for (const std::string& argument : odd) {
        // The character adds a real zero byte, where the literal "\0" would add nothing.
        expected += argument + '\0';
    }
    EXPECT_EQ(out, expected);
    EXPECT_EQ(child.waitForExit(10s), 0);
}

TEST(ChildProcess, ExitCodesAndAnEmptyInput)
{
    struct Case {
        std::vector<std::string> arguments;
        std::string output;
        // A child ended by a signal reports 128 plus the signal's number, so SIGTERM (15) gives
        // 143.
        int code;
    };
    const Case cases[] = {
        {{"sh", "-c", "printf 'out'; exit 3"}, "out", 3},
        {{"cat"}, "", 0}, // reads nothing: the input is empty, not the test's terminal
        {{"sh", "-c", "kill -TERM $$"}, "", 128 + SIGTERM},
    };
    for (const Case& c : cases) {
        ChildProcess child;
        ASSERT_TRUE(child.start(c.arguments, ChildProcess::Output::Captured)) << c.arguments[0];
        EXPECT_EQ(readAll(child), c.output) << c.arguments.back();
        EXPECT_EQ(child.waitForExit(10s), c.code) << c.arguments.back();
        EXPECT_EQ(child.exitCode(), c.code); // stays known once reaped
    }
}

TEST(ChildProcess, AProgramThatCannotStart)
{
    test::ScratchFolder folder;
    folder.write("not-executable", "#!/bin/sh\n");
    // One name is not found, the other is found but may not be executed. Both must be reported by
    // start itself, not later as an exit code.
    for (const std::string& program : {std::string("no-such-program-here"), folder.file("not-executable")}) {
        ChildProcess child;
        EXPECT_FALSE(child.start({program}, ChildProcess::Output::Captured)) << program;
        EXPECT_FALSE(child.started());
        std::string out;
        EXPECT_FALSE(child.readOutput(out, 0ms));
    }
    ChildProcess none;
    EXPECT_FALSE(none.start({}, ChildProcess::Output::Inherited));
}

TEST(ChildProcess, WaitingHasALimitAndKillEndsTheWholeGroup)
{
    test::ScratchFolder folder;
    const std::string pids = folder.file("pids");
    ChildProcess child;
    // The shell writes the pid of its sleep first and its own second, then waits so that it stays
    // alive until it is killed.
    ASSERT_TRUE(child.start({"sh", "-c", "sleep 600 & echo $! > '" + pids + "'; echo $$ >> '" + pids + "'; wait"},
                            ChildProcess::Output::Inherited));
    std::vector<pid_t> started;
    // Up to 10 s for both lines; a read between the two echoes finds one pid and tries again.
    for (int i = 0; i < 1000 && started.size() < 2; ++i) {
        std::this_thread::sleep_for(10ms);
        started = test::recordedPids(folder, "pids");
    }
    ASSERT_EQ(started.size(), 2u);
    EXPECT_EQ(started[1], child.id());
    // An empty result means still running, which differs from an exit with code 0.
    EXPECT_EQ(child.waitForExit(50ms), std::nullopt);
    child.kill();
    // The code is known as soon as kill returns: 128 + 9 = 137.
    EXPECT_EQ(child.exitCode(), 128 + SIGKILL);
    EXPECT_TRUE(test::processEndsSoon(started[0])); // the sleep it started, too
    // Keeps a failed check from leaving a ten-minute sleep behind.
    test::killLeftOver(started);
}

TEST(ChildProcess, AChildLeftRunningIsEndedWithItsOwner)
{
    test::ScratchFolder folder;
    pid_t pid = 0;
    {
        // The destructor at the end of this scope has to end the child, because the pid is checked
        // straight after it.
        ChildProcess child;
        ASSERT_TRUE(child.start({"sleep", "600"}, ChildProcess::Output::Captured));
        pid = child.id();
    }
    EXPECT_TRUE(test::processEnded(pid));
    test::killLeftOver({pid});
}

// A program killed outright runs no destructor: the kernel ends its children all the
// same, ours and those that code not ours (SDL's message box) forks meanwhile.
TEST(ChildProcess, ChildrenDieWithAProgramKilledOutright)
{
    struct Case {
        const char* what;
        std::function<pid_t()> startChild; // its pid, 0 when it did not start
    };
    const Case cases[] = {
        {"a child process",
         [] {
             static ChildProcess child; // left running, as the kill comes next
             return child.start({"sleep", "600"}, ChildProcess::Output::Captured) ? child.id() : 0;
         }},
        {"a fork while forks die with the program",
         [] {
             const platform::system::ForksDieWithProgram scope;
             const pid_t child = fork();
             if (child == 0) {
                 for (;;) {
                     pause();
                 }
             }
             return child > 0 ? child : 0;
         }},
    };
    for (const Case& c : cases) {
        test::ScratchFolder folder;
        const test::ChildOutcome program = test::ChildRun::run(
            [&](int&) -> std::string {
                const pid_t child = c.startChild();
                if (child == 0) {
                    return "not started";
                }
                folder.write("pid", std::to_string(child) + "\n");
                raise(SIGKILL);
                return "still alive";
            },
            std::chrono::seconds(20));
        EXPECT_EQ(program.signal, SIGKILL) << c.what << ": " << program.describe();
        const std::vector<pid_t> pids = test::recordedPids(folder, "pid");
        ASSERT_EQ(pids.size(), 1u) << c.what;
        EXPECT_TRUE(test::processEndsSoon(pids[0])) << c.what;
        test::killLeftOver(pids);
    }
}

TEST(ChildProcess, DetachedChildrenRunOnAndAreReaped)
{
    test::ScratchFolder folder;
    const std::string done = folder.file("done");
    ChildProcess child;
    ASSERT_TRUE(child.start({"sh", "-c", "echo $$ > '" + done + "'"}, ChildProcess::Output::Inherited));
    // Taken before detach, after which the object no longer counts as started.
    const pid_t pid = child.id();
    child.detach();
    EXPECT_FALSE(child.started());
    EXPECT_TRUE(test::processEndsSoon(pid));
    // Reaped in the background: not even a zombie stays.
    for (int i = 0; i < 1000 && std::filesystem::exists("/proc/" + std::to_string(pid)); ++i) {
        std::this_thread::sleep_for(10ms);
    }
    EXPECT_FALSE(std::filesystem::exists("/proc/" + std::to_string(pid)));
}

} // namespace
