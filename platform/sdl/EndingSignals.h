// SDL turns SIGTERM and SIGINT into its quit event, which closes the game's windows
// the normal way (the high score saved). A closed terminal (SIGHUP) and SIGQUIT end
// the program the same way instead of killing it on the spot.
#pragma once

namespace platform::real {

// After SDL's events started; a signal the program was started ignoring (nohup)
// stays ignored.
void endOnHangUpAndQuitAsOnTerminate();

} // namespace platform::real
