// The file layer: program path, file search, whole files, text mode, what killed
// replacements leave, and every call naming the file system's file for a game path
// under an outside name.
#include "platform/files/Files.h"
#include "platform/text/SystemPath.h"

#include "support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <vector>

namespace {

namespace files = platform::files;

// Runs the file functions against real files in a scratch folder that each test makes for itself.
// Contents are checked from both sides: the folder's read and write see the raw bytes, while the
// text functions convert line ends. Missing files and folders are reported by a false or empty
// result. The descriptor count serves the leak test.
int openDescriptorCount()
{
    int count = 0;
    // Listing the folder opens a descriptor of its own, which is counted too. That cancels out as
    // long as two counts are compared with each other.
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
        ++count;
    }
    return count;
}

TEST(Files, SeparatorIsSlash)
{
    EXPECT_EQ(files::SEPARATOR, '/');
}

TEST(Files, ProgramFilePathIsThisTestProgram)
{
    const std::string path = files::programFilePath();
    ASSERT_FALSE(path.empty());
    EXPECT_EQ(path.front(), '/');
    // Compares the identity of the files, not the spelling of the paths, so links do not matter.
    EXPECT_TRUE(std::filesystem::equivalent(path, "/proc/self/exe"));
}

TEST(Files, FindFirstMatchesFilesFoldersAndWildcards)
{
    test::ScratchFolder dir;
    dir.write("aaa.ico", "icon");
    dir.write("stage1.txt", "");
    std::filesystem::create_directory(dir.file("Media"));
    dir.write("Media/option.ini", "x");

    struct Case {
        std::string pattern;
        bool found;
    };
    const Case cases[] = {
        {dir.file("aaa.ico"), true},
        {dir.file("bbb.ico"), false},
        {dir.file("Media"), true},              // a folder counts
        {dir.file("*.ico"), true},
        {dir.file("a?a.ico"), true},
        {dir.file("a?.ico"), false},            // "?" is exactly one byte
        {dir.file("stage*.txt"), true},
        {dir.file("*.png"), false},
        {dir.file("Media/*"), true},
        {dir.file("M*/option.ini"), false},     // wildcards only in the last component
        {dir.file("[a]aa.ico"), false},         // no character classes
        {dir.file("AAA.ICO"), false},           // the platform's names are case-sensitive
        {dir.file("Media/"), false},            // no name to search for
        {dir.file("nowhere/aaa.ico"), false},
        {"", false},
    };
    // The pattern is printed on a mismatch, as the rows share this one check.
    for (const Case& c : cases) {
        EXPECT_EQ(files::findFirst(c.pattern), c.found) << c.pattern;
    }
}

TEST(Files, FindFirstLeavesNothingOpen)
{
    test::ScratchFolder dir;
    dir.write("a.txt", "");
    // Taken after the folder is set up, so that only the searches can change the count.
    const int before = openDescriptorCount();
    for (int i = 0; i < 200; ++i) {
        ASSERT_TRUE(files::findFirst(dir.file("*.txt")));
        // A path without wildcards is searched as well, so neither kind of pattern may leave a
        // descriptor behind.
        ASSERT_TRUE(files::findFirst(dir.path()));
    }
    EXPECT_EQ(openDescriptorCount(), before);
}

