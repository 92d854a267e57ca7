// Starting helper programs without a shell: an argument vector, the program
// searched on PATH, its output read back if wanted, waited for with a limit.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

namespace platform::system {

// One started child process. The child runs in a process group of its own, so
// that killing it also ends whatever it started. A child still running when its
// owner goes is killed and reaped, unless it was detached; it is killed as well when
// the thread that started it ends, however the program ends (even by SIGKILL).
class ChildProcess {
public:
    enum class Output { Inherited, Captured };
    // The child's standard error: the program's own, or nowhere (a tool's own
    // warnings are no business of the player's terminal).
    enum class Errors { Inherited, Discarded };

    ChildProcess() = default;
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // Starts arguments[0] with exactly these arguments; its standard input reads
    // nothing, its standard output goes to a pipe when captured. False when the
    // program cannot be started (not found, not executable) or this object has
    // started a child before.
    bool start(const std::vector<std::string>& arguments, Output output, Errors errors = Errors::Inherited);
    bool started() const { return child > 0; }
    pid_t id() const { return child; }

    // Appends what the child has written, waiting up to `wait` for something to
    // arrive. False once its output has ended (or was never captured).
    bool readOutput(std::string& out, std::chrono::milliseconds wait);

    // The exit code once the child has ended (128 + the signal when a signal
    // ended it); nothing while it runs. Never blocks.
    std::optional<int> exitCode();
    // As exitCode, waiting up to `timeout` for the end.
    std::optional<int> waitForExit(std::chrono::milliseconds timeout);

    // Ends the child and its group at once and reaps it.
    void kill();
    // Lets the child run on its own; a background thread reaps it.
    void detach();

private:
    friend bool spawnDetached(const std::vector<std::string>& arguments);
    bool launch(const std::vector<std::string>& arguments, Output output, Errors errors, bool diesWithProgram);
    void closeOutput();

    pid_t child = -1;
    int outputFd = -1;
    std::optional<int> code;
};

// Starts arguments[0] (searched on PATH) with exactly these arguments and does
// not wait for it; the child is reaped in the background and may outlive the
// program. False when it cannot be started.
bool spawnDetached(const std::vector<std::string>& arguments);

} // namespace platform::system
