// A small process, forked when it is made, that forks a worker child whenever asked.
//
// fork() copies only the thread that calls it, but every lock the program's other
// threads hold at that moment comes along held: a child forked from the running game
// (SDL audio, the GL driver's, FFmpeg's and the mixer's threads) can find malloc's,
// the loader's or a library's lock taken for good and hang in its first decode. Made
// while the program has no other thread yet (the game makes its model decoder first),
// the keeper never starts one, so every child it forks, the first and those that
// replace a crashed one, starts clean. It dies with the thread that made it.
// (Spawning a separate decoder program would be as sound, but every program and test
// would have to find it; the keeper keeps the work a function of this program.)
#pragma once

#include <functional>
#include <sys/types.h>

namespace platform::real {

// The set-up every forked process here shares: it dies with its parent (at once when
// the parent went before this call), keeps only the standard streams and `fd` as
// `slot`, leaves no core file, and ends on the signals that end the program.
void becomeChildOf(pid_t parent, int fd, int slot);

class ChildKeeper {
public:
    // Runs in each new child with its end of the socket and the keeper's process id;
    // never returns.
    using ChildMain = std::function<void(int channel, pid_t keeper)>;

    // Forks the keeper now; running() tells whether that worked.
    explicit ChildKeeper(ChildMain main);
    // Ends the keeper and its child.
    ~ChildKeeper();
    ChildKeeper(const ChildKeeper&) = delete;
    ChildKeeper& operator=(const ChildKeeper&) = delete;

    bool running() const { return keeper != 0; }

    // Ends the child started last, if any, and starts a new one: its process id and
    // this side of its socket. False (the keeper then ended) when the keeper does not
    // answer in time. A keeper that ended is forked again first: from the program as it
    // is then, which is no longer sure to be free of other threads, but a keeper
    // only ends when killed from outside.
    bool startChild(pid_t& child, int& channel);
    // Ends the child started last and reaps it, so that its process id is gone on return.
    void stopChild();

private:
    void start();
    void end();

    ChildMain childMain;

    pid_t keeper = 0;
    int control = -1; // this side of the keeper's socket
};

} // namespace platform::real
