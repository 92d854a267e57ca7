// Input set-up in its fixed order, and the folding of device states into pads.
#include "framework/input/Input.h"

#include "platform/Service.h"
#include "platform/input/KeyCodes.h"

#include <cassert>

using namespace platform::input;

namespace {

// Folds the keyboard and the attached controllers into pad records. setUp opens the driver,
// prepares the keyboard, lets the driver enumerate controllers through a static callback into
// addController, and then gives each one its format, window access and axis range. poll clears the
// pads and lets each device add its state to a pad. After a failed setUp no device is left, so
// poll yields only released pads. The thresholds here are in units of the axis range set on the
// controllers.
constexpr std::int32_t AXIS_MIN = -1000;
constexpr std::int32_t AXIS_MAX = 1000;
constexpr std::int32_t DEAD_ZONE = 200;
constexpr std::int32_t FULL_TILT = 800;

bool isDown(const KeyboardState& keys, key::Code code)
{
    return (keys[code] & key::DOWN_BIT) != 0;
}

// -1 for the first direction, else +1 for the second, else 0: the first wins.
float axisFrom(bool negative, bool positive)
{
    return negative ? -1.0f : (positive ? 1.0f : 0.0f);
}

} // namespace

Input::Input(platform::window::WindowHandle window)
{
    clearPads();
    // A failed step has released what came before it; the pads then stay clear.
    setUp(window);
}

Input::~Input()
{
    releaseDevices();
    controllers.clear();
}

bool Input::setUp(platform::window::WindowHandle window)
{
    directInput = platform::Service<InputSystem>::get().openDriver();
    if (!directInput) {
        return false;
    }
    // The chain stops at the first failure, so the keyboard is used only once it has been created.
    const bool keyboardReady = directInput->createKeyboard(keyboard) && keyboard->setDataFormat(DataFormat::Keyboard) &&
                               keyboard->setCooperativeLevel(window, cooperative::NONEXCLUSIVE | cooperative::FOREGROUND);
    // Enumeration has to come before prepareControllers, which walks the list it fills. With no
    // controller attached that list is empty and the step succeeds.
    if (!keyboardReady || !directInput->enumControllers(&Input::enumControllersCallback, this) ||
        !prepareControllers(window)) {
        releaseDevices();
        return false;
    }
    return true;
}

bool Input::prepareControllers(platform::window::WindowHandle window)
{
    for (auto& controller : controllers) {
        // DirectInput wants the data format set before a device is acquired, which happens later
        // in readController.
        if (!controller->setDataFormat(DataFormat::Joystick) ||
            !controller->setCooperativeLevel(window, cooperative::EXCLUSIVE | cooperative::FOREGROUND) ||
            !controller->enumObjects(&Input::setAxisRange, controller.get())) {
            return false;
        }
    }
    return true;
}

bool Input::enumControllersCallback(const DeviceInstance& instance, void* input)
{
    static_cast<Input*>(input)->addController(instance);
    return true;
}

bool Input::addController(const DeviceInstance& instance)
{
    std::unique_ptr<InputDevice> device;
    // A controller beyond the limit is destroyed with the local pointer. The limit equals
    // PAD_COUNT, which keeps pads[i] in poll within the array.
    if (directInput->createController(instance, device) && controllers.size() < MAX_CONTROLLERS) {
        controllers.push_back(std::move(device));
    }
    return true;
}

bool Input::setAxisRange(const ObjectInstance& object, void* device)
{
    // Buttons and other objects have no range to set and are passed over.
    if ((object.type & objecttype::AXIS) != 0) {
        static_cast<InputDevice*>(device)->setAxisRange(object.id, AXIS_MIN, AXIS_MAX);
    }
    return true;
}

void Input::releaseDevices()
{
    // Devices are given up before the driver that made them. A second call finds empty pointers
    // and an empty list, so the destructor can follow a setUp that already released everything.
    if (keyboard) {
        keyboard->unacquire();
        keyboard.reset();
    }
    for (auto& controller : controllers) {
        controller->unacquire();
        controller.reset();
    }
    controllers.clear();
    directInput.reset();
}

