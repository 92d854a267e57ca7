// Keyboard and joysticks through SDL. Reading needs the window in front when the
// device was set up for the foreground, as the game asks.
#include "platform/sdl/SdlInputSystem.h"

#include "platform/Service.h"
#include "platform/window/WindowSystem.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace platform::real {

using namespace platform::input;

namespace {

// Axis ranges until one is set: 0..65535, the platform's usual default.
constexpr std::int32_t DEFAULT_MIN = 0;
// Both ends count as values: an untouched axis at full deflection reads 65535, not 65536.
constexpr std::int32_t DEFAULT_MAX = 65535;
// Matches the eight axis slots that getJoystickState lists, x to the second slider. A higher value
// would index past that array.
constexpr int MAX_AXES = 8;
constexpr std::uint32_t BUTTON_BASE = 100; // object ids of buttons
constexpr std::uint32_t HAT_BASE = 300;    // object ids of hats

// The base class of both devices: format, cooperative level and acquisition.
class SdlDevice : public InputDevice {
public:
    bool setDataFormat(DataFormat f) override
    {
        format = f;
        formatSet = true;
        return true;
    }

    // Only the foreground bit is kept. The window is remembered so that acquire can compare it
    // with the one in front.
    bool setCooperativeLevel(window::WindowHandle w, std::uint32_t flags) override
    {
        window = w;
        foregroundOnly = (flags & cooperative::FOREGROUND) != 0;
        return true;
    }

    bool acquire() override
    {
        // A data format has to be set first. A foreground device also needs its window in front at
        // this moment; if not, acquired becomes false and the caller may try again later.
        acquired = formatSet && (!foregroundOnly || Service<window::WindowSystem>::get().getForegroundWindow() == window);
        return acquired;
    }

    void unacquire() override { acquired = false; }

protected:
    // Each device's read method checks this against its own kind, so a controller left at the
    // Keyboard default gives no joystick state.
    DataFormat format = DataFormat::Keyboard;
    bool formatSet = false;
    bool acquired = false;
    bool foregroundOnly = false;
    window::WindowHandle window = window::WindowHandle::None;
};

// The keyboard has no axes and lists no objects: enumObjects succeeds without calling back, while
// setting a range or asking for joystick state fails.
class SdlKeyboard final : public SdlDevice {
public:
    bool enumObjects(ObjectCallback, void*) override { return true; }
    bool setAxisRange(std::uint32_t, std::int32_t, std::int32_t) override { return false; }
    bool poll() override { return acquired; }

    bool getKeyboardState(KeyboardState& state) override
    {
        if (!acquired || format != DataFormat::Keyboard) {
            return false;
        }
        // SDL's key array changes only as events are pumped, so without this a caller that runs no
        // message loop would read old keys.
        SDL_PumpEvents();
        int count = 0;
        const Uint8* keys = SDL_GetKeyboardState(&count);
        // SDL may report fewer keys than the state holds; clearing first makes the rest read as
        // up.
        state.fill(0);
        for (int i = 0; i < std::min(count, static_cast<int>(KEYBOARD_STATE_SIZE)); ++i) {
            // The index is SDL's scancode, the same number that the key messages of the window
            // system carry. A held key is 0x80, a released one 0.
            state[static_cast<std::size_t>(i)] = keys[i] != 0 ? 0x80 : 0;
        }
        return true;
    }

    bool getJoystickState(JoystickState&) override { return false; }
};

// Owns the opened joystick and closes it when destroyed, which is why copying is ruled out: two
// copies would close it twice.
class SdlController final : public SdlDevice {
public:
    explicit SdlController(SDL_Joystick* opened) : joystick(opened)
    {
        // SDL answers with a negative number on error; the clamp turns that into no axes. From
        // here on the size of ranges is the axis count for the whole class.
        const int axes = std::clamp(SDL_JoystickNumAxes(joystick), 0, MAX_AXES);
        ranges.assign(static_cast<std::size_t>(axes), {DEFAULT_MIN, DEFAULT_MAX});
    }
    ~SdlController() override { SDL_JoystickClose(joystick); }
    SdlController(const SdlController&) = delete;
    SdlController& operator=(const SdlController&) = delete;

