// When the display goes away for good the window system ends the program at once,
// exit code 1, from inside the call that noticed it: no window or display call can be
// made any more, and the normal way out is closed. Work that needs no display (a save
// to a file) registers here to run just before that end.
#pragma once

#include <functional>

namespace platform::window {

// Registered for as long as it lives; the one registered last runs.
class BeforeDisplayLossExit {
public:
    explicit BeforeDisplayLossExit(std::function<void()> work);
    ~BeforeDisplayLossExit();
    BeforeDisplayLossExit(const BeforeDisplayLossExit&) = delete;
    BeforeDisplayLossExit& operator=(const BeforeDisplayLossExit&) = delete;

private:
    friend void runBeforeDisplayLossExit();

    std::function<void()> work;
    BeforeDisplayLossExit* previous;
};

// For a window system's backend, just before it ends the program on a lost display:
// runs the registered work, once however often it is called.
void runBeforeDisplayLossExit();

} // namespace platform::window
