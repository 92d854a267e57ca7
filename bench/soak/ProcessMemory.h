// The soak's memory readings: the process's resident size and peak from /proc, and
// the bytes operator new has handed out and not had back (this file replaces it).
#pragma once

#include <cstddef>

namespace soak {

struct MemoryReading {
    long residentKb = 0;
    long peakResidentKb = 0;
    std::size_t heapBytes = 0;
};

MemoryReading readMemory();

// Runs the leak sanitizer's check now, when it is linked in; the number of checks
// that found a leak so far (0 without the sanitizer).
int checkForLeaksNow();
bool leakCheckerPresent();

} // namespace soak
