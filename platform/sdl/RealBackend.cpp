#include "platform/sdl/RealBackend.h"

namespace platform::real {

void installRealBackend()
{
    // Each module's real backend is installed here, one line per module.
}

} // namespace platform::real