const PadState& Input::padState(int i) const
{
    // The assert vanishes in builds with NDEBUG, so callers must keep to the range themselves.
    assert(i >= 0 && i < PAD_COUNT);
    return pads[i];
}

void Input::clearPads()
{
    for (PadState& pad : pads) {
        pad.clear();
    }
}

float Input::shapeAxis(std::int32_t v)
{
    if (v <= -FULL_TILT) {
        return -1.0f;
    }
    if (v >= FULL_TILT) {
        return 1.0f;
    }
    if (v >= -DEAD_ZONE && v <= DEAD_ZONE) {
        return 0.0f;
    }
    // Subtracting the dead zone makes the axis start from 0 without a jump: 500 gives 300 / 600 =
    // 0.5, and -350 gives -150 / 600 = -0.25.
    const float span = static_cast<float>(FULL_TILT - DEAD_ZONE);
    return v < 0 ? static_cast<float>(v + DEAD_ZONE) / span : static_cast<float>(v - DEAD_ZONE) / span;
}

void Input::readKeyboard()
{
    KeyboardState keys{};
    // Acquired on every poll, because foreground access is lost whenever the window loses the
    // focus. On failure pad 0 keeps its cleared state.
    if (!keyboard->acquire() || !keyboard->getKeyboardState(keys)) {
        return;
    }
    PadState& pad = pads[0];
    // Plain assignment is enough because poll has just cleared the pads and reads the keyboard
    // first; readController must merge instead.
    pad.up = isDown(keys, key::UP);
    pad.down = isDown(keys, key::DOWN);
    pad.left = isDown(keys, key::LEFT);
    pad.right = isDown(keys, key::RIGHT);
    pad.buttons[0] = isDown(keys, key::Z) || isDown(keys, key::SPACE) || isDown(keys, key::RETURN);
    pad.buttons[1] = isDown(keys, key::X);
    pad.buttons[2] = isDown(keys, key::C);
    pad.buttons[3] = isDown(keys, key::V);
    pad.buttons[4] = isDown(keys, key::B);
    pad.up2 = isDown(keys, key::E);
    pad.down2 = isDown(keys, key::D);
    pad.left2 = isDown(keys, key::S);
    pad.right2 = isDown(keys, key::F);
    // With both opposite keys held, both flags are true but the axis follows up or left.
    pad.axisY += axisFrom(pad.up, pad.down);
    pad.axisX += axisFrom(pad.left, pad.right);
    pad.axisY2 += axisFrom(pad.up2, pad.down2);
    pad.axisX2 += axisFrom(pad.left2, pad.right2);
}

void Input::readController(InputDevice& controller, PadState& pad)
{
    // Some devices deliver fresh data only when polled.
    controller.poll();
    JoystickState state;
    if (!controller.acquire() || !controller.getJoystickState(state)) {
        return;
    }
    // The same limit as in shapeAxis: x = 200 is still at rest, x = 201 sets right.
    pad.up = pad.up || state.y < -DEAD_ZONE;
    pad.down = pad.down || state.y > DEAD_ZONE;
    pad.left = pad.left || state.x < -DEAD_ZONE;
    pad.right = pad.right || state.x > DEAD_ZONE;
    for (int b = 0; b < 4; ++b) {
        // The high bit marks a pressed button; merging keeps a key already held on pad 0.
        pad.buttons[b] = pad.buttons[b] || (state.buttons[static_cast<std::size_t>(b)] & 0x80) != 0;
    }
    // Axes add up: on pad 0 a right key and a stick fully right give 2, a left key with that stick
    // 0.
    pad.axisY += shapeAxis(state.y);
    pad.axisX += shapeAxis(state.x);
}

void Input::poll()
{
    clearPads();
    if (keyboard) {
        readKeyboard();
    }
    for (std::size_t i = 0; i < controllers.size(); ++i) {
        readController(*controllers[i], pads[i]);
    }
}