    bool enumObjects(ObjectCallback callback, void* context) override
    {
        // Axis ids are simply 0, 1, 2 and so on, the same ids that setAxisRange takes. A callback
        // that returns false ends the whole listing, buttons and hats included, yet the result is
        // still true.
        for (std::uint32_t a = 0; a < ranges.size(); ++a) {
            if (!callback(ObjectInstance{a, objecttype::ABSOLUTE_AXIS, "axis"}, context)) {
                return true;
            }
        }
        // A negative count from SDL just means that the loop doesn't run.
        const int buttons = std::min(SDL_JoystickNumButtons(joystick), static_cast<int>(CONTROLLER_BUTTONS));
        for (int b = 0; b < buttons; ++b) {
            if (!callback(ObjectInstance{BUTTON_BASE + static_cast<std::uint32_t>(b), objecttype::BUTTON, "button"},
                          context)) {
                return true;
            }
        }
        const int hats = std::min(SDL_JoystickNumHats(joystick), 4);
        for (int h = 0; h < hats; ++h) {
            if (!callback(ObjectInstance{HAT_BASE + static_cast<std::uint32_t>(h), objecttype::POV, "hat"}, context)) {
                return true;
            }
        }
        return true;
    }

    bool setAxisRange(std::uint32_t objectId, std::int32_t minimum, std::int32_t maximum) override
    {
        // Button and hat ids start at 100 and 300, beyond the eight possible axes, so they are
        // refused here as well. An empty or reversed range is refused and the old one stays.
        if (objectId >= ranges.size() || minimum >= maximum) {
            return false;
        }
        ranges[objectId] = {minimum, maximum};
        return true;
    }

    bool poll() override
    {
        // Refreshes the values that getJoystickState reads, which does no update of its own. The
        // update runs even while the device isn't acquired.
        SDL_JoystickUpdate();
        return acquired;
    }

    bool getKeyboardState(KeyboardState&) override { return false; }

    bool getJoystickState(JoystickState& state) override
    {
        // The attached check makes reading fail once the stick is unplugged, rather than hand out
        // its last values.
        if (!acquired || format != DataFormat::Joystick || SDL_JoystickGetAttached(joystick) != SDL_TRUE) {
            return false;
        }
        // Starts from a fresh state so that controls this stick lacks don't keep values from the
        // caller's earlier read.
        state = JoystickState{};
        // The order fixes which SDL axis lands where: axis 0 in x, axis 3 in rx, axis 6 in the
        // first slider.
        std::int32_t* axes[MAX_AXES] = {&state.x,  &state.y,  &state.z,          &state.rx,
                                        &state.ry, &state.rz, &state.sliders[0], &state.sliders[1]};
        for (std::size_t a = 0; a < ranges.size(); ++a) {
            *axes[a] = scaled(SDL_JoystickGetAxis(joystick, static_cast<int>(a)), ranges[a]);
        }
        const int buttons = std::min(SDL_JoystickNumButtons(joystick), static_cast<int>(CONTROLLER_BUTTONS));
        for (int b = 0; b < buttons; ++b) {
            state.buttons[static_cast<std::size_t>(b)] = SDL_JoystickGetButton(joystick, b) != 0 ? 0x80 : 0;
        }
        const int hats = std::min(SDL_JoystickNumHats(joystick), 4);
        for (int h = 0; h < hats; ++h) {
            state.povs[static_cast<std::size_t>(h)] = hatAngle(SDL_JoystickGetHat(joystick, h));
        }
        return true;
    }

private:
    // SDL's -32768..32767 into the axis range, ends to ends, to the nearest unit on
    // either side of zero.
    static std::int32_t scaled(Sint16 raw, std::pair<std::int32_t, std::int32_t> range)
    {
        // Example with the range -1000..1000: raw -32768 gives t = 0 and -1000, raw 32767 gives t
        // = 1 and 1000, and raw 0 gives t just over 0.5, about 0.015, rounded to 0.
        const double t = (static_cast<double>(raw) + 32768.0) / 65535.0;
        // Subtracting as doubles keeps a very wide range from overflowing 32 bits.
        const double span = static_cast<double>(range.second) - static_cast<double>(range.first);
        return static_cast<std::int32_t>(std::lround(static_cast<double>(range.first) + t * span));
    }

