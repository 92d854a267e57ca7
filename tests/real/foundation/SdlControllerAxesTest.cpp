// Controller axes read through SDL: SDL's -32768..32767 lands on the range set for the
// axis, rounded to the nearest unit on both sides of the centre.
#include "platform/sdl/SdlInputSystem.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

namespace {

using namespace platform::input;

TEST(SdlControllerAxes, RawValuesRoundToTheNearestUnitOfTheRange)
{
    platform::real::SdlInputSystem system;
    const int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 2, 0, 0);
    ASSERT_GE(index, 0) << SDL_GetError();
    SDL_Joystick* stick = SDL_JoystickOpen(index); // the test's own handle, to move the stick
    ASSERT_NE(stick, nullptr);
    std::unique_ptr<InputDriver> driver = system.openDriver();
    std::unique_ptr<InputDevice> controller;
    ASSERT_TRUE(driver->createController(DeviceInstance{static_cast<std::uint32_t>(index), ""}, controller));
    ASSERT_TRUE(controller->setDataFormat(DataFormat::Joystick));
    ASSERT_TRUE(controller->setCooperativeLevel(platform::window::WindowHandle::None,
                                                cooperative::NONEXCLUSIVE | cooperative::BACKGROUND));
    ASSERT_TRUE(controller->setAxisRange(AXIS_X, -1000, 1000));
    ASSERT_TRUE(controller->setAxisRange(AXIS_Y, -1000, 1000));
    ASSERT_TRUE(controller->acquire());
    struct Case {
        Sint16 raw;
        std::int32_t value;
    };
    // -6554 lies just beyond the -200 of a direction, as 6554 does on the other side.
    const Case cases[] = {
        {-32768, -1000}, {32767, 1000}, {0, 0},       {-1, 0},        {-16385, -500}, {16384, 500},
        {-6554, -200},   {6554, 200},   {-3277, -100}, {-32735, -999}, {32734, 999},
    };
    for (const Case& c : cases) {
        SDL_JoystickSetVirtualAxis(stick, 0, c.raw);
        SDL_JoystickSetVirtualAxis(stick, 1, static_cast<Sint16>(-1 - c.raw)); // the mirror image
        ASSERT_TRUE(controller->poll());
        JoystickState state;
        ASSERT_TRUE(controller->getJoystickState(state));
        EXPECT_EQ(state.x, c.value) << c.raw;
        EXPECT_EQ(state.y, -c.value) << -1 - c.raw;
    }
    controller.reset();
    SDL_JoystickClose(stick);
    SDL_JoystickDetachVirtual(index);
}

} // namespace