TEST(Files, FindIgnoringCaseTakesTheExactNameFirstThenOneDifferingInCaseOnly)
{
    test::ScratchFolder dir;
    std::filesystem::create_directories(dir.file("Model/Textures"));
    dir.write("Model/Textures/hull.png", "");
    dir.write("Model/Textures/HULL.png", "");
    dir.write("Model/deck.PNG", "");
    dir.write("Model/\xe8\xa1\xa8.png", "");
    struct Case {
        std::string asked;
        std::string found; // "" for nothing
    };
    const Case cases[] = {
        {"Model/Textures/hull.png", "Model/Textures/hull.png"},  // as written, though another differs in case
        {"Model/Textures/Hull.png", "Model/Textures/HULL.png"},  // the least of the two by bytes
        {"model/textures/HULL.PNG", "Model/Textures/HULL.png"},  // the folders too
        {"Model/deck.png", "Model/deck.PNG"},
        {"Model/./DECK.png", "Model/./deck.PNG"},
        {"Model/Textures/../Deck.png", "Model/Textures/../deck.PNG"},
        {"Model/\x95\x5c.PNG", "Model/\x95\x5c.png"},                // letters fold, other bytes stay (表 in the game's Shift-JIS)
        {"Model/\xc8\xa1\xa8.png", ""},
        {"Model/deck.png/x", ""},                                // a file is no folder
        {"Model/decks.png", ""},
        {"Other/deck.png", ""},
        {"Model/", "Model/"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.asked);
        const std::optional<std::string> found = files::findIgnoringCase(dir.file(c.asked));
        if (c.found.empty()) {
            EXPECT_FALSE(found.has_value());
        } else {
            EXPECT_EQ(found.value_or("nothing"), dir.file(c.found));
        }
    }
    EXPECT_FALSE(files::findIgnoringCase("").has_value());
}

TEST(Files, WholeFileRoundTripKeepsEveryByte)
{
    test::ScratchFolder dir;
    // The explicit length keeps the zero byte, where the constructor would otherwise stop. CR LF
    // and 0x1A are included because text mode would change them and whole files must not.
    const std::string bytes("a\0b\r\n\x1A\xFF", 7);
    ASSERT_TRUE(files::writeWholeFile(dir.file("f.bin"), bytes));
    EXPECT_EQ(dir.read("f.bin"), bytes);
    const auto back = files::readWholeFile(dir.file("f.bin"));
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(std::string(back->begin(), back->end()), bytes);
}

TEST(Files, ReadWholeFileRefusesMissingFilesAndFolders)
{
    test::ScratchFolder dir;
    EXPECT_FALSE(files::readWholeFile(dir.file("missing")).has_value());
    EXPECT_FALSE(files::readWholeFile(dir.path()).has_value());
    // The parent folders do not exist, and writing does not create them.
    EXPECT_FALSE(files::writeWholeFile(dir.file("no/such/folder"), std::string_view("x")));
}

// A FIFO without a writer and a device that never ends are refused at once (the test
// would hang otherwise); a file over the caller's limit is refused whole, one at the
// limit is read.
TEST(Files, ReadWholeFileTakesOnlyRegularFilesUpToTheLimit)
{
    test::ScratchFolder dir;
    ASSERT_EQ(mkfifo(dir.file("fifo").c_str(), 0644), 0);
    files::InputFile file;
    EXPECT_FALSE(file.open(dir.file("fifo")));
    EXPECT_FALSE(files::readWholeFile(dir.file("fifo")).has_value());
    EXPECT_FALSE(files::readTextFile(dir.file("fifo")).has_value());
    EXPECT_FALSE(files::readWholeFile("/dev/zero").has_value());

    dir.write("ten", "0123456789");
    EXPECT_FALSE(files::readWholeFile(dir.file("ten"), 9).has_value());
    EXPECT_FALSE(files::readTextFile(dir.file("ten"), 9).has_value());
    const auto atLimit = files::readWholeFile(dir.file("ten"), 10);
    ASSERT_TRUE(atLimit.has_value());
    EXPECT_EQ(atLimit->size(), 10u);

    // A sparse file past the default limit gets no buffer of its size.
    {
        std::ofstream giant(dir.file("giant"), std::ios::binary);
    }
    std::filesystem::resize_file(dir.file("giant"), files::WHOLE_FILE_LIMIT + 1);
    EXPECT_FALSE(files::readWholeFile(dir.file("giant")).has_value());
}