    // Hundredths of degrees clockwise from up; centred is all bits set.
    static std::uint32_t hatAngle(Uint8 hat)
    {
        // SDL's diagonals are two direction bits combined, each with a case of its own. Centred,
        // or a combination not listed, takes the default.
        switch (hat) {
        case SDL_HAT_UP: return 0;
        case SDL_HAT_RIGHTUP: return 4500;
        case SDL_HAT_RIGHT: return 9000;
        case SDL_HAT_RIGHTDOWN: return 13500;
        case SDL_HAT_DOWN: return 18000;
        case SDL_HAT_LEFTDOWN: return 22500;
        case SDL_HAT_LEFT: return 27000;
        case SDL_HAT_LEFTUP: return 31500;
        default: return 0xFFFFFFFFu;
        }
    }

    // Owned; closed in the destructor.
    SDL_Joystick* joystick;
    // One minimum and maximum for each axis, indexed by object id.
    std::vector<std::pair<std::int32_t, std::int32_t>> ranges;
};

class SdlInputDriver final : public InputDriver {
public:
    explicit SdlInputDriver(bool joysticksReady) : joysticks(joysticksReady) {}

    bool createKeyboard(std::unique_ptr<InputDevice>& device) override
    {
        if (SDL_WasInit(SDL_INIT_VIDEO) == 0) {
            return false; // SDL keeps the keyboard state only for its windows
        }
        device = std::make_unique<SdlKeyboard>();
        return true;
    }

    // Returning false from the callback only ends the listing; the call still succeeds. The id
    // handed out is SDL's device index, which createController opens, so it should be used before
    // sticks are plugged in or out.
    bool enumControllers(DeviceCallback callback, void* context) override
    {
        if (!joysticks) {
            return true; // no controller support: none attached
        }
        const int count = SDL_NumJoysticks();
        for (int i = 0; i < count; ++i) {
            // SDL may have no name for a device; an empty string stands in for the null pointer.
            const char* name = SDL_JoystickNameForIndex(i);
            if (!callback(DeviceInstance{static_cast<std::uint32_t>(i), name != nullptr ? name : ""}, context)) {
                break;
            }
        }
        return true;
    }

    bool createController(const DeviceInstance& instance, std::unique_ptr<InputDevice>& device) override
    {
        SDL_Joystick* joystick = joysticks ? SDL_JoystickOpen(static_cast<int>(instance.id)) : nullptr;
        if (joystick == nullptr) {
            return false;
        }
        // The controller takes over the open joystick and closes it later.
        device = std::make_unique<SdlController>(joystick);
        return true;
    }

private:
    bool joysticks;
};

} // namespace

SdlInputSystem::SdlInputSystem()
{
    // A failure here isn't fatal: drivers then list no controllers and refuse to create one, but
    // can still make a keyboard.
    joysticks = SDL_InitSubSystem(SDL_INIT_JOYSTICK) == 0;
}

SdlInputSystem::~SdlInputSystem()
{
    // SDL counts the starts of a subsystem, so only a successful start may be paired with a quit.
    if (joysticks) {
        SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
    }
}

std::unique_ptr<InputDriver> SdlInputSystem::openDriver()
{
    return std::make_unique<SdlInputDriver>(joysticks);
}

} // namespace platform::real
