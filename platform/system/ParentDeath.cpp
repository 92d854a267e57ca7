// The parent-death signal, set in the child: the kernel sends it however the parent
// ends, which no cleanup in the parent can promise.
#include "platform/system/ParentDeath.h"

#include <pthread.h>
#include <signal.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <mutex>

namespace platform::system {

namespace {

// The program's pid while a ForksDieWithProgram lives on this thread; 0 otherwise.
// A forked child is a copy of the forking thread, so it sees that thread's value.
thread_local pid_t forkingProgram = 0;

void inForkedChild()
{
    if (forkingProgram != 0) {
        dieWithParent(forkingProgram);
    }
}

} // namespace

void dieWithParent(pid_t parent)
{
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (getppid() != parent) {
        _exit(0); // the parent died before the line above
    }
}

ForksDieWithProgram::ForksDieWithProgram() : before(forkingProgram)
{
    static std::once_flag registered;
    std::call_once(registered, [] { pthread_atfork(nullptr, nullptr, &inForkedChild); });
    forkingProgram = getpid();
}

ForksDieWithProgram::~ForksDieWithProgram()
{
    forkingProgram = before;
}

} // namespace platform::system
