// The graphics service: opens the driver that creates devices for windows.
#pragma once

#include "platform/gfx/Device.h"
#include "platform/gfx/GfxTypes.h"
#include "platform/window/WindowHandle.h"

#include <memory>

namespace platform::gfx {

// What devices are made from; one per program.
class Driver {
public:
    virtual ~Driver() = default;

    // Creates a device for the window with the parameters; false (and no device)
    // when this kind of device cannot be made.
    virtual bool createDevice(DeviceType type, VertexProcessing processing, window::WindowHandle focusWindow,
                              const PresentParameters& parameters, std::unique_ptr<Device>& device) = 0;
};

class GraphicsSystem {
public:
    virtual ~GraphicsSystem() = default;

    // The driver, or null when the machine offers no 3D drawing at all.
    virtual std::unique_ptr<Driver> openDriver() = 0;
};

} // namespace platform::gfx
