// The one registration slot for the work before a display-loss exit.
#include "platform/window/BeforeDisplayLossExit.h"

#include <utility>

namespace platform::window {

namespace {

BeforeDisplayLossExit* registered = nullptr;
bool ran = false;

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
    if (ran || registered == nullptr || !registered->work) {
        return;
    }
    ran = true;
    registered->work();
}

} // namespace platform::window
