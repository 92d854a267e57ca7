// Input on the fake input system: the key table, controller merging, axis
// shaping, the set-up order with its failures, and acquisition without focus.
#include "framework/input/Input.h"

#include "platform/fake/FakeInput.h"
#include "platform/input/KeyCodes.h"
#include "support/FakeBackendTest.h"

namespace {

using platform::fake::InputStep;
using platform::fake::fakeInput;
using platform::window::WindowHandle;
namespace key = platform::input::key;

// Every Input in this file is built on this one handle. The constructor runs the device set-up, so
// a test attaches controllers or arranges failures before it creates its Input.
constexpr WindowHandle WINDOW{1};

class InputTest : public FakeBackendTest {};

// The pad fields that a key table entry sets, as a readable list.
struct PadView {
    // The order here must match the initialiser list in of(), which fills the fields by position.
    // Two swapped bools would still compile and would quietly compare the wrong fields.
    bool up, down, left, right, b0, b1, b2, b3, b4, up2, down2, left2, right2;
    float axisX, axisY, axisX2, axisY2;

    static PadView of(const PadState& p)
    {
        return PadView{p.up,       p.down,  p.left,  p.right,  p.buttons[0], p.buttons[1],
                       p.buttons[2], p.buttons[3], p.buttons[4], p.up2,      p.down2,      p.left2,
                       p.right2,   p.axisX, p.axisY, p.axisX2, p.axisY2};
    }
    // The comparison is exact, floats included. That works because the expected axes are whole
    // numbers such as -1, 0 and 1. Shaped fractions such as 1/600 are checked with EXPECT_FLOAT_EQ
    // in the controller tests instead.
    bool operator==(const PadView&) const = default;
};

TEST_F(InputTest, TheKeyTableFillsPadZero)
{
    struct Case {
        std::vector<key::Code> keys;
        PadView expected;
    };
    const PadView none{};
    // Copies the released pad, lets the case change the copy and returns it, so a table row names
    // only the fields that differ from a released pad.
    auto with = [&](auto change) {
        PadView v = none;
        change(v);
        return v;
    };
    // Up and left are the negative directions. When opposite keys are held, both flags are set but
    // the axis does not cancel to 0: UP with DOWN gives axisY -1, and LEFT with RIGHT gives axisX
    // -1. The second stick follows the same rule with E and D. The last row holds keys outside the
    // table, which must leave the pad released.
    const Case cases[] = {
        {{}, none},
        {{key::UP}, with([](PadView& v) { v.up = true; v.axisY = -1; })},
        {{key::DOWN}, with([](PadView& v) { v.down = true; v.axisY = 1; })},
        {{key::UP, key::DOWN}, with([](PadView& v) { v.up = v.down = true; v.axisY = -1; })},
        {{key::LEFT, key::RIGHT}, with([](PadView& v) { v.left = v.right = true; v.axisX = -1; })},
        {{key::RIGHT}, with([](PadView& v) { v.right = true; v.axisX = 1; })},
        {{key::Z}, with([](PadView& v) { v.b0 = true; })},
        {{key::SPACE}, with([](PadView& v) { v.b0 = true; })},
        {{key::RETURN}, with([](PadView& v) { v.b0 = true; })},
        {{key::Z, key::SPACE, key::RETURN}, with([](PadView& v) { v.b0 = true; })},
        {{key::X}, with([](PadView& v) { v.b1 = true; })},
        {{key::C}, with([](PadView& v) { v.b2 = true; })},
        {{key::V}, with([](PadView& v) { v.b3 = true; })},
        {{key::B}, with([](PadView& v) { v.b4 = true; })},
        {{key::E, key::D}, with([](PadView& v) { v.up2 = v.down2 = true; v.axisY2 = -1; })},
        {{key::S}, with([](PadView& v) { v.left2 = true; v.axisX2 = -1; })},
        {{key::F}, with([](PadView& v) { v.right2 = true; v.axisX2 = 1; })},
        {{key::A, key::ESCAPE, key::F1}, none},
    };
    // One Input serves all the cases, so a poll that failed to clear the previous result would
    // show up. After the UP row, for example, the DOWN row expects up to be false again.
    Input input(WINDOW);
    for (const Case& c : cases) {
        // Pressed keys stay down in the fake until they are released, so each case starts from an
        // empty keyboard.
        fakeInput().releaseAllKeys();
        for (const key::Code k : c.keys) {
            fakeInput().pressKey(k);
        }
        input.poll();
        EXPECT_TRUE(PadView::of(input.padState(0)) == c.expected) << c.keys.size() << " keys, first "
                                                                  << (c.keys.empty() ? 0 : int{c.keys[0]});
        // The keyboard feeds pad 0 alone, so the other pads must stay released in every case.
        for (int i = 1; i < Input::PAD_COUNT; ++i) {
            EXPECT_TRUE(PadView::of(input.padState(i)) == none);
        }
    }
}

TEST_F(InputTest, StickValuesAreShapedWithADeadZone)
{
    struct Case {
        std::int32_t value;
        float axis;
    };
    // Up to a magnitude of 200 the axis is 0, and from 800 on it is full. Between them it is
    // (|value| - 200) / 600 with the sign restored: -500 gives -(300 / 600) = -0.5, and 799 gives
    // 599 / 600. The rows sit on both sides of each limit.
    for (const Case c : {Case{-1000, -1.0f}, Case{-800, -1.0f}, Case{-500, -0.5f}, Case{-201, -1.0f / 600},
                         Case{-200, 0.0f}, Case{-150, 0.0f}, Case{0, 0.0f}, Case{200, 0.0f}, Case{500, 0.5f},
                         Case{799, 599.0f / 600}, Case{800, 1.0f}, Case{1000, 1.0f}}) {
        EXPECT_FLOAT_EQ(Input::shapeAxis(c.value), c.axis) << c.value;
    }
}

TEST_F(InputTest, AControllerSetsFlagsBeyondTheDeadZoneAndAddsItsAxes)
{
    struct Case {
        std::int32_t x, y;
        bool up, down, left, right;
        float axisX, axisY;
    };
    // A flag follows the same dead zone as its axis: -150 sets nothing, while 201 already sets
    // right with an axis of only 1/600. In the last row each axis is limited by itself, so a
    // diagonal gives -1 and 1 together and is not scaled back to length 1.
    const Case cases[] = {
        {0, -500, true, false, false, false, 0.0f, -0.5f},
        {0, -150, false, false, false, false, 0.0f, 0.0f},
        {0, -1000, true, false, false, false, 0.0f, -1.0f},
        {201, 0, false, false, false, true, 1.0f / 600, 0.0f},
        {-900, 900, false, true, true, false, -1.0f, 1.0f},
    };
    fakeInput().attachController("pad");
    Input input(WINDOW);
    for (const Case& c : cases) {
        fakeInput().setStick(0, c.x, c.y);
        input.poll();
        const PadState& p = input.padState(0);
        EXPECT_EQ(p.up, c.up) << c.x << "," << c.y;
        EXPECT_EQ(p.down, c.down);
        EXPECT_EQ(p.left, c.left);
        EXPECT_EQ(p.right, c.right);
        EXPECT_FLOAT_EQ(p.axisX, c.axisX);
        EXPECT_FLOAT_EQ(p.axisY, c.axisY);
    }
}

TEST_F(InputTest, PadZeroMergesTheKeyboardWithTheFirstController)
{
    fakeInput().attachController("first");
    fakeInput().attachController("second");
    Input input(WINDOW);
    fakeInput().pressKey(key::RIGHT);
    fakeInput().setStick(0, 1000, 0);
    fakeInput().setButton(0, 1, true);
    fakeInput().setButton(1, 0, true);
    fakeInput().setButton(1, 3, true);
    input.poll();
    // The key contributes 1 and the full stick another 1. The sum is not limited, so code that
    // reads pad 0 must expect axis values beyond the range from -1 to 1.
    EXPECT_FLOAT_EQ(input.padState(0).axisX, 2.0f);
    EXPECT_TRUE(input.padState(0).right);
    EXPECT_TRUE(input.padState(0).buttons[1]);
    // Buttons 0 and 3 are held on the second controller only. They must appear on pad 1 and not
    // leak into pad 0, just as the RIGHT key must not reach pad 1.
    EXPECT_FALSE(input.padState(0).buttons[0]);
    EXPECT_FALSE(input.padState(0).buttons[3]);
    EXPECT_TRUE(input.padState(1).buttons[0]);
    EXPECT_TRUE(input.padState(1).buttons[3]);
    EXPECT_FALSE(input.padState(1).right);
    EXPECT_FLOAT_EQ(input.padState(1).axisX, 0.0f);
}

TEST_F(InputTest, ControllerButtonsBeyondFourAreNotRead)
{
    // The controller has 2 axes and 12 buttons, so buttons 4 and 10 really exist on it. Pad button
    // 4 exists as well, but the controller does not fill it; in the key table it belongs to B.
    fakeInput().attachController("pad", 2, 12);
    Input input(WINDOW);
    fakeInput().setButton(0, 4, true);
    fakeInput().setButton(0, 10, true);
    input.poll();
    for (const bool b : input.padState(0).buttons) {
        EXPECT_FALSE(b);
    }
}

TEST_F(InputTest, AxesGetTheRangeMinus1000To1000)
{
    fakeInput().attachController("pad", 3, 4);
    Input input(WINDOW);
    const auto& ranges = fakeInput().controller(0).ranges;
    // Checking the count first keeps the loop from passing on an empty set: three axes must give
    // three ranges. shapeAxis works with fixed limits of 200 and 800, which only fit if each axis
    // reports on this scale.
    ASSERT_EQ(ranges.size(), 3u);
    for (const auto& [id, range] : ranges) {
        EXPECT_EQ(range.first, -1000) << id;
        EXPECT_EQ(range.second, 1000) << id;
    }
}

TEST_F(InputTest, WithoutAKeyboardTheSetUpStopsBeforeTheControllers)
{
    fakeInput().setKeyboardPresent(false);
    fakeInput().attachController("pad");
    Input input(WINDOW);
    // A missing keyboard stops the set-up: no controller is kept, so pad 0 stays released.
    fakeInput().setStick(0, 0, -1000);
    // The stick is pushed fully up, so a controller that had been kept would set the flag here.
    input.poll();
    EXPECT_FALSE(input.padState(0).up);
    EXPECT_EQ(fakeInput().liveDevices, 0);
}

TEST_F(InputTest, EachFailedSetUpStepReleasesWhatCameBefore)
{
    // Whichever step fails, nothing is left to read: neither the keyboard nor the controller.
    for (const InputStep step :
         {InputStep::OpenDriver, InputStep::CreateKeyboard, InputStep::KeyboardFormat,
          InputStep::KeyboardCooperativeLevel, InputStep::EnumControllers, InputStep::ControllerFormat,
          InputStep::ControllerCooperativeLevel, InputStep::ControllerObjects}) {
        // Reinstalling the backend gives each step a new fake, so the failure, keys and buttons of
        // the previous pass do not carry over and the controller has index 0 again.
        platform::fake::uninstallFakeBackend();
        platform::fake::installFakeBackend();
        fakeInput().attachController("pad");
        fakeInput().failStep(step);
        Input input(WINDOW);
        // This holds for the late steps too: when ControllerObjects fails, the keyboard and
        // controller made earlier must have been released as well.
        EXPECT_EQ(fakeInput().liveDevices, 0) << static_cast<int>(step);
        fakeInput().pressKey(key::Z);
        fakeInput().setButton(0, 2, true);
        input.poll();
        // The two buttons tell the devices apart. Button 0 could only come from the Z key and
        // button 2 only from the controller.
        EXPECT_FALSE(input.padState(0).buttons[0]) << static_cast<int>(step);
        EXPECT_FALSE(input.padState(0).buttons[2]) << static_cast<int>(step);
    }
}

TEST_F(InputTest, AControllerThatCannotBeCreatedIsSkipped)
{
    fakeInput().attachController("broken");
    fakeInput().controller(0).creatable = false;
    fakeInput().attachController("working");
    Input input(WINDOW);
    // The fake numbers controllers as they were attached, while pads count only the controllers
    // that were kept. Fake index 1 therefore ends up on pad 0.
    fakeInput().setButton(1, 0, true);
    input.poll();
    EXPECT_TRUE(input.padState(0).buttons[0]); // the working one is the first kept
    EXPECT_EQ(fakeInput().liveDevices, 2);    // keyboard and one controller
}

TEST_F(InputTest, AtMostSixteenControllersAreKept)
{
    for (int i = 0; i < 18; ++i) {
        fakeInput().attachController("pad" + std::to_string(i));
    }
    Input input(WINDOW);
    EXPECT_EQ(fakeInput().liveDevices, 17); // keyboard and 16 controllers
    // The button goes down on all 18 controllers, including the two that were not kept, so a pad
    // wired to the wrong one would not show here. The poll count of index 16, the seventeenth
    // controller, shows that it is left alone.
    for (std::size_t i = 0; i < 18; ++i) {
        fakeInput().setButton(i, 0, true);
    }
    input.poll();
    for (int i = 0; i < Input::PAD_COUNT; ++i) {
        EXPECT_TRUE(input.padState(i).buttons[0]) << i;
    }
    EXPECT_EQ(fakeInput().controller(16).polls, 0);
}

TEST_F(InputTest, WithoutFocusAcquisitionFailsAndPadsReadReleased)
{
    fakeInput().attachController("pad");
    Input input(WINDOW);
    fakeInput().pressKey(key::Z);
    fakeInput().setStick(0, 1000, 1000);
    // Focus is lost after the set-up succeeded, with a key and the stick still held, so only the
    // failed acquisition can explain a released pad.
    fakeInput().setFocus(false);
    input.poll();
    EXPECT_TRUE(PadView::of(input.padState(0)) == PadView{});
    // The same Input recovers by itself: the next poll acquires the devices again and sees the key
    // and stick that are still held.
    fakeInput().setFocus(true);
    input.poll();
    EXPECT_TRUE(input.padState(0).buttons[0]);
    EXPECT_FLOAT_EQ(input.padState(0).axisX, 1.0f);
}

TEST_F(InputTest, ReleaseDevicesLeavesNothingToRead)
{
    fakeInput().attachController("pad");
    Input input(WINDOW);
    // Input stays usable after this call. A later poll is allowed and finds no device, so the Z
    // key pressed below has no effect.
    input.releaseDevices();
    EXPECT_EQ(fakeInput().liveDevices, 0);
    fakeInput().pressKey(key::Z);
    input.poll();
    EXPECT_FALSE(input.padState(0).buttons[0]);
}

TEST_F(InputTest, ClearPadsReleasesEverything)
{
    Input input(WINDOW);
    fakeInput().pressKey(key::UP);
    fakeInput().pressKey(key::B);
    input.poll();
    // Proves that the pad was really filled before clearing; without it the comparison below could
    // pass on a pad that had been released all along.
    ASSERT_TRUE(input.padState(0).up);
    input.clearPads();
    EXPECT_TRUE(PadView::of(input.padState(0)) == PadView{});
    // Declared without an initialiser on purpose: a PadState must come up released by its own
    // defaults, without an Input to clear it.
    PadState fresh;
    EXPECT_TRUE(PadView::of(fresh) == PadView{});
}

} // namespace
