// The keyboard and every attached game controller, folded once per tick into 16
// pads: pad 0 merges the keyboard and the first controller, controller i feeds pad i.
#pragma once

#include "framework/input/PadState.h"
#include "platform/input/InputSystem.h"
#include "platform/window/WindowHandle.h"

#include <memory>
#include <vector>

class Input {
public:
    static constexpr int PAD_COUNT = 16;
    static constexpr std::size_t MAX_CONTROLLERS = 16;

    // Sets up the keyboard and the controllers for the window; a failed step leaves
    // the pads of the missing devices released.
    explicit Input(platform::window::WindowHandle window);
    ~Input();
    Input(const Input&) = delete;
    Input& operator=(const Input&) = delete;

    // Refreshes all 16 pads.
    void poll();
    // Pad i, 0 <= i < 16.
    const PadState& padState(int i) const;
    void clearPads();
    // Unacquires and releases every device and the driver; nothing released is used again.
    void releaseDevices();

    // Enumeration callbacks: context is the Input, or the controller being prepared.
    static bool enumControllersCallback(const platform::input::DeviceInstance& instance, void* input);
    bool addController(const platform::input::DeviceInstance& instance);
    static bool setAxisRange(const platform::input::ObjectInstance& object, void* device);

    // A stick value (-1000..1000) as an axis: 0 within +-200, +-1 beyond +-800, linear between.
    static float shapeAxis(std::int32_t value);

private:
    bool setUp(platform::window::WindowHandle window);
    bool prepareControllers(platform::window::WindowHandle window);
    void readKeyboard();
    void readController(platform::input::InputDevice& controller, PadState& pad);

    PadState pads[PAD_COUNT];
    std::unique_ptr<platform::input::InputDriver> directInput;
    std::unique_ptr<platform::input::InputDevice> keyboard;
    std::vector<std::unique_ptr<platform::input::InputDevice>> controllers;
};
