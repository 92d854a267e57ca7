// The scripted input system for tests.
#include "platform/fake/FakeInput.h"

#include "platform/Service.h"

#include <algorithm>

namespace platform::fake {

using namespace platform::input;

namespace {

// The largest size_t, which cannot be a position in the controller list.
constexpr std::size_t KEYBOARD = static_cast<std::size_t>(-1);

} // namespace

// One class serves as keyboard or controller, told apart by the index. It reads the scripted state
// from the system at each call, so a test can change it while the device is in use. The controller
// is found by index and not by pointer, since attaching another may move the list in memory. The
// system must outlive the device, whose destructor still updates the live count.
class FakeInputDevice final : public InputDevice {
public:
    FakeInputDevice(FakeInputSystem& owner, std::size_t index) : system(owner), controllerIndex(index)
    {
        ++system.liveDevices;
    }
    ~FakeInputDevice() override { --system.liveDevices; }

    bool isKeyboard() const { return controllerIndex == KEYBOARD; }

    bool setDataFormat(DataFormat f) override
    {
        // The failure script is looked up at each call, so a step can fail at first and work
        // later. A failed call keeps the earlier format.
        if (system.fails(isKeyboard() ? InputStep::KeyboardFormat : InputStep::ControllerFormat)) {
            return false;
        }
        format = f;
        return true;
    }

    bool setCooperativeLevel(window::WindowHandle, std::uint32_t flags) override
    {
        if (system.fails(isKeyboard() ? InputStep::KeyboardCooperativeLevel : InputStep::ControllerCooperativeLevel)) {
            return false;
        }
        // Only the foreground flag matters here, and it takes effect at the next acquire().
        foreground = (flags & cooperative::FOREGROUND) != 0;
        return true;
    }

    bool enumObjects(ObjectCallback callback, void* context) override
    {
        // A keyboard succeeds without reporting any objects.
        if (isKeyboard()) {
            return true;
        }
        if (system.fails(InputStep::ControllerObjects)) {
            return false;
        }
        const FakeController& c = system.controllers[controllerIndex];
        for (int a = 0; a < c.axisCount; ++a) {
            // A callback that returns false ends the enumeration early, which still counts as
            // success. The axis id is its position, which setAxisRange expects back.
            if (!callback(ObjectInstance{static_cast<std::uint32_t>(a), objecttype::ABSOLUTE_AXIS, "axis"}, context)) {
                return true;
            }
        }
        for (int b = 0; b < c.buttonCount; ++b) {
            // Button ids start at 100, so button 2 is 102. They stay apart from the axis ids as
            // long as there are no more than 100 axes.
            if (!callback(ObjectInstance{static_cast<std::uint32_t>(100 + b), objecttype::BUTTON, "button"}, context)) {
                return true;
            }
        }
        return true;
    }

    bool setAxisRange(std::uint32_t objectId, std::int32_t minimum, std::int32_t maximum) override
    {
        // The keyboard test must come first, because KEYBOARD is not a valid index into the
        // controllers.
        if (isKeyboard() || objectId >= static_cast<std::uint32_t>(system.controllers[controllerIndex].axisCount)) {
            return false;
        }
        system.controllers[controllerIndex].ranges[objectId] = {minimum, maximum};
        return true;
    }

    bool acquire() override
    {
        // Focus counts only for a foreground device, and only at this moment: losing it later does
        // not clear the flag, but the next acquire() then fails and does. The controller's copy
        // lets tests see the result.
        acquired = !foreground || system.focus;
        if (!isKeyboard()) {
            system.controllers[controllerIndex].acquired = acquired;
        }
        return acquired;
    }

    void unacquire() override
    {
        acquired = false;
        if (!isKeyboard()) {
            system.controllers[controllerIndex].acquired = false;
        }
    }

    bool poll() override
    {
        // Polls are counted even when the device is not acquired and the call fails.
        if (!isKeyboard()) {
            ++system.controllers[controllerIndex].polls;
        }
        return acquired;
    }

    bool getKeyboardState(KeyboardState& state) override
    {
        // The format starts as Keyboard, so a keyboard can be read without setDataFormat, while a
        // controller must first be given the Joystick format. On failure the caller's state is
        // left alone.
        if (!isKeyboard() || !acquired || format != DataFormat::Keyboard) {
            return false;
        }
        state = system.keys;
        return true;
    }

    bool getJoystickState(JoystickState& state) override
    {
        if (isKeyboard() || !acquired || format != DataFormat::Joystick) {
            return false;
        }
        state = system.controllers[controllerIndex].state;
        return true;
    }

private:
    FakeInputSystem& system;
    std::size_t controllerIndex;
    DataFormat format = DataFormat::Keyboard;
    bool foreground = false;
    bool acquired = false;
};

class FakeInputDriver final : public InputDriver {
public:
    explicit FakeInputDriver(FakeInputSystem& owner) : system(owner) {}

    bool createKeyboard(std::unique_ptr<InputDevice>& device) override
    {
        if (!system.keyboardPresent || system.fails(InputStep::CreateKeyboard)) {
            return false;
        }
        device = std::make_unique<FakeInputDevice>(system, KEYBOARD);
        return true;
    }

    bool enumControllers(DeviceCallback callback, void* context) override
    {
        if (system.fails(InputStep::EnumControllers)) {
            return false;
        }
        for (std::size_t i = 0; i < system.controllers.size(); ++i) {
            // The id is the position in the list, which createController uses as its index.
            // Controllers that cannot be created are reported here as well.
            if (!callback(DeviceInstance{static_cast<std::uint32_t>(i), system.controllers[i].name}, context)) {
                break;
            }
        }
        return true;
    }

    bool createController(const DeviceInstance& instance, std::unique_ptr<InputDevice>& device) override
    {
        // The range test guards the lookup after it, so an unknown id simply fails.
        if (instance.id >= system.controllers.size() || !system.controllers[instance.id].creatable) {
            return false;
        }
        device = std::make_unique<FakeInputDevice>(system, instance.id);
        return true;
    }

private:
    FakeInputSystem& system;
};

std::unique_ptr<InputDriver> FakeInputSystem::openDriver()
{
    if (fails(InputStep::OpenDriver)) {
        return nullptr;
    }
    return std::make_unique<FakeInputDriver>(*this);
}

bool FakeInputSystem::fails(InputStep step) const
{
    return std::find(failing.begin(), failing.end(), step) != failing.end();
}

std::size_t FakeInputSystem::attachController(const std::string& name, int axes, int buttons)
{
    FakeController c;
    c.name = name;
    c.axisCount = axes;
    c.buttonCount = buttons;
    controllers.push_back(c);
    // This index is the one setStick and setButton take, and also the id under which the
    // controller is enumerated.
    return controllers.size() - 1;
}

void FakeInputSystem::setStick(std::size_t index, std::int32_t x, std::int32_t y)
{
    // An unknown index throws std::out_of_range. The new position is seen by the next
    // getJoystickState, with no poll needed.
    controllers.at(index).state.x = x;
    controllers.at(index).state.y = y;
}

void FakeInputSystem::setButton(std::size_t index, std::size_t button, bool down)
{
    // A pressed button has its high bit set, as in DirectInput; at() throws for a button number
    // outside the state's array.
    controllers.at(index).state.buttons.at(button) = down ? 0x80 : 0;
}

FakeInputSystem& fakeInput()
{
    // The cast is unchecked, so the installed system must be a FakeInputSystem.
    return static_cast<FakeInputSystem&>(Service<InputSystem>::get());
}

} // namespace platform::fake
