// Text-line files: the line-buffer rule, text mode, parsing and key=value access.
#include "framework/text/TextLines.h"

#include "platform/fake/FakeInternet.h"
#include "support/FakeBackendTest.h"
#include "support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>
#include <vector>

namespace {

std::vector<std::string> linesOf(const TextLines& t)
{
    std::vector<std::string> out;
    for (int i = 0; i < t.lineCount(); ++i) {
        out.push_back(t.lineAt(i));
    }
    return out;
}

using Lines = std::vector<std::string>;

TEST(TextLines, LoadFileOfBytesOnDisk)
{
    struct Case {
        const char* what;
        std::string bytes;
        Lines lines;
    };
    // These lengths sit on either side of the longest line loadFile takes. A line of 1023 bytes
    // loads; one of 1024 ends the load, so the cases expect the lines before it, neither it nor
    // "last", and still a true result.
    const std::string l1023(1023, 'x');
    const std::string l1024(1024, 'y');
    // The 0x1A literal is split because the hex escape would otherwise take the c after it as
    // another digit. The NUL case passes its length, 8, since a plain char pointer would end at
    // the NUL.
    const Case cases[] = {
        {"no final line feed", "HighScore=000000001234", {"HighScore=000000001234"}},
        {"CR LF", "a\r\nb\r\n", {"a", "b"}},
        {"lone LF", "a\nb\n", {"a", "b"}},
        {"empty line inside", "a\n\nb", {"a", "", "b"}},
        {"lone CR stays", "a\rb\n", {"a\rb"}},
        {"0x1A ends the file", "a\nb\x1A" "c\nd\n", {"a", "b"}},
        {"NUL cuts a line", std::string("ab\0cd\nef", 8), {"ab", "ef"}},
        {"empty file", "", {}},
        {"only a line feed", "\n", {""}},
        {"1023-byte second line", "first\n" + l1023 + "\nlast", {"first", l1023, "last"}},
        {"1023 bytes then the end", "first\n" + l1023, {"first", l1023}},
        {"1023 bytes then CR LF", "first\r\n" + l1023 + "\r\nlast\r\n", {"first", l1023, "last"}},
        {"1024-byte second line", "first\n" + l1024 + "\nlast", {"first"}},
        {"1024 bytes, no break", l1024, {}},
        {"lead byte before the line break", "\x81\na\n", {"\x81", "a"}},
    };
    test::ScratchFolder dir;
    for (const Case& c : cases) {
        dir.write("f.txt", c.bytes);
        TextLines t;
        t.addLine("old");
        EXPECT_TRUE(t.loadFile(dir.file("f.txt"))) << c.what;
        EXPECT_EQ(linesOf(t), c.lines) << c.what;
    }
}

TEST(TextLines, LoadOfAMissingFileEmptiesTheList)
{
    test::ScratchFolder dir;
    TextLines t;
    t.addLine("a");
    t.addLine("b");
    // A failed load is expected to drop both lines, unlike a failed loadFromUrl, which keeps them.
    EXPECT_FALSE(t.loadFile(dir.file("missing.ini")));
    EXPECT_EQ(t.lineCount(), 0);
    EXPECT_FALSE(t.loadFile(dir.path())); // a folder is no text file
    // Opening a FIFO for reading normally waits for a writer, and there is none here, so a plain
    // open would hang the test. If the FIFO were not made, the next check would pass for a merely
    // missing file.
    ASSERT_EQ(mkfifo(dir.file("fifo.ini").c_str(), 0644), 0);
    EXPECT_FALSE(t.loadFile(dir.file("fifo.ini"))); // nor a FIFO, read or not
    // A file past the limit (sparse: no disk taken) is damaged and loads nothing.
    dir.write("giant.ini", "HighScore=000000001234\r\n");
    // The valid first line is there so that a partial load would show up as a count of 1 instead
    // of 0.
    std::filesystem::resize_file(dir.file("giant.ini"), TextLines::MAX_FILE_BYTES + 1);
    EXPECT_FALSE(t.loadFile(dir.file("giant.ini")));
    EXPECT_EQ(t.lineCount(), 0);
}

TEST(TextLines, SaveFileWritesCrLf)
{
    test::ScratchFolder dir;
    TextLines t;
    t.setValue("HighScore", "000000001234");
    ASSERT_TRUE(t.saveFile(dir.file("option.ini")));
    EXPECT_EQ(dir.read("option.ini"), "HighScore=000000001234\r\n");

    // An empty list still makes a file of zero bytes and cuts an existing one to nothing.
    TextLines empty;
    ASSERT_FALSE(std::filesystem::exists(dir.file("new.ini")));
    ASSERT_TRUE(empty.saveFile(dir.file("new.ini")));
    EXPECT_TRUE(std::filesystem::exists(dir.file("new.ini")));
    EXPECT_EQ(dir.read("new.ini"), "");
    dir.write("old.ini", "old content");
    ASSERT_TRUE(empty.saveFile(dir.file("old.ini")));
    EXPECT_EQ(dir.read("old.ini"), "");

    EXPECT_FALSE(t.saveFile(dir.file("no/such/folder/option.ini")));
}

TEST(TextLines, SaveAndLoadRoundTrip)
{
    test::ScratchFolder dir;
    TextLines t;
    // The third line has double-byte characters whose second bytes are 5B and 5C, the ASCII
    // bracket and backslash, and must come back byte for byte. The empty line must not vanish
    // either.
    for (const char* line : {"a=1", "", "\x83\x51\x81\x5B\x83\x80=\x95\x5C", "b"}) {
        t.addLine(line);
    }
    ASSERT_TRUE(t.saveFile(dir.file("r.txt")));
    TextLines back;
    ASSERT_TRUE(back.loadFile(dir.file("r.txt")));
    EXPECT_EQ(linesOf(back), linesOf(t));
}

TEST(TextLines, ParseText)
{
    struct Case {
        std::string text;
        Lines lines;
    };
    // The rules differ from loadFile: a final line break leaves an empty last line, so two breaks
    // give three lines and empty text gives one; a NUL stays in its line; 5000 bytes fit in one
    // line; and a lead byte joins with the line feed after it, where loadFile splits.
    const Case cases[] = {
        {"", {""}},
        {"a\r\nb\r\n", {"a", "b", ""}},
        {"a\rb", {"a\rb"}},
        {"a\r", {"a\r"}},                          // a CR at the very end stays
        {std::string("a\0b\nc", 5), {std::string("a\0b", 3), "c"}},
        {"\x81\nb\nc", {"\x81\nb", "c"}},          // a lead byte takes the line feed
        {"x\n\ny", {"x", "", "y"}},
        {std::string(5000, 'z'), {std::string(5000, 'z')}},
    };
    for (const Case& c : cases) {
        TextLines t;
        t.addLine("old");
        t.parseText(c.text);
        EXPECT_EQ(linesOf(t), c.lines);
    }
}

TEST(TextLines, KeysAndValues)
{
    TextLines t;
    t.parseText("a=b=c\n HighScore=1\nhighscore=2\nnothing\n=lead\nk=first\nk=second");
    struct Case {
        int index;
        std::string key;
        std::string value;
    };
    const Case cases[] = {
        {0, "a", "b=c"}, {1, " HighScore", "1"}, {2, "highscore", "2"}, {3, "", ""}, {4, "", "lead"},
        {5, "k", "first"}, {-1, "", ""}, {t.lineCount(), "", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(t.keyAt(c.index), c.key) << c.index;
        EXPECT_EQ(t.valueAt(c.index), c.value) << c.index;
    }
    EXPECT_EQ(t.indexOfKey("HighScore"), -1);
    EXPECT_EQ(t.getValue("HighScore"), "");
    EXPECT_EQ(t.indexOfKey(""), 3);             // the first line without "="
    EXPECT_EQ(t.indexOfKey("k"), 5);
    EXPECT_EQ(t.getValue("k"), "first");
    EXPECT_EQ(t.getValue("a"), "b=c");
}

TEST(TextLines, EqualsSignInsideADoubleByteCharacterIsNoSeparator)
{
    TextLines t;
    // The lead byte 81 claims the = at offset 1, so the separator is the one at offset 3.
    t.addLine("\x81=x=y"); // 81 3D is one character
    EXPECT_EQ(t.keyAt(0), "\x81=x");
    EXPECT_EQ(t.valueAt(0), "y");
}

TEST(TextLines, SetValueReplacesTheFirstOrAppends)
{
    TextLines t;
    t.parseText("k=1\nother\nk=2");
    t.setValue("k", "9");
    EXPECT_EQ(linesOf(t), (Lines{"k=9", "other", "k=2"}));
    // A line set longer or shorter moves the lines after it and nothing else.
    t.setLine(1, "a longer line");
    EXPECT_EQ(linesOf(t), (Lines{"k=9", "a longer line", "k=2"}));
    t.setLine(0, "");
    EXPECT_EQ(linesOf(t), (Lines{"", "a longer line", "k=2"}));
    EXPECT_EQ(t.toText(), "\na longer line\nk=2\n");
    t.setLine(0, "k=9");
    t.setLine(1, "other");
    t.setValue("new", "x");
    EXPECT_EQ(t.lineAt(3), "new=x");
    // The smallest int is written as a subtraction because 2147483648 does not fit an int. This
    // call appends n at index 4 and the next one replaces it, hence five lines at the end.
    t.setValueInt("n", -2147483647 - 1);
    EXPECT_EQ(t.getValue("n"), "-2147483648");
    t.setValueInt("n", 42);
    EXPECT_EQ(t.getValue("n"), "42");
    EXPECT_EQ(t.lineCount(), 5);
}

TEST(TextLines, LineAccessOutsideTheList)
{
    TextLines t;
    t.parseText("a\nb");
    // Neither index may change the list; 2 is one past the end, so setLine does not append.
    t.setLine(-1, "x");
    t.setLine(2, "x");
    EXPECT_EQ(linesOf(t), (Lines{"a", "b"}));
    t.setLine(1, "c");
    EXPECT_EQ(linesOf(t), (Lines{"a", "c"}));
    EXPECT_EQ(t.lineAt(-1), "");
    EXPECT_EQ(t.lineAt(2), "");
    EXPECT_EQ(t.toText(), "a\nc\n");
    t.clear();
    EXPECT_EQ(t.toText(), "");
}

TEST(TextLines, CopyFrom)
{
    TextLines a;
    a.parseText("1\n2");
    TextLines b;
    b.parseText("x");
    b.copyFrom(a);
    EXPECT_EQ(linesOf(b), (Lines{"1", "2"}));
    // Copying a list onto itself must keep it; clearing the target before reading the source would
    // lose both lines.
    a.copyFrom(a);
    EXPECT_EQ(linesOf(a), (Lines{"1", "2"}));
}

class TextLinesFromUrl : public FakeBackendTest {};

TEST_F(TextLinesFromUrl, DownloadedTextBecomesShiftJisLines)
{
    auto& net = platform::fake::fakeInternet();
    // The pair A4 A2 must become 82 A0, while the second page already holds 82 A0 and must stay as
    // it is. Lines split as in parseText, so that page's final line feed leaves an empty last
    // line.
    net.pages["http://example.test/euc"] = "a=\xA4\xA2\r\nb"; // EUC-JP "あ"
    net.pages["http://example.test/sjis"] = "\x82\xA0\n";
    TextLines t;
    ASSERT_TRUE(t.loadFromUrl("http://example.test/euc", "Agent"));
    EXPECT_EQ(linesOf(t), (Lines{"a=\x82\xA0", "b"}));
    EXPECT_EQ(net.agents.back(), "Agent");
    ASSERT_TRUE(t.loadFromUrl("http://example.test/sjis", "Agent"));
    EXPECT_EQ(linesOf(t), (Lines{"\x82\xA0", ""}));
}

TEST_F(TextLinesFromUrl, NothingDownloadedKeepsTheLines)
{
    auto& net = platform::fake::fakeInternet();
    net.pages["http://example.test/empty"] = "";
    TextLines t;
    t.addLine("kept");
    EXPECT_FALSE(t.loadFromUrl("http://example.test/empty", "A"));
    EXPECT_FALSE(t.loadFromUrl("http://example.test/missing", "A"));
    EXPECT_EQ(linesOf(t), (Lines{"kept"}));
}

TEST_F(TextLinesFromUrl, TextEndsAtTheFirstNul)
{
    auto& net = platform::fake::fakeInternet();
    // The length 6 keeps the NUL and the bytes after it in the page, so the test can show that c
    // is cut off.
    net.pages["http://example.test/nul"] = std::string("a\nb\0c\n", 6);
    TextLines t;
    ASSERT_TRUE(t.loadFromUrl("http://example.test/nul", "A"));
    EXPECT_EQ(linesOf(t), (Lines{"a", "b"}));
}

} // namespace
