// The message queue: posted messages in order, the quit message after all of them.
#include "platform/window/MessageQueue.h"

#include <gtest/gtest.h>

namespace {

using namespace platform::window;

// Messages are posted to a bare queue and taken out again to fix their order and what remains
// afterwards. The quit is held apart from the posted messages: take() gives it only when those are
// used up, and empty() does not count it.
TEST(MessageQueue, GivesPostedMessagesInOrderAndQuitLast)
{
    MessageQueue queue;
    Message m;
    EXPECT_FALSE(queue.take(m));
    queue.post(Message{WindowHandle{1}, MessageKind::Paint, 0, 0});
    // Posted between the two messages, the quit must still come out after Close.
    queue.postQuit(7);
    queue.post(Message{WindowHandle{1}, MessageKind::Close, 0, 0});
    EXPECT_TRUE(queue.quitPosted());
    EXPECT_FALSE(queue.empty());
    const MessageKind expected[] = {MessageKind::Paint, MessageKind::Close, MessageKind::Quit};
    for (const MessageKind kind : expected) {
        ASSERT_TRUE(queue.take(m));
        EXPECT_EQ(m.kind, kind);
    }
    // m still holds the quit taken last; it carries the exit code in wParam and belongs to no
    // window.
    EXPECT_EQ(m.wParam, 7u);
    EXPECT_EQ(m.window, WindowHandle::None);
    EXPECT_FALSE(queue.take(m));
    EXPECT_FALSE(queue.quitPosted());
    EXPECT_EQ(queue.quitCode(), 7); // kept for a look afterwards
    EXPECT_TRUE(queue.empty());
}

TEST(MessageQueue, AQuitAloneLeavesNoPostedMessageWaiting)
{
    MessageQueue queue;
    queue.postQuit(0);
    EXPECT_TRUE(queue.empty());
    Message m;
    ASSERT_TRUE(queue.take(m));
    EXPECT_EQ(m.kind, MessageKind::Quit);
}

} // namespace
