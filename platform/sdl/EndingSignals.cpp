// SIGHUP and SIGQUIT passed on as SIGTERM, which SDL turns into its quit event.
#include "platform/sdl/EndingSignals.h"

#include <cerrno>
#include <csignal>
#include <initializer_list>

namespace platform::real {

namespace {

// Passed on as SIGTERM, whose handler (SDL's) only marks the quit for the next pump.
void asTerminate(int)
{
    const int saved = errno;
    std::raise(SIGTERM);
    errno = saved;
}

} // namespace

void endOnHangUpAndQuitAsOnTerminate()
{
    for (const int sig : {SIGHUP, SIGQUIT}) {
        struct sigaction action {};
        if (sigaction(sig, nullptr, &action) != 0 || (action.sa_flags & SA_SIGINFO) != 0 ||
            action.sa_handler != SIG_DFL) {
            continue;
        }
        action.sa_handler = asTerminate;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESTART;
        sigaction(sig, &action, nullptr);
    }
}

} // namespace platform::real
