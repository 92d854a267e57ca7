// Accelerator matching: exact modifiers, key-down messages only, the target window.
#include "platform/Service.h"
#include "platform/fake/FakeWindowSystem.h"
#include "platform/window/Accelerators.h"
#include "support/FakeBackendTest.h"

namespace {

using namespace platform::window;
namespace key = platform::input::key;

// A small key table is checked in two ways: match() is asked directly which command a message
// gives, then translateAccelerator() is run against the fake window system to see what a window
// receives. Both use this one table, whose rows hold key, modifiers and command number. F1 stands
// in it twice, so only the modifiers can tell commands 2 and 3 apart.
const AcceleratorTable TABLE({
    {key::ESCAPE, 0, 0},
    {key::RETURN, modifier::ALT, 1},
    {key::F1, 0, 2},
    {key::F1, modifier::SHIFT, 3},
});

TEST(AcceleratorTable, MatchesKeyAndExactModifiers)
{
    struct Case {
        MessageKind kind;
        key::Code key;
        std::uint32_t modifiers;
        int command; // -1: no match
    };
    const Case cases[] = {
        {MessageKind::KeyDown, key::ESCAPE, 0, 0},
        {MessageKind::KeyDown, key::ESCAPE, modifier::SHIFT, -1},
        {MessageKind::KeyDown, key::RETURN, modifier::ALT, 1},
        {MessageKind::KeyDown, key::RETURN, 0, -1},
        {MessageKind::KeyDown, key::RETURN, modifier::ALT | modifier::CONTROL, -1},
        {MessageKind::KeyDown, key::F1, 0, 2},
        {MessageKind::KeyDown, key::F1, modifier::SHIFT, 3},
        {MessageKind::KeyUp, key::ESCAPE, 0, -1},
        {MessageKind::KeyDown, key::Z, 0, -1},
    };
    for (const Case& c : cases) {
        const auto match = TABLE.match(Message{WindowHandle{1}, c.kind, c.key, static_cast<LParam>(c.modifiers)});
        // A match is widened to int so that -1 can stand for no match; command 0 is a real result,
        // so 0 could not serve for that.
        EXPECT_EQ(match ? int{*match} : -1, c.command) << int{c.key} << " " << c.modifiers;
    }
}

class TranslateAcceleratorTest : public FakeBackendTest {};

LResult recordCommand(WindowHandle, MessageKind kind, WParam wParam, LParam)
{
    // Handing the command word back as the result makes a Command distinct from other messages,
    // which give -1.
    return kind == MessageKind::Command ? static_cast<LResult>(wParam) : -1;
}

TEST_F(TranslateAcceleratorTest, SendsTheCommandToTheWindowOnly)
{
    auto& windows = platform::fake::fakeWindows();
    windows.registerClass(WindowClass{"c", &recordCommand});
    const WindowHandle w = windows.createWindow("c", "c", style::VISIBLE, 0, 0, 10, 10);
    const WindowHandle other = windows.createWindow("c", "c", style::VISIBLE, 0, 0, 10, 10);
    EXPECT_TRUE(translateAccelerator(w, TABLE, Message{w, MessageKind::KeyDown, key::F1, modifier::SHIFT}));
    ASSERT_EQ(windows.delivered.size(), 1u);
    EXPECT_EQ(windows.delivered[0].kind, MessageKind::Command);
    // The low 16 bits hold the command and the high word holds 1, the Win32 mark for a command
    // that came from an accelerator: 3 | 1 << 16 is 0x10003.
    EXPECT_EQ(windows.delivered[0].wParam, WParam{3} | (WParam{1} << 16));
    EXPECT_FALSE(translateAccelerator(w, TABLE, Message{other, MessageKind::KeyDown, key::F1, modifier::SHIFT}));
    EXPECT_FALSE(translateAccelerator(w, TABLE, Message{w, MessageKind::KeyDown, key::A, 0}));
    EXPECT_FALSE(translateAccelerator(WindowHandle::None, TABLE, Message{}));
    // The count is still 1, so the three refused calls delivered nothing.
    EXPECT_EQ(windows.delivered.size(), 1u);
}

} // namespace
