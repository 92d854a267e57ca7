// A modal dialog's message handling: paints reach the owner, the owner's input is
// dropped, other windows keep theirs, and a quit or a close of the owner ends the
// dialog and waits again for the main loop.
#include "platform/fake/FakeWindowSystem.h"
#include "platform/window/ModalLoop.h"

#include "support/FakeBackendTest.h"

namespace {

using namespace platform::window;
using platform::fake::fakeWindows;

// Each test posts messages to the fake window system, runs pumpModalMessages over them and then
// looks in two places: the fake's record of delivered messages and what peekMessage still finds
// queued. Reading both tells apart the three fates a message can have: handled, dropped, or left
// for a later loop. Two windows of one class are used because the target of a message matters as
// much as its kind.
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

    // Reduces the record to window and kind, in delivery order. Parameters are left out, so tests
    // that care about wParam read it from a peeked message.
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
    const MessageKind input[] = {MessageKind::KeyDown,     MessageKind::KeyUp,       MessageKind::MouseMove,
                                 MessageKind::LButtonDown, MessageKind::LButtonUp,   MessageKind::MButtonDown,
                                 MessageKind::MButtonUp,   MessageKind::RButtonDown, MessageKind::RButtonUp,
                                 MessageKind::NcLButtonDblClk, MessageKind::Command};
    // The paints stand on both sides of the input, so the last one shows that pumping goes on
    // after a dropped message.
    fakeWindows().post(Message{owner, MessageKind::Paint, 0, 0});
    for (MessageKind kind : input) {
        fakeWindows().post(Message{owner, kind, 0, 0});
    }
    fakeWindows().post(Message{other, MessageKind::KeyDown, 0, 0});
    // Addressed to the owner but not input, so it must pass.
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
    // Of the fifteen messages posted, four were delivered; an empty queue shows the other eleven
    // were dropped and not merely left waiting.
    Message left;
    EXPECT_FALSE(fakeWindows().peekMessage(left));
}

TEST_F(ModalLoopTest, WithoutAnOwnerNothingIsDropped)
{
    // The same key press is dropped when the owner is passed to the pump.
    fakeWindows().post(Message{owner, MessageKind::KeyDown, 0, 0});
    EXPECT_TRUE(pumpModalMessages(fakeWindows(), WindowHandle::None));
    EXPECT_EQ(delivered().size(), 1u);
}

TEST_F(ModalLoopTest, AQuitEndsTheDialogAndStaysForTheMainLoop)
{
    fakeWindows().post(Message{owner, MessageKind::Paint, 0, 0});
    fakeWindows().postQuitMessage(5);
    EXPECT_FALSE(pumpModalMessages(fakeWindows(), owner));
    EXPECT_EQ(delivered().size(), 1u);
    // Asked before the peek below takes the quit itself.
    EXPECT_TRUE(fakeWindows().quitPosted());
    Message message;
    ASSERT_TRUE(fakeWindows().peekMessage(message));
    EXPECT_EQ(message.kind, MessageKind::Quit);
    EXPECT_EQ(message.wParam, 5u);
}

// A signal that ends the program and the window's close both come as a Close.
TEST_F(ModalLoopTest, AClosingOwnerEndsTheDialogAndTheCloseWaitsForTheMainLoop)
{
    fakeWindows().post(Message{owner, MessageKind::Paint, 0, 0});
    // The 7 marks this close, so the check at the end can tell that its parameter survived the
    // wait.
    fakeWindows().post(Message{owner, MessageKind::Close, 7, 0});
    fakeWindows().post(Message{other, MessageKind::Paint, 0, 0});
    EXPECT_FALSE(pumpModalMessages(fakeWindows(), owner));
    const std::vector<std::pair<WindowHandle, MessageKind>> handled = {{owner, MessageKind::Paint}};
    EXPECT_EQ(delivered(), handled);
    // Nothing was dropped: the rest, then the close itself, for the main loop.
    Message message;
    // This paint was posted after the close yet comes out before it.
    ASSERT_TRUE(fakeWindows().peekMessage(message));
    EXPECT_EQ(message.window, other);
    ASSERT_TRUE(fakeWindows().peekMessage(message));
    EXPECT_EQ(message.window, owner);
    EXPECT_EQ(message.kind, MessageKind::Close);
    EXPECT_EQ(message.wParam, 7u);
    EXPECT_FALSE(fakeWindows().peekMessage(message));

    // Another window's close is its own business.
    fakeWindows().post(Message{other, MessageKind::Close, 0, 0});
    EXPECT_TRUE(pumpModalMessages(fakeWindows(), owner));
    // The record still holds the owner's paint from the first pump, so only its last entry is
    // compared.
    EXPECT_EQ(delivered().back(), std::make_pair(other, MessageKind::Close));
}

} // namespace
