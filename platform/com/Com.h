// Initialising the object library: a process-wide counter, as each initialise must be
// matched by one uninitialise.
#pragma once

#include "platform/com/Result.h"

namespace platform::com {

// S_OK for the first call, S_FALSE while already initialised.
HResult initialize();

// Undoes one initialise; extra calls are ignored.
void uninitialize();

// How many initialises are not yet undone.
int initializeCount();

} // namespace platform::com
