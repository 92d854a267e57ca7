// The seconds clock's arithmetic: counter over frequency, or the millisecond
// tick count when the counter cannot be read.
#pragma once

#include <cstdint>

double secondsFromCounter(bool counterOk, std::int64_t counter, std::int64_t frequency, std::uint32_t tickMilliseconds);
