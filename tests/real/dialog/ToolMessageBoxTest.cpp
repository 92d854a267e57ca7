// Message boxes through stand-in zenity and kdialog scripts first on PATH: what each
// is given, the tool's exit code as the box's answer, kdialog only without zenity,
// neither present, and a quit or a close of the owner ending the box and its tool.
#include "StandInToolTest.h"
#include "platform/dialog/ToolCommands.h"
#include "platform/dialog/ToolMessageBox.h"

#include "support/ChildProcesses.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using namespace platform;
using window::MessageBoxResult;
using window::MessageBoxType;

// Shift-JIS: "動画ファイル(wmv,avi,mpg)を指定してください。" and "エラー".
const std::string TEXT_SJIS = "\x93\xAE\x89\xE6\x83t\x83@\x83"
                              "C\x83\x8B(wmv,avi,mpg)\x82\xF0\x8Ew\x92\xE8\x82\xB5\x82\xC4\x82\xAD\x82\xBE\x82\xB3\x82"
                              "\xA2\x81"
                              "B";
const std::string TEXT_UTF8 = "動画ファイル(wmv,avi,mpg)を指定してください。";
const std::string CAPTION_SJIS = "\x83G\x83\x89\x81[";
const std::string CAPTION_UTF8 = "エラー";

class ToolMessageBoxTest : public test::StandInToolTest {
protected:
    void SetUp() override
    {
        StandInToolTest::SetUp();
        windows->setNativeWindowId(owner, 4242);
    }

    std::optional<MessageBoxResult> show(MessageBoxType type)
    {
        return dialog::toolMessageBox(owner, TEXT_SJIS, CAPTION_SJIS, type);
    }
    void answeringTool(const std::string& name, const std::string& ending)
    {
        std::filesystem::remove(bin.file(name + ".args"));
        test::writeStandInTool(bin, name, ending + "\n");
    }
    // A stand-in that waits for good; its process id goes into "pids".
    void hangingTool()
    {
        std::filesystem::remove(bin.file("zenity.args"));
        test::writeStandInTool(bin, "zenity", "echo $$ > '" + bin.file("pids") + "'\nexec /bin/sleep 600\n");
    }
    static std::vector<std::string> withoutName(std::vector<std::string> arguments)
    {
        arguments.erase(arguments.begin());
        return arguments;
    }
};

TEST_F(ToolMessageBoxTest, ZenitysExitCodeIsTheAnswer)
{
    struct Case {
        MessageBoxType type;
        std::string ending;
        MessageBoxResult expected;
    };
    const Case cases[] = {
        {MessageBoxType::Ok, "exit 0", MessageBoxResult::Ok},
        {MessageBoxType::Ok, "exit 1", MessageBoxResult::Ok}, // closed: a box with OK alone has no other answer
        {MessageBoxType::OkCancel, "exit 0", MessageBoxResult::Ok},
        {MessageBoxType::OkCancel, "exit 1", MessageBoxResult::Cancel},
        {MessageBoxType::OkCancel, "exit 255", MessageBoxResult::Cancel},
        {MessageBoxType::OkCancel, "kill -9 $$", MessageBoxResult::Cancel},
    };
    for (const Case& c : cases) {
        answeringTool("zenity", c.ending);
        const bool withCancel = c.type == MessageBoxType::OkCancel;
        EXPECT_EQ(show(c.type), c.expected) << c.ending << " with cancel " << withCancel;
        const auto expected = dialog::zenityMessageArguments({TEXT_UTF8, CAPTION_UTF8, withCancel, 4242});
        EXPECT_EQ(test::recordedArguments(bin, "zenity"), withoutName(expected)) << c.ending;
    }
    // The texts as zenity reads them.
    const auto arguments = test::recordedArguments(bin, "zenity");
    EXPECT_NE(std::find(arguments.begin(), arguments.end(), "--text=" + TEXT_UTF8), arguments.end());
    EXPECT_NE(std::find(arguments.begin(), arguments.end(), "--title=" + CAPTION_UTF8), arguments.end());
    EXPECT_NE(std::find(arguments.begin(), arguments.end(), "--no-markup"), arguments.end());
}

