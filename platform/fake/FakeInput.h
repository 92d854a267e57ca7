// The test input system: a keyboard and controllers whose states tests set, an
// input focus that acquisition depends on, and set-up steps that can be made to fail.
#pragma once

#include "platform/input/InputSystem.h"

#include <map>
#include <string>
#include <vector>

namespace platform::fake {

// The set-up steps a test can make fail.
enum class InputStep {
    OpenDriver,
    CreateKeyboard,
    KeyboardFormat,
    KeyboardCooperativeLevel,
    EnumControllers,
    ControllerFormat,
    ControllerCooperativeLevel,
    ControllerObjects,
};

struct FakeController {
    std::string name;
    int axisCount = 2;
    int buttonCount = 4;
    bool creatable = true;
    input::JoystickState state;
    // Range set on each axis object.
    std::map<std::uint32_t, std::pair<std::int32_t, std::int32_t>> ranges;
    bool acquired = false;
    int polls = 0;
};

class FakeInputSystem final : public input::InputSystem {
public:
    std::unique_ptr<input::InputDriver> openDriver() override;

    // --- scripting ---

    void failStep(InputStep step) { failing.push_back(step); }
    bool fails(InputStep step) const;
    void setKeyboardPresent(bool present) { keyboardPresent = present; }
    void pressKey(std::uint8_t key) { keys[key] = 0x80; }
    void releaseKey(std::uint8_t key) { keys[key] = 0; }
    void releaseAllKeys() { keys.fill(0); }
    // Whether the program's window has the input focus.
    void setFocus(bool focused) { focus = focused; }
    bool hasFocus() const { return focus; }
    // Attaches a controller; returns its index.
    std::size_t attachController(const std::string& name, int axes = 2, int buttons = 4);
    FakeController& controller(std::size_t index) { return controllers.at(index); }
    // Sets a controller's stick (already in its axis range) and its buttons 0..3.
    void setStick(std::size_t index, std::int32_t x, std::int32_t y);
    void setButton(std::size_t index, std::size_t button, bool down);

    // --- inspection ---

    const input::KeyboardState& keyboardState() const { return keys; }
    std::size_t controllerCount() const { return controllers.size(); }
    // Devices made and not yet destroyed.
    int liveDevices = 0;

private:
    friend class FakeInputDriver;
    friend class FakeInputDevice;

    std::vector<InputStep> failing;
    bool keyboardPresent = true;
    bool focus = true;
    input::KeyboardState keys{};
    std::vector<FakeController> controllers;
};

FakeInputSystem& fakeInput();

} // namespace platform::fake
