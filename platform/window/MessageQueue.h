// The thread's message queue as both window backends keep it: posted messages in
// order, then the quit message once it has been asked for.
#pragma once

#include "platform/window/Messages.h"

#include <deque>

namespace platform::window {

class MessageQueue {
public:
    void post(const Message& message) { waiting.push_back(message); }
    // The next waiting message; Quit (wParam: the exit code) only once every other
    // message has been taken. False when there is nothing.
    bool take(Message& message);
    void postQuit(int exitCode);

    // No posted message waits (a pending quit aside).
    bool empty() const { return waiting.empty(); }
    bool quitPosted() const { return quitPending; }
    int quitCode() const { return code; }

private:
    std::deque<Message> waiting;
    bool quitPending = false;
    int code = 0;
};

} // namespace platform::window
