// Starting a helper program without a shell and without waiting for it.
#pragma once

#include <string>
#include <vector>

namespace platform::system {

// Starts arguments[0] (searched on PATH) with exactly these arguments; the
// child is reaped in the background. False when it cannot be started.
bool spawnDetached(const std::vector<std::string>& arguments);

} // namespace platform::system
