// The real input system on SDL2: the keyboard state SDL keeps from window events,
// and SDL joysticks as game controllers with per-axis ranges.
#pragma once

#include "platform/input/InputSystem.h"

namespace platform::real {

class SdlInputSystem final : public input::InputSystem {
public:
    SdlInputSystem();
    ~SdlInputSystem() override;
    SdlInputSystem(const SdlInputSystem&) = delete;
    SdlInputSystem& operator=(const SdlInputSystem&) = delete;

    std::unique_ptr<input::InputDriver> openDriver() override;

private:
    bool joysticks = false;
};

} // namespace platform::real
