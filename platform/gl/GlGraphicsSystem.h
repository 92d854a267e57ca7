// The real graphics service: GL through SDL, devices on the window system's windows.
#pragma once

#include "platform/gfx/GraphicsSystem.h"

namespace platform::real {

class GlGraphicsSystem final : public gfx::GraphicsSystem {
public:
    // Before any GL window opens: Mesa's software renderer takes its thread count then.
    GlGraphicsSystem();
    // Null when SDL's video did not start or no GL library can be loaded.
    std::unique_ptr<gfx::Driver> openDriver() override;
};

} // namespace platform::real
