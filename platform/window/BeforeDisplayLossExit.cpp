// The one registration slot for the work before a display-loss exit.
#include "platform/window/BeforeDisplayLossExit.h"

#include <mutex>
#include <utility>

namespace platform::window {

namespace {

BeforeDisplayLossExit* registered = nullptr;
bool ran = false;
// Each of the program's display connections may find the display gone, on threads of
// their own: the first runs the work, and any other waits for it to be done before it
// ends the program. Recursive, so that an end noticed inside the work cannot hang.
std::recursive_mutex running;

} // namespace

BeforeDisplayLossExit::BeforeDisplayLossExit(std::function<void()> toRun)
    : work(std::move(toRun)), previous(registered)
{
    registered = this;
}

BeforeDisplayLossExit::~BeforeDisplayLossExit()
{
    if (registered == this) {
        registered = previous;
    }
}

void runBeforeDisplayLossExit()
{
    const std::lock_guard<std::recursive_mutex> one(running);
    if (ran || registered == nullptr || !registered->work) {
        return;
    }
    ran = true;
    registered->work();
}

} // namespace platform::window
