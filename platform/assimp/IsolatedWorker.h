// A long-lived child process that runs one piece of work on the bytes of each request
// and hands back the bytes it produced, so that a library crashing or hanging on damaged
// input cannot take the program with it, while the fork is paid once and not per call.
#pragma once

#include "platform/assimp/ChildKeeper.h"

#include <functional>
#include <mutex>
#include <string>
#include <sys/types.h>

namespace platform::real {

class IsolatedWorker {
public:
    // Gets a request's bytes; true with the answer's bytes, false for a refusal.
    using Work = std::function<bool(const std::string& request, std::string& answer)>;

    // The child starts at the first call, and again at the next call after it died or
    // was stopped for taking too long; a keeper forked here forks it, so a worker made
    // before the program starts its threads has sound children all along (see
    // ChildKeeper), and the work runs as it was when the worker was made. The child's
    // address space may grow by memoryHeadroom bytes beyond what it has when it
    // starts (0: no limit); an allocation past that fails in the child, so damaged
    // input that asks for gigabytes is refused at once.
    // A child grown past half its headroom (memory a library lost for good) ends after
    // its answer, so that the next call has a whole headroom again.
    IsolatedWorker(Work work, std::size_t memoryHeadroom);
    // Ends the child.
    ~IsolatedWorker();
    IsolatedWorker(const IsolatedWorker&) = delete;
    IsolatedWorker& operator=(const IsolatedWorker&) = delete;

    // The child's answer when it finishes within timeoutMs and reports success. A
    // refusal, a crash, or no whole answer in time gives false (and answer empty).
    bool call(const std::string& request, int timeoutMs, std::string& answer);

    // The running child's process id; 0 when none runs.
    pid_t child() const;

private:
    bool startChild();
    void stopChild();

    Work work;
    std::size_t headroom;
    mutable std::mutex mutex;
    pid_t process = 0;
    int channel = -1; // this side of the socket pair
    // Last: its fork copies the members above as they are set.
    ChildKeeper keeper;
};

} // namespace platform::real
