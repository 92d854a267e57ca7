// The real open-file dialog with stand-in zenity and kdialog scripts first on
// PATH: what each is given, every way it can answer, its warnings kept out of the
// terminal, a hang ended at the limit, a quit or close request, the owner kept
// painted while it waits, and neither tool present.
#include "StandInToolTest.h"
#include "platform/dialog/ToolCommands.h"
#include "platform/dialog/ToolFileDialog.h"

#include "support/ChildProcesses.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <filesystem>
#include <functional>

namespace {

using namespace platform;
using namespace std::chrono_literals;
using dialog::ToolFileDialog;

// Each test writes small shell scripts named after the tools into a folder that is the whole PATH,
// opens the dialog through the fixture and looks at the result, the name buffer and the arguments
// the script recorded. The buffer is shared state: it gives the start name before a call and holds
// the chosen path after it, both in Shift-JIS, while the tools speak UTF-8. Expected arguments
// must therefore be worked out before open() changes it. Scripts that hang also record their
// process ids, so the tests can check that they ended.
const std::string TITLE_SJIS = "\x83\x74\x83\x40\x83\x43\x83\x8b\x82\xf0\x8a\x4a\x82\xad"; // ファイルを開く

class ToolFileDialogTest : public test::StandInToolTest {
protected:
    void SetUp() override
    {
        StandInToolTest::SetUp();
        setStart("");
    }

    // Clearing the buffer first removes the rest of a longer earlier name and leaves the
    // terminating zero that chosen() relies on. The copy has no bound of its own, so start may
    // have at most 259 bytes.
    void setStart(const std::string& start)
    {
        buffer.fill('\0');
        std::copy(start.begin(), start.end(), buffer.begin());
    }
    dialog::OpenFileRequest gameRequest()
    {
        dialog::OpenFileRequest request;
        request.owner = owner;
        request.filters = {{"wmv(*.wmv)", "*.wmv"}, {"avi(*.avi)", "*.avi"}, {"mpg(*.mpg)", "*.mpg"},
                           {"All files(*.*)", "*.*"}};
        // The request works on the fixture's buffer, so the dialog's answer is read there after
        // the request itself is gone.
        request.fileName = buffer;
        request.title = TITLE_SJIS;
        request.flags = dialog::flag::FILE_MUST_EXIST;
        request.defaultExtension = "wmv";
        return request;
    }
    bool open(std::chrono::milliseconds limit = ToolFileDialog::TIME_LIMIT)
    {
        // A new request is made for each call, so a second open() starts from the path the first
        // one chose.
        dialog::OpenFileRequest request = gameRequest();
        return ToolFileDialog(limit).getOpenFileName(request);
    }
    // A stand-in that prints the bytes of `answer` and ends with `code`.
    void answeringTool(const std::string& name, const std::string& answer, int code = 0)
    {
        // The answer goes through a file, so quotes, line feeds or stray bytes in it never have to
        // be escaped for the shell.
        bin.write(name + ".answer", answer);
        test::writeStandInTool(bin, name, "/bin/cat '" + bin.file(name + ".answer") + "'\nexit " +
                                              std::to_string(code) + "\n");
    }
    // The arguments the game's request gives a tool, without the tool's own name.
    std::vector<std::string> expectedArguments(bool zenity)
    {
        // This reads the buffer and the owner's native id as they are now, so call it after
        // setting both and before open().
        const dialog::OpenFileRequest request = gameRequest();
        const auto tool = dialog::toolRequestFor(request, windows->nativeWindowId(owner), cwd());
        auto arguments = zenity ? dialog::zenityArguments(tool) : dialog::kdialogArguments(tool);
        // The first element is the program name, which the scripts do not record.
        arguments.erase(arguments.begin());
        return arguments;
    }
    static std::string cwd() { return std::filesystem::current_path().string(); }
    std::string chosen() const { return buffer.data(); }

