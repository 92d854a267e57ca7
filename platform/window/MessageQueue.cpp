// Taking messages in order, the quit message last.
#include "platform/window/MessageQueue.h"

namespace platform::window {

// Hands out posted messages first and makes up Quit only when none wait. Taking Quit clears the
// request, so it comes out once.
bool MessageQueue::take(Message& message)
{
    if (!waiting.empty()) {
        message = waiting.front();
        waiting.pop_front();
        return true;
    }
    if (quitPending) {
        quitPending = false;
        message = Message{WindowHandle::None, MessageKind::Quit, static_cast<WParam>(code), 0};
        return true;
    }
    return false;
}

void MessageQueue::postQuit(int exitCode)
{
    // A second request before Quit is taken replaces the exit code.
    quitPending = true;
    code = exitCode;
}

} // namespace platform::window
