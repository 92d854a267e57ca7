// Runs a piece of test code in a forked child with a time limit, so that a crash,
// an abort or a hang of the code under test shows as such instead of ending the
// test program. The child hands back one text; its exit status is kept apart.
#pragma once

#include <chrono>
#include <functional>
#include <string>

namespace test {

struct ChildOutcome {
    bool exited = false;   // ended by exit(), with exitCode
    int exitCode = -1;
    int signal = 0;        // the signal that ended it, 0 for none
    bool timedOut = false; // still running at the limit, then killed
    std::string report;    // what the body returned (empty when it never did)

    bool cleanExit() const { return exited && exitCode == 0 && !timedOut; }
    // One line saying how the child ended, for failure messages.
    std::string describe() const;
};

class ChildRun {
public:
    // The body runs in the child; its text goes back to the parent, then the child
    // ends with the body's exit code through _exit (no atexit handlers, no test
    // framework teardown in the child).
    using Body = std::function<std::string(int& exitCode)>;

    static ChildOutcome run(const Body& body, std::chrono::seconds limit);
};

} // namespace test