TEST(Files, WriteWholeFileTruncates)
{
    test::ScratchFolder dir;
    dir.write("f", "a much longer old content");
    ASSERT_TRUE(files::writeWholeFile(dir.file("f"), std::string_view("new")));
    EXPECT_EQ(dir.read("f"), "new");
}

TEST(Files, TextModeOnReading)
{
    struct Case {
        std::string raw;
        std::string text;
    };
    // The literal "ab\x1A" "cd" is split because a hex escape takes every hex digit after it, and
    // c and d are such digits. The last row needs its length of 3 to carry the zero byte through.
    const Case cases[] = {
        {"a\r\nb\r\n", "a\nb\n"},
        {"a\nb", "a\nb"},
        {"a\rb", "a\rb"},          // a lone CR stays
        {"a\r\r\n", "a\r\n"},      // only the CR right before LF goes
        {"a\r", "a\r"},            // CR at the very end stays
        {"ab\x1A" "cd", "ab"},     // 0x1A ends the text
        {"\x1A", ""},
        {"", ""},
        {std::string("a\0b", 3), std::string("a\0b", 3)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(files::textFromDisk(c.raw), c.text) << c.raw;
    }
}

TEST(Files, TextModeOnWriting)
{
    struct Case {
        std::string text;
        std::string raw;
    };
    // Every LF gains a CR without a look at what stands before it, so "a\r\n" becomes "a\r\r\n".
    // Reading drops just one CR again, which restores the original text.
    const Case cases[] = {
        {"a\nb\n", "a\r\nb\r\n"},
        {"a\r\n", "a\r\r\n"},      // as the runtime writes it
        {"", ""},
        {"\n\n", "\r\n\r\n"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(files::textToDisk(c.text), c.raw);
    }
}

TEST(Files, TextFilesRoundTrip)
{
    test::ScratchFolder dir;
    ASSERT_TRUE(files::writeTextFile(dir.file("t.txt"), "HighScore=000000001234\n"));
    // Reads the raw bytes, so the CR is visible here, while readTextFile below removes it.
    EXPECT_EQ(dir.read("t.txt"), "HighScore=000000001234\r\n");
    const auto text = files::readTextFile(dir.file("t.txt"));
    ASSERT_TRUE(text.has_value());
    EXPECT_EQ(*text, "HighScore=000000001234\n");
    EXPECT_FALSE(files::readTextFile(dir.file("missing.txt")).has_value());
}

TEST(Files, InputFileReadsInPieces)
{
    test::ScratchFolder dir;
    dir.write("f", "0123456789");
    files::InputFile file;
    ASSERT_TRUE(file.open(dir.file("f")));
    EXPECT_EQ(file.size(), 10u);
    char buffer[16] = {};
    EXPECT_EQ(file.read(buffer, 4), 4u);
    // Asks for 16 bytes but gets the 6 that are left; a short count is no error, and the next read
    // returns 0 for the end.
    EXPECT_EQ(file.read(buffer + 4, 16), 6u);
    EXPECT_EQ(std::string(buffer, 10), "0123456789");
    EXPECT_EQ(file.read(buffer, 4), 0u);
    file.close();
    EXPECT_FALSE(file.isOpen());
    // Opens through the object that was just closed, and the failure is reported by the return
    // value.
    EXPECT_FALSE(file.open(dir.file("missing")));
}

TEST(Files, GamePathsNameTheFileSystemsFiles)
{
    test::ScratchFolder dir;
    // As the file system spells them; the twins are the same bytes read as UTF-8 and as Shift-JIS.
    const std::string folders[] = {"plain", "Vid\xc3\xa9os", "ビデオ", "\xc3\xa9", "\xef\xbe\x83\xef\xbd\xa9",
                                   "\xf0\x9f\x8e\xac", "caf\xe9"};
    for (const std::string& folder : folders) {
        std::filesystem::create_directory(dir.file(folder));
        dir.write(folder + "/映像.txt", folder);
    }
    for (const std::string& folder : folders) {
        const std::string game = platform::text::gamePath(dir.file(folder));
        EXPECT_TRUE(files::findFirst(game + "/" + platform::text::gamePath("映像.txt"))) << folder;
        EXPECT_TRUE(files::findFirst(game + "/*.txt")) << folder;
        EXPECT_TRUE(files::findFirst(game + "/\x89?\x91\x9c.txt")) << folder; // "?" stands for one byte
        const auto bytes = files::readWholeFile(game + "/\x89" "f\x91\x9c.txt");
        ASSERT_TRUE(bytes.has_value()) << folder;
        EXPECT_EQ(std::string(bytes->begin(), bytes->end()), folder);
        ASSERT_TRUE(files::writeWholeFile(game + "/new.ini", "w"));
        EXPECT_EQ(dir.read(folder + "/new.ini"), "w") << folder;
        ASSERT_TRUE(files::replaceTextFile(game + "/new.ini", "r\n"));
        EXPECT_EQ(dir.read(folder + "/new.ini"), "r\r\n") << folder;
        EXPECT_TRUE(files::isUnreadable(game)) << folder; // a folder is no file to read
        EXPECT_EQ(files::findIgnoringCase(game + "/NEW.INI"), game + "/new.ini") << folder;
        dir.write(folder + "/new.ini" + std::string(files::REPLACEMENT_MARK) + "abcdef", "left");
        files::removeLeftOverReplacements(game + "/new.ini");
        EXPECT_FALSE(std::filesystem::exists(dir.file(folder + "/new.ini" + std::string(files::REPLACEMENT_MARK) + "abcdef")))
            << folder;
    }
    EXPECT_EQ(platform::text::gamePath(dir.file("plain")), dir.file("plain")); // ASCII as it is
}

} // namespace

// A killed replacement leaves its temporary file unlocked; one still being written holds
// its lock. Only the first kind goes, and only the file's own.
TEST(Files, LeftOverReplacementsGoWhileAWriteInProgressStays)
{
    namespace fs = std::filesystem;
    test::ScratchFolder dir;
    fs::create_directory(dir.file("d"));
    fs::create_symlink("d/real.ini", dir.file("option.ini"));
    const std::string mark(files::REPLACEMENT_MARK);
    const std::vector<std::string> written = {"d/real.ini",           "d/real.ini" + mark + "Killed",
                                              "d/real.ini" + mark + "InWork", "d/real.ini" + mark + "TooLong",
                                              "d/real.ini.backup",    "d/other.ini" + mark + "Killed",
                                              "option.ini" + mark + "Killed"};
    for (const std::string& name : written) {
        dir.write(name, "HighScore=0000");
    }
    fs::create_directory(dir.file("d/real.ini" + mark + "Folder"));
    // Another program's write in progress: a lock of its own on the file.
    const int inWork = ::open(dir.file("d/real.ini" + mark + "InWork").c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(inWork, 0);
    ASSERT_EQ(::flock(inWork, LOCK_EX), 0);
    const int before = openDescriptorCount();

    files::removeLeftOverReplacements(dir.file("option.ini"));

    EXPECT_EQ(openDescriptorCount(), before);
    ::close(inWork);
    std::vector<std::string> left;
    for (const auto& entry : fs::directory_iterator(dir.file("d"))) {
        left.push_back(entry.path().filename().string());
    }
    std::sort(left.begin(), left.end());
    const std::vector<std::string> expected = {"other.ini" + mark + "Killed", "real.ini", "real.ini.backup",
                                               "real.ini" + mark + "Folder", "real.ini" + mark + "InWork",
                                               "real.ini" + mark + "TooLong"};
    EXPECT_EQ(left, expected);
    // Beside the link itself nothing is the linked file's.
    EXPECT_TRUE(fs::exists(dir.file("option.ini" + mark + "Killed")));
}
