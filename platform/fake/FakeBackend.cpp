#include "platform/fake/FakeBackend.h"

#include "platform/Service.h"
#include "platform/fake/FakeCodecs.h"

namespace platform::fake {

void installFakeBackend()
{
    // Each module's fake is installed here, one line per module.
    Service<gfx::ImageCodec>::install(std::make_unique<FakeImageCodec>());
    Service<gfx::MeshCodec>::install(std::make_unique<FakeMeshCodec>());
}

void uninstallFakeBackend()
{
    Service<gfx::ImageCodec>::uninstall();
    Service<gfx::MeshCodec>::uninstall();
}

} // namespace platform::fake
