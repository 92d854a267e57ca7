// The input service: the system keyboard and the attached game controllers,
// read as immediate states once they are set up and acquired.
#pragma once

#include "platform/window/WindowHandle.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>

namespace platform::input {

enum class DataFormat : std::uint32_t { Keyboard, Joystick };

// Cooperative-level bits: exclusive or not, and whether the device reads only
// while the window has the input focus (foreground) or always.
namespace cooperative {
constexpr std::uint32_t EXCLUSIVE = 1;
constexpr std::uint32_t NONEXCLUSIVE = 2;
constexpr std::uint32_t FOREGROUND = 4;
constexpr std::uint32_t BACKGROUND = 8;
} // namespace cooperative

// Kinds of device objects (bits).
namespace objecttype {
constexpr std::uint32_t RELATIVE_AXIS = 1;
constexpr std::uint32_t ABSOLUTE_AXIS = 2;
constexpr std::uint32_t AXIS = RELATIVE_AXIS | ABSOLUTE_AXIS;
constexpr std::uint32_t BUTTON = 4;
constexpr std::uint32_t POV = 8;
} // namespace objecttype

struct DeviceInstance {
    std::uint32_t id = 0;
    std::string name;
};

struct ObjectInstance {
    std::uint32_t id = 0;
    std::uint32_t type = 0; // objecttype:: bits
    std::string name;
};

constexpr std::size_t KEYBOARD_STATE_SIZE = 256;
using KeyboardState = std::array<std::uint8_t, KEYBOARD_STATE_SIZE>;

constexpr std::size_t CONTROLLER_BUTTONS = 128;

// A controller's axes (in the range set for each, by default 0..65535), hats
// (hundredths of degrees clockwise from up, 0xFFFFFFFF centred) and buttons (down
// when bit 0x80 is set).
struct JoystickState {
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t z = 0;
    std::int32_t rx = 0;
    std::int32_t ry = 0;
    std::int32_t rz = 0;
    std::array<std::int32_t, 2> sliders{};
    std::array<std::uint32_t, 4> povs{0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu};
    std::array<std::uint8_t, CONTROLLER_BUTTONS> buttons{};
};

// Axis object ids: the fields of JoystickState in order (x 0, y 1, z 2, rx 3, ry 4,
// rz 5, sliders 6 and 7).
constexpr std::uint32_t AXIS_X = 0;
constexpr std::uint32_t AXIS_Y = 1;

// Enumeration callbacks return true to go on, false to stop.
using DeviceCallback = bool (*)(const DeviceInstance& device, void* context);
using ObjectCallback = bool (*)(const ObjectInstance& object, void* context);

class InputDevice {
public:
    virtual ~InputDevice() = default;

    virtual bool setDataFormat(DataFormat format) = 0;
    virtual bool setCooperativeLevel(window::WindowHandle window, std::uint32_t flags) = 0;
    // Calls back once per object (axes, buttons, hats).
    virtual bool enumObjects(ObjectCallback callback, void* context) = 0;
    // The range an axis reports in, from its minimum to its maximum.
    virtual bool setAxisRange(std::uint32_t objectId, std::int32_t minimum, std::int32_t maximum) = 0;
    // Starts reading; fails for a foreground device while its window lacks the input focus.
    virtual bool acquire() = 0;
    virtual void unacquire() = 0;
    // Fetches new data from a device that needs it.
    virtual bool poll() = 0;
    // Immediate states; false when the device is not acquired or has not this format.
    virtual bool getKeyboardState(KeyboardState& state) = 0;
    virtual bool getJoystickState(JoystickState& state) = 0;
};

class InputDriver {
public:
    virtual ~InputDriver() = default;

    // The system keyboard; false when there is none.
    virtual bool createKeyboard(std::unique_ptr<InputDevice>& device) = 0;
    // Calls back for each attached game controller in order.
    virtual bool enumControllers(DeviceCallback callback, void* context) = 0;
    virtual bool createController(const DeviceInstance& instance, std::unique_ptr<InputDevice>& device) = 0;
};

class InputSystem {
public:
    virtual ~InputSystem() = default;

    // The driver, or null when input cannot be read at all.
    virtual std::unique_ptr<InputDriver> openDriver() = 0;
};

} // namespace platform::input