TEST_F(ToolMessageBoxTest, KdialogStandsInOnlyWithoutZenity)
{
    answeringTool("kdialog", "exit 0");
    EXPECT_EQ(show(MessageBoxType::OkCancel), MessageBoxResult::Ok);
    const auto expected = dialog::kdialogMessageArguments({TEXT_UTF8, CAPTION_UTF8, true, 4242});
    EXPECT_EQ(test::recordedArguments(bin, "kdialog"), withoutName(expected));
    answeringTool("kdialog", "exit 1");
    EXPECT_EQ(show(MessageBoxType::OkCancel), MessageBoxResult::Cancel);

    // With zenity there, kdialog is not asked, even when zenity fails.
    answeringTool("kdialog", "exit 0");
    answeringTool("zenity", "exit 255");
    EXPECT_EQ(show(MessageBoxType::OkCancel), MessageBoxResult::Cancel);
    EXPECT_TRUE(test::recordedArguments(bin, "kdialog").empty());
}

TEST_F(ToolMessageBoxTest, NeitherToolPresent)
{
    EXPECT_EQ(show(MessageBoxType::Ok), std::nullopt);
    EXPECT_EQ(show(MessageBoxType::OkCancel), std::nullopt);
}

// A quit, or a close of the owner (a signal that ends the program comes as one), ends
// the box as Cancel and its tool at once; it stays queued for the main loop.
TEST_F(ToolMessageBoxTest, AQuitOrACloseEndsTheBoxAndItsTool)
{
    struct Case {
        const char* what;
        std::function<void()> request;
        window::Message left; // what the main loop takes next
    };
    const Case cases[] = {
        {"quit", [&] { windows->postQuitMessage(3); }, {window::WindowHandle::None, window::MessageKind::Quit, 3, 0}},
        {"close", [&] { windows->post(window::Message{owner, window::MessageKind::Close, 0, 0}); },
         {owner, window::MessageKind::Close, 0, 0}},
    };
    for (const Case& c : cases) {
        hangingTool();
        bool asked = false;
        // The request comes once the tool is surely up.
        windows->onIdle = [&] {
            if (!asked && !test::recordedPids(bin, "pids").empty()) {
                asked = true;
                c.request();
            }
        };
        EXPECT_EQ(show(MessageBoxType::OkCancel), MessageBoxResult::Cancel) << c.what;
        windows->onIdle = nullptr;
        const std::vector<pid_t> pids = test::recordedPids(bin, "pids");
        ASSERT_EQ(pids.size(), 1u) << c.what;
        EXPECT_TRUE(test::processEndsSoon(pids[0])) << c.what;
        test::killLeftOver(pids);
        window::Message next;
        ASSERT_TRUE(windows->peekMessage(next)) << c.what;
        EXPECT_EQ(next.window, c.left.window) << c.what;
        EXPECT_EQ(next.kind, c.left.kind) << c.what;
        EXPECT_EQ(next.wParam, c.left.wParam) << c.what;
        std::filesystem::remove(bin.file("pids"));
    }
}

// A box asked for while a close already waits (the box after a dialog that a quit
// request ended) does not even show.
TEST_F(ToolMessageBoxTest, ABoxAskedForWhileACloseWaitsDoesNotShow)
{
    hangingTool();
    windows->post(window::Message{owner, window::MessageKind::Close, 0, 0});
    EXPECT_EQ(show(MessageBoxType::Ok), MessageBoxResult::Ok);
    EXPECT_TRUE(test::recordedArguments(bin, "zenity").empty());
    window::Message message;
    ASSERT_TRUE(windows->peekMessage(message));
    EXPECT_EQ(message.kind, window::MessageKind::Close);
}

} // namespace
