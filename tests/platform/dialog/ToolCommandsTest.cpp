// The argument vectors for zenity and kdialog, file dialogs and message boxes: every
// text one argument, in UTF-8, the start path absolute, the owner's window attached
// when it has one.
#include "platform/dialog/ToolCommands.h"

#include <gtest/gtest.h>

#include <array>

namespace {

using namespace platform::dialog;

// Given as Shift-JIS bytes, while the expected arguments hold the UTF-8 form, so the tests also
// cover the conversion.
const std::string TITLE_SJIS = "\x83\x74\x83\x40\x83\x43\x83\x8b\x82\xf0\x8a\x4a\x82\xad"; // ファイルを開く

struct GameRequest {
    std::array<char, 260> buffer{};
    OpenFileRequest request;

    // The buffer begins filled with zeros, so a start path shorter than 260 bytes is terminated
    // without further work. The copy is not bounded, so callers must keep to that length.
    explicit GameRequest(const std::string& start)
    {
        std::copy(start.begin(), start.end(), buffer.begin());
        request.filters = {{"wmv(*.wmv)", "*.wmv"}, {"avi(*.avi)", "*.avi"}, {"mpg(*.mpg)", "*.mpg"},
                           {"All files(*.*)", "*.*"}};
        request.fileName = buffer;
        request.title = TITLE_SJIS;
        request.flags = flag::FILE_MUST_EXIST;
        request.defaultExtension = "wmv";
    }
};

TEST(ToolCommands, ZenityGetsTheGameRequest)
{
    // Quotes, semicolon and $( ) are expected back unchanged: each vector element is one whole
    // argument, so nothing is quoted for a shell.
    GameRequest game("/v/a \"b\" 'c'; $(x).wmv");
    const auto arguments = zenityArguments(toolRequestFor(game.request, 0, "/cwd"));
    const std::vector<std::string> expected = {
        "zenity",
        "--file-selection",
        "--title=ファイルを開く",
        "--filename=/v/a \"b\" 'c'; $(x).wmv",
        "--file-filter=wmv(*.wmv) | *.wmv",
        "--file-filter=avi(*.avi) | *.avi",
        "--file-filter=mpg(*.mpg) | *.mpg",
        "--file-filter=All files(*.*) | *.*",
    };
    EXPECT_EQ(arguments, expected);
}

TEST(ToolCommands, KdialogGetsTheGameRequest)
{
    GameRequest game("/v/a b.wmv");
    const auto arguments = kdialogArguments(toolRequestFor(game.request, 0, "/cwd"));
    // Where zenity takes one option per filter with the label first, kdialog takes all filters in
    // a single argument, one per line, with the pattern first.
    const std::vector<std::string> expected = {
        "kdialog", "--title", "ファイルを開く", "--getopenfilename", "/v/a b.wmv",
        "*.wmv|wmv(*.wmv)\n*.avi|avi(*.avi)\n*.mpg|mpg(*.mpg)\n*.*|All files(*.*)",
    };
    EXPECT_EQ(arguments, expected);
}

TEST(ToolCommands, StartPathAndOwner)
{
    struct Case {
        std::string start;
        std::uint64_t parent;
        std::vector<std::string> zenityExtra;
        std::vector<std::string> kdialogExtra;
        std::string kdialogStart;
    };
    // A parent of 0 means no owner window and adds no option. With an empty start zenity gets no
    // --filename at all, but kdialog still gets an empty argument, because its start path is
    // positional and the filter must stay in second place.
    const Case cases[] = {
        {"", 0, {}, {}, ""},
        // A relative name, even one that looks like an option, starts in the current folder.
        {"-rf x.wmv", 0, {"--filename=/c d/-rf x.wmv"}, {}, "/c d/-rf x.wmv"},
        {"/abs.wmv", 77, {"--filename=/abs.wmv", "--modal", "--attach=77"}, {"--attach", "77"}, "/abs.wmv"},
        {"\x93\xae\x89\xe6.wmv", 0, {"--filename=/c d/動画.wmv"}, {}, "/c d/動画.wmv"},
    };
    for (const Case& c : cases) {
        GameRequest game(c.start);
        game.request.filters = {{"a|b", "*.x;*.y"}};
        const ToolRequest tool = toolRequestFor(game.request, c.parent, "/c d");
        std::vector<std::string> zenity = {"zenity", "--file-selection", "--title=ファイルを開く"};
        zenity.insert(zenity.end(), c.zenityExtra.begin(), c.zenityExtra.end());
        // The semicolon between patterns becomes a space for both tools. The bar in the label is
        // replaced only for zenity, where the label comes before the separator.
        zenity.push_back("--file-filter=a b | *.x *.y"); // the tools' own separators cannot split a filter
        EXPECT_EQ(zenityArguments(tool), zenity) << c.start;
        std::vector<std::string> kdialog = {"kdialog", "--title", "ファイルを開く"};
        kdialog.insert(kdialog.end(), c.kdialogExtra.begin(), c.kdialogExtra.end());
        // The attach option goes ahead of --getopenfilename, whose two values must follow it
        // directly. The label comes last here and keeps its bar: "*.x *.y|a|b".
        kdialog.insert(kdialog.end(), {"--getopenfilename", c.kdialogStart, "*.x *.y|a|b"});
        EXPECT_EQ(kdialogArguments(tool), kdialog) << c.start;
    }
}

TEST(ToolCommands, AStartPathWithoutItsZeroEndsAtTheBuffer)
{
    // All four bytes are in use and no zero follows, so reading has to stop at the buffer's size.
    std::array<char, 4> buffer = {'/', 'a', 'b', 'c'};
    OpenFileRequest request;
    request.fileName = buffer;
    EXPECT_EQ(toolRequestFor(request, 0, "/").startPath, "/abc");
}

// A message box: markup characters, quotes and a leading dash stay text; OK and
// Cancel where the box has them; attached to the owner's window when it has one.
TEST(ToolCommands, MessageBoxes)
{
    struct Case {
        ToolMessage message;
        std::vector<std::string> zenity;
        std::vector<std::string> kdialog;
    };
    const std::string text = "<b>&amp;</b> \"x\" -rf\n2";
    // The fields are text, title, whether there is a Cancel button, and the owner's window. With
    // Cancel the box becomes a question, whose two buttons are labelled OK and Cancel explicitly.
    // --no-markup keeps zenity from reading <b> and &amp; as formatting. The title "-q" is joined
    // to its option for zenity and follows --title as its value for kdialog.
    const Case cases[] = {
        {{text, "エラー", false, 0},
         {"zenity", "--info", "--title=エラー", "--text=" + text, "--no-markup", "--ok-label=OK"},
         {"kdialog", "--title", "エラー", "--msgbox", text}},
        {{"終了しますか？", "-q", true, 77},
         {"zenity", "--question", "--title=-q", "--text=終了しますか？", "--no-markup", "--ok-label=OK",
          "--cancel-label=Cancel", "--modal", "--attach=77"},
         {"kdialog", "--title", "-q", "--attach", "77", "--yes-label", "OK", "--no-label", "Cancel", "--yesno",
          "終了しますか？"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(zenityMessageArguments(c.message), c.zenity) << c.message.text;
        EXPECT_EQ(kdialogMessageArguments(c.message), c.kdialog) << c.message.text;
    }
}

} // namespace
