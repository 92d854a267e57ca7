// The fake open-file dialog: every call recorded as the dialog saw it, answers
// from the script, and a cancel or a path too long leaving the buffer alone.
#include "platform/Service.h"
#include "platform/fake/FakeFileDialog.h"

#include "support/FakeBackendTest.h"

#include <array>
#include <cstring>

namespace {

using namespace platform;
using dialog::OpenFileRequest;

// Opens the scripted dialog through the Service lookup and checks both what it wrote to the
// caller's buffer and what it recorded. Answers are queued on fakeFileDialog() first, then each
// open() uses the next one. The buffer belongs to the fixture and is not cleared between calls, so
// one call's result is the next call's initial path.
class FakeFileDialogTest : public FakeBackendTest {
protected:
    bool open(const char* title)
    {
        OpenFileRequest request;
        request.owner = static_cast<window::WindowHandle>(3);
        request.filters = {{"wmv(*.wmv)", "*.wmv"}, {"All files(*.*)", "*.*"}};
        // The request refers to the member buffer, which is how the answer reaches text() after
        // the request is gone.
        request.fileName = buffer;
        request.title = title;
        request.flags = dialog::flag::FILE_MUST_EXIST;
        request.defaultExtension = "wmv";
        return Service<dialog::FileDialog>::get().getOpenFileName(request);
    }
    // Reads up to the first zero, so the buffer must stay terminated; it starts out all zeros.
    std::string text() const { return buffer.data(); }

    std::array<char, 16> buffer{};
};

TEST_F(FakeFileDialogTest, RecordsEveryCallAndAnswersInOrder)
{
    auto& fake = fake::fakeFileDialog();
    fake.answerPath("first.wmv");
    fake.answerCancel();
    fake.answerPath("second.avi");
    std::vector<std::string> seenWhileOpen;
    // The lambda holds a reference to a local vector, so it must not be called once this test has
    // returned.
    fake.whileOpen = [&](const fake::OpenedFileDialog& call) { seenWhileOpen.push_back(call.initialPath); };

    EXPECT_TRUE(open("one"));
    EXPECT_EQ(text(), "first.wmv");
    EXPECT_FALSE(open("two"));
    EXPECT_EQ(text(), "first.wmv"); // a cancel leaves the buffer as it was
    EXPECT_TRUE(open("three"));
    EXPECT_EQ(text(), "second.avi");
    EXPECT_FALSE(open("four")); // nothing scripted: cancelled

    const auto& calls = fake.calls();
    ASSERT_EQ(calls.size(), 4u);
    // The second call sees the first answer, the third sees it again because the cancel wrote
    // nothing, and the fourth sees the second path.
    const std::vector<std::string> initial = {"", "first.wmv", "first.wmv", "second.avi"};
    const std::vector<std::string> titles = {"one", "two", "three", "four"};
    for (std::size_t i = 0; i < calls.size(); ++i) {
        EXPECT_EQ(calls[i].initialPath, initial[i]);
        EXPECT_EQ(calls[i].title, titles[i]);
        EXPECT_EQ(calls[i].owner, static_cast<window::WindowHandle>(3));
        EXPECT_EQ(calls[i].bufferSize, 16u);
        EXPECT_EQ(calls[i].flags, dialog::flag::FILE_MUST_EXIST);
        EXPECT_EQ(calls[i].defaultExtension, "wmv");
        // Guards the access to filters[1] below.
        ASSERT_EQ(calls[i].filters.size(), 2u);
        EXPECT_EQ(calls[i].filters[1].description, "All files(*.*)");
        EXPECT_EQ(calls[i].filters[1].pattern, "*.*");
    }
    // The callback ran for all four calls, including the cancelled and the unscripted one.
    EXPECT_EQ(seenWhileOpen, initial);
}

TEST_F(FakeFileDialogTest, APathThatDoesNotFitFails)
{
    auto& fake = fake::fakeFileDialog();
    fake.answerPath("fifteen-bytes.x");  // 15 + its zero: fits exactly
    fake.answerPath("sixteen-bytes.xy"); // one too many
    EXPECT_TRUE(open("t"));
    EXPECT_EQ(text(), "fifteen-bytes.x");
    EXPECT_FALSE(open("t"));
    // The failed call left the earlier path whole, with no part of the longer one written over it.
    EXPECT_EQ(text(), "fifteen-bytes.x");
}

} // namespace
