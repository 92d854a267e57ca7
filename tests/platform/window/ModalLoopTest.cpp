// A modal dialog's message handling: paints reach the owner, the owner's input is
// dropped, other windows keep theirs, and a quit ends the dialog and waits again.
#include "platform/fake/FakeWindowSystem.h"
#include "platform/window/ModalLoop.h"

#include "support/FakeBackendTest.h"

namespace {

using namespace platform::window;
using platform::fake::fakeWindows;

// Messages are posted to the fake window system, pumpModalMessages() is run once, and the fake's
// record of deliveries shows which ones got through. Both windows share a class whose procedure
// does nothing, so the record depends on the pump alone. Each test chooses the owner passed to the
// pump, and the return value tells whether the dialog may go on.
LResult ignore(WindowHandle, MessageKind, WParam, LParam) { return 0; }

class ModalLoopTest : public FakeBackendTest {
protected:
    void SetUp() override
    {
        FakeBackendTest::SetUp();
        fakeWindows().registerClass(WindowClass{"modal", &ignore});
        owner = fakeWindows().createWindow("modal", "owner", style::VISIBLE, 0, 0, 100, 100);
        other = fakeWindows().createWindow("modal", "other", style::VISIBLE, 0, 0, 100, 100);
    }

    // Only window and kind are kept, in order of delivery, so that a whole run can be compared
    // with one expected list.
    std::vector<std::pair<WindowHandle, MessageKind>> delivered() const
    {
        std::vector<std::pair<WindowHandle, MessageKind>> seen;
        for (const Message& m : fakeWindows().delivered) {
            seen.emplace_back(m.window, m.kind);
        }
        return seen;
    }

    WindowHandle owner = WindowHandle::None;
    WindowHandle other = WindowHandle::None;
};

TEST_F(ModalLoopTest, PaintsGoThroughAndTheOwnersInputIsDropped)
{
    // Close and Command count as input too: the owner must not be closed or given a menu command
    // while the dialog is open.
    const MessageKind input[] = {MessageKind::KeyDown,     MessageKind::KeyUp,       MessageKind::MouseMove,
                                 MessageKind::LButtonDown, MessageKind::LButtonUp,   MessageKind::MButtonDown,
                                 MessageKind::MButtonUp,   MessageKind::RButtonDown, MessageKind::RButtonUp,
                                 MessageKind::NcLButtonDblClk, MessageKind::Close,   MessageKind::Command};
    fakeWindows().post(Message{owner, MessageKind::Paint, 0, 0});
    for (MessageKind kind : input) {
        fakeWindows().post(Message{owner, kind, 0, 0});
    }
    fakeWindows().post(Message{other, MessageKind::KeyDown, 0, 0});
    // Activate is no input and must reach the owner, even from behind the dropped messages.
    fakeWindows().post(Message{owner, MessageKind::Activate, 1, 0});
    fakeWindows().post(Message{owner, MessageKind::Paint, 0, 0});

    EXPECT_TRUE(pumpModalMessages(fakeWindows(), owner));
    const std::vector<std::pair<WindowHandle, MessageKind>> expected = {
        {owner, MessageKind::Paint},
        {other, MessageKind::KeyDown},
        {owner, MessageKind::Activate},
        {owner, MessageKind::Paint},
    };
    EXPECT_EQ(delivered(), expected);
    Message left;
    // Dropped messages are taken off the queue, not left there to reach the owner once the dialog
    // has closed.
    EXPECT_FALSE(fakeWindows().peekMessage(left));
}

TEST_F(ModalLoopTest, WithoutAnOwnerNothingIsDropped)
{
    fakeWindows().post(Message{owner, MessageKind::KeyDown, 0, 0});
    // The same kind of key message to the same window is dropped in the test above; here no window
    // is named as owner, so it is delivered.
    EXPECT_TRUE(pumpModalMessages(fakeWindows(), WindowHandle::None));
    EXPECT_EQ(delivered().size(), 1u);
}

TEST_F(ModalLoopTest, AQuitEndsTheDialogAndStaysForTheMainLoop)
{
    fakeWindows().post(Message{owner, MessageKind::Paint, 0, 0});
    fakeWindows().postQuitMessage(5);
    EXPECT_FALSE(pumpModalMessages(fakeWindows(), owner));
    // The paint was posted before the quit and is still delivered, although the pump returns
    // false.
    EXPECT_EQ(delivered().size(), 1u);
    EXPECT_TRUE(fakeWindows().quitPosted());
    Message message;
    ASSERT_TRUE(fakeWindows().peekMessage(message));
    EXPECT_EQ(message.kind, MessageKind::Quit);
    // The exit code must survive the pump taking the quit and leaving one for the main loop.
    EXPECT_EQ(message.wParam, 5u);
}

} // namespace
