#include "platform/fake/FakeBackend.h"

namespace platform::fake {

void installFakeBackend()
{
    // Each module's fake is installed here, one line per module.
}

void uninstallFakeBackend()
{
}

} // namespace platform::fake
