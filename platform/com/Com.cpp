// The initialise counter behind platform/com/Com.h.
#include "platform/com/Com.h"

#include <atomic>

namespace platform::com {

namespace {
std::atomic<int> initializations{0};
}

HResult initialize()
{
    return initializations.fetch_add(1) == 0 ? S_OK : S_FALSE;
}

void uninitialize()
{
    int current = initializations.load();
    // A failed exchange reloads current, so the loop retries against the newest count and ends
    // once it reads zero; the count never drops below zero.
    while (current > 0 && !initializations.compare_exchange_weak(current, current - 1)) {
    }
}

int initializeCount()
{
    return initializations.load();
}

} // namespace platform::com