    test::ScratchFolder videos;
    std::array<char, 260> buffer{};
};

TEST_F(ToolFileDialogTest, ZenityAnswersAPathWithSpacesQuotesAndShellCharacters)
{
    // The name comes back unchanged only if no shell reads it on the way: $(...), backquotes or ;
    // would otherwise be acted on.
    const std::string name = "my \"best\" 'clip' $(rm -rf x); `id` & |.wmv";
    videos.write(name, "video");
    answeringTool("zenity", videos.file(name) + "\n");
    windows->setNativeWindowId(owner, 4242);
    setStart(videos.file("old one.wmv"));
    const auto expected = expectedArguments(true);

    ASSERT_TRUE(open());
    EXPECT_EQ(chosen(), videos.file(name));
    const auto arguments = test::recordedArguments(bin, "zenity");
    // The expected list comes from the same builder functions the dialog's tool commands use, so
    // this proves only that the arguments arrive whole; the checks below look at their actual
    // text.
    EXPECT_EQ(arguments, expected);
    // The request as zenity reads it.
    EXPECT_NE(std::find(arguments.begin(), arguments.end(), "--title=ファイルを開く"), arguments.end());
    EXPECT_NE(std::find(arguments.begin(), arguments.end(), "--filename=" + videos.file("old one.wmv")),
              arguments.end());
    EXPECT_NE(std::find(arguments.begin(), arguments.end(), "--attach=4242"), arguments.end());
    EXPECT_EQ(arguments.back(), "--file-filter=All files(*.*) | *.*");
}

TEST_F(ToolFileDialogTest, EveryOtherAnswerChoosesNothing)
{
    videos.write("clip.wmv", "video");
    const std::string longName(250, 'n');
    videos.write(longName + ".wmv", "video");
    struct Case {
        const char* what;
        std::string output;
        int code;
    };
    const Case cases[] = {
        {"cancel", "", 1},
        {"cancel after printing", videos.file("clip.wmv") + "\n", 1},
        {"tool error", videos.file("clip.wmv") + "\n", 255},
        {"prints nothing", "", 0},
        {"prints a bare line feed", "\n", 0},
        {"a file that is not there", videos.file("gone.wmv") + "\n", 0},
        {"a path longer than the buffer", videos.file(longName + ".wmv") + "\n", 0},
        {"far too much", std::string(200000, 'x'), 0},
    };
    for (const Case& c : cases) {
        std::filesystem::remove(bin.file("zenity.args"));
        answeringTool("zenity", c.output, c.code);
        setStart("kept.wmv");
        EXPECT_FALSE(open()) << c.what;
        EXPECT_EQ(chosen(), "kept.wmv") << c.what; // the buffer stays as it was
        EXPECT_FALSE(test::recordedArguments(bin, "zenity").empty()) << c.what;
    }
}

// What the tool writes to its standard error (GTK's and dconf's warnings) reaches
// neither the player's terminal nor the answer, and never holds the tool up.
TEST_F(ToolFileDialogTest, TheToolsWarningsGoNowhere)
{
    videos.write("clip.wmv", "video");
    bin.write("zenity.answer", videos.file("clip.wmv") + "\n");
    test::writeStandInTool(bin, "zenity",
                           "i=0\nwhile [ $i -lt 2000 ]; do echo '(zenity:1): dconf-WARNING **: unable to open "
                           "file' >&2; i=$((i+1)); done\n/bin/cat '" +
                               bin.file("zenity.answer") + "'\n");
    test::ScratchFolder terminal;
    fflush(stderr);
    const int saved = dup(STDERR_FILENO);
    const int capture = ::open(terminal.file("stderr").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ASSERT_GE(capture, 0);
    dup2(capture, STDERR_FILENO);
    close(capture);
    const bool chose = open(60s);
    dup2(saved, STDERR_FILENO);
    close(saved);
    ASSERT_TRUE(chose);
    EXPECT_EQ(chosen(), videos.file("clip.wmv"));
    EXPECT_EQ(terminal.read("stderr"), "");
}

TEST_F(ToolFileDialogTest, AJapaneseNameComesBackInShiftJis)
{
    videos.write("動画 1.mpg", "video");
    answeringTool("zenity", videos.file("動画 1.mpg") + "\n");
    ASSERT_TRUE(open());
    // The folder part is plain ASCII and stays the same; the two characters of the name become the
    // four bytes 93 AE 89 E6.
    EXPECT_EQ(chosen(), videos.path() + "/\x93\xae\x89\xe6 1.mpg");
    // The next dialog starts from it, in the tool's UTF-8.
    ASSERT_TRUE(open());
    const auto arguments = test::recordedArguments(bin, "zenity");
    EXPECT_NE(std::find(arguments.begin(), arguments.end(), "--filename=" + videos.file("動画 1.mpg")),
              arguments.end());
}

TEST_F(ToolFileDialogTest, KdialogStandsInOnlyWithoutZenity)
{
    // The name itself contains a line feed, so only the one at the end of the output may be cut
    // off, not everything after the first.
    videos.write("line\nfeed.avi", "video");
    answeringTool("kdialog", videos.file("line\nfeed.avi") + "\n");
    setStart(videos.file("start.wmv"));
    const auto expected = expectedArguments(false);
    ASSERT_TRUE(open());
    EXPECT_EQ(chosen(), videos.file("line\nfeed.avi"));
    EXPECT_EQ(test::recordedArguments(bin, "kdialog"), expected);
    // The start path is the last argument but one for kdialog, without an option name in front of
    // it.
    EXPECT_EQ(expected[expected.size() - 2], videos.file("start.wmv"));

    // With zenity there, kdialog is not asked, even when zenity fails.
    std::filesystem::remove(bin.file("kdialog.args"));
    answeringTool("zenity", "", 255);
    EXPECT_FALSE(open());
    EXPECT_FALSE(test::recordedArguments(bin, "zenity").empty());
    EXPECT_TRUE(test::recordedArguments(bin, "kdialog").empty());
}

TEST_F(ToolFileDialogTest, NeitherToolPresent)
{
    setStart("kept.wmv");
    // The script folder is empty and is the only place on PATH, so neither tool can be started.
    EXPECT_FALSE(open());
    EXPECT_EQ(chosen(), "kept.wmv");
}

TEST_F(ToolFileDialogTest, AHungToolIsEndedAtTheLimit)
{
    // The script starts a sleeping child, records the child's id and then its own, and waits.
    // Ending the shell alone would leave the child running, so both ids are checked.
    test::writeStandInTool(bin, "zenity",
                           "/bin/sleep 600 &\necho $! > '" + bin.file("pids") + "'\necho $$ >> '" + bin.file("pids") +
                               "'\nwait\n");
    EXPECT_FALSE(open(500ms));
    const std::vector<pid_t> pids = test::recordedPids(bin, "pids");
    ASSERT_EQ(pids.size(), 2u);
    for (pid_t pid : pids) {
        EXPECT_TRUE(test::processEndsSoon(pid)) << pid;
    }
    // If a check above failed, this keeps a process from sleeping on for ten minutes after the
    // test.
    test::killLeftOver(pids);
}

// A quit, or a close of the owner (a signal that ends the program comes as one), ends
// the dialog and its tool at once; it stays queued for the main loop.
TEST_F(ToolFileDialogTest, AQuitOrACloseEndsTheDialogAndTheTool)
{
    struct Case {
        const char* what;
        std::function<void()> request;
        window::MessageKind left; // what the main loop takes next
    };
    const Case cases[] = {
        {"quit", [&] { windows->postQuitMessage(0); }, window::MessageKind::Quit},
        {"close", [&] { windows->post(window::Message{owner, window::MessageKind::Close, 0, 0}); },
         window::MessageKind::Close},
    };
    for (const Case& c : cases) {
        std::filesystem::remove(bin.file("pids"));
        test::writeStandInTool(bin, "zenity", "echo $$ > '" + bin.file("pids") + "'\nexec /bin/sleep 600\n");
        bool asked = false;
        // The request comes once the tool is surely up.
        windows->onIdle = [&] {
            if (!asked && !test::recordedPids(bin, "pids").empty()) {
                asked = true;
                c.request();
            }
        };
        EXPECT_FALSE(open()) << c.what;
        windows->onIdle = nullptr;
        window::Message next;
        ASSERT_TRUE(windows->peekMessage(next)) << c.what;
        EXPECT_EQ(next.kind, c.left) << c.what;
        const std::vector<pid_t> pids = test::recordedPids(bin, "pids");
        ASSERT_EQ(pids.size(), 1u) << c.what;
        EXPECT_TRUE(test::processEndsSoon(pids[0])) << c.what;
        test::killLeftOver(pids);
    }
}

TEST_F(ToolFileDialogTest, TheOwnerIsPaintedWhileTheToolWaits)
{
    videos.write("clip.wmv", "video");
    bin.write("zenity.answer", videos.file("clip.wmv") + "\n");
    // The tool answers only after the dialog has looked at the messages three times.
    test::writeStandInTool(bin, "zenity",
                           "while [ ! -e '" + bin.file("go") + "' ]; do /bin/sleep 0.01; done\n/bin/cat '" +
                               bin.file("zenity.answer") + "'\n");
    // The counter and the script's wait for the file "go" tie the tool's answer to the dialog's
    // own passes, so the order does not hang on timing.
    int passes = 0;
    windows->onIdle = [&] {
        windows->post(window::Message{owner, window::MessageKind::Paint, 0, 0});
        // Each pass posts a key next to the paint, so the checks below see both sides: paints
        // delivered, input dropped.
        windows->post(window::Message{owner, window::MessageKind::KeyDown, 0x2C, 0});
        if (++passes == 3) {
            bin.write("go", "");
        }
    };
    ASSERT_TRUE(open(60s));
    EXPECT_EQ(chosen(), videos.file("clip.wmv"));
    int paints = 0;
    for (const window::Message& message : windows->delivered) {
        EXPECT_NE(message.kind, window::MessageKind::KeyDown); // the owner takes no input meanwhile
        paints += message.kind == window::MessageKind::Paint ? 1 : 0;
    }
    // At least three paints are posted, but the dialog may end before it handles the last one, so
    // two are enough.
    EXPECT_GE(paints, 2);
}

} // namespace
