// Children that die with the program: a SIGKILL of the game leaves no helper process
// behind (a dialog tool, a decoder, a box someone else's code forked).
#pragma once

#include <sys/types.h>

namespace platform::system {

// For a child just forked from `parent`: it is killed when the thread that forked it
// ends (with the program, for the main thread), and ends at once when `parent` is gone
// already. Async-signal-safe, so the child of a program with threads may call it.
void dieWithParent(pid_t parent);

// While one lives, every process forked on this thread, by code that is not ours as
// well (SDL's message box), dies with the program as our own children do.
class ForksDieWithProgram {
public:
    ForksDieWithProgram();
    ~ForksDieWithProgram();
    ForksDieWithProgram(const ForksDieWithProgram&) = delete;
    ForksDieWithProgram& operator=(const ForksDieWithProgram&) = delete;

private:
    pid_t before;
};

} // namespace platform::system
