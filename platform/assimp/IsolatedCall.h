// Runs a piece of work in a forked child and hands back the bytes it produced, so that
// a library crashing or hanging on damaged input cannot take the program with it.
#pragma once

#include <functional>
#include <string>

namespace platform::real {

// The child runs work; its bytes come back when it finishes in time and reports
// success. A crash, a failure, or no answer within timeoutMs gives false.
bool runIsolated(const std::function<bool(std::string& bytes)>& work, int timeoutMs, std::string& result);

} // namespace platform::real
