// Seconds clock, special folders, file types, shell open and the download
// buffer contract (on the scripted internet; tests/real uses a real server).
#include "framework/system/SecondsClock.h"
#include "framework/system/SystemUtilities.h"

#include "platform/fake/FakeInternet.h"
#include "support/EnvironmentOverride.h"
#include "support/FakeBackendTest.h"
#include "support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <thread>
#include <vector>

namespace {

TEST(SecondsNow, CounterOverFrequencyElseTicks)
{
    EXPECT_EQ(secondsFromCounter(true, 3000000000LL, 1000000000LL, 5), 3.0);
    // The division has to be done in floating point; whole numbers would give 0.
    EXPECT_EQ(secondsFromCounter(true, 1, 3, 5), 1.0 / 3.0);
    EXPECT_EQ(secondsFromCounter(false, 123, 1000, 1234), 1.234);
    EXPECT_EQ(secondsFromCounter(true, 123, 0, 2500), 2.5);     // no frequency: ticks
    // The tick count is unsigned: its largest value is about 4.29 million seconds, not a negative
    // time.
    EXPECT_EQ(secondsFromCounter(false, 0, 0, 0xFFFFFFFFU), 4294967.295);
}

TEST(SecondsNow, NeverRunsBackwards)
{
    const double a = secondsNow();
    const double b = secondsNow();
    // Two calls may fall on the same reading, so equal values are allowed.
    EXPECT_GE(b, a);
    EXPECT_GT(a, 0.0);
}

// HOME and the XDG variables pointed into a scratch folder.
class UserFolders : public ::testing::Test {
protected:
    // Clears the variables that could redirect a folder, so the results do not depend on the
    // settings of the user running the tests.
    void SetUp() override
    {
        env.set("HOME", home.path());
        env.unset("XDG_CONFIG_HOME");
        env.unset("XDG_DATA_HOME");
        env.unset("XDG_CACHE_HOME");
        for (const char* name : {"XDG_DESKTOP_DIR", "XDG_DOCUMENTS_DIR", "XDG_MUSIC_DIR", "XDG_VIDEOS_DIR",
                                 "XDG_PICTURES_DIR", "XDG_TEMPLATES_DIR"}) {
            env.unset(name);
        }
    }

    test::ScratchFolder home;
    test::EnvironmentOverride env;
};

TEST_F(UserFolders, SpecialFoldersFromUserDirs)
{
    std::filesystem::create_directories(home.file(".config"));
    // The lines differ in form on purpose: $HOME with a carriage return at the end, an absolute
    // path, a blank escaped by a backslash, and an unquoted relative path that must be refused.
    home.write(".config/user-dirs.dirs",
               "# written by xdg-user-dirs-update\n"
               "XDG_DESKTOP_DIR=\"$HOME/Schreibtisch\"\r\n"
               "XDG_DOCUMENTS_DIR=\"/data/docs\"\n"
               "XDG_MUSIC_DIR=\"$HOME/My\\ Music\"\n"
               "XDG_VIDEOS_DIR=relative/not/allowed\n");
    struct Case {
        int folder;
        std::string path;
    };
    // Desktop, documents and the media folders come from the file above. The others derive from
    // HOME because the XDG variables are unset, and fonts are a folder inside the local data
    // folder.
    const Case cases[] = {
        {CSIDL_DESKTOP, home.file("Schreibtisch")},
        {CSIDL_DESKTOPDIRECTORY, home.file("Schreibtisch")},
        {CSIDL_PERSONAL, "/data/docs"},
        {CSIDL_MYMUSIC, home.file("My Music")},
        {CSIDL_MYVIDEO, ""},                          // an unusable line resolves nothing
        {CSIDL_MYPICTURES, ""},
        {CSIDL_APPDATA, home.file(".config")},
        {CSIDL_LOCAL_APPDATA, home.file(".local/share")},
        {CSIDL_FONTS, home.file(".local/share/fonts")},
        {CSIDL_INTERNET_CACHE, home.file(".cache")},
        {CSIDL_PROFILE, home.path()},
        {0x0024, ""},                                 // the system folder has no counterpart
        {-1, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(specialFolderPath(c.folder), c.path) << c.folder;
    }
    EXPECT_EQ(desktopPath(), home.file("Schreibtisch"));
}

TEST_F(UserFolders, DefaultsWithoutUserDirs)
{
    // The desktop has a fallback below HOME, while documents without an entry give an empty path.
    EXPECT_EQ(desktopPath(), home.file("Desktop"));
    EXPECT_EQ(specialFolderPath(CSIDL_PERSONAL), "");
    // A variable in the environment is enough, even with no user-dirs file.
    env.set("XDG_PICTURES_DIR", "/pictures");
    EXPECT_EQ(specialFolderPath(CSIDL_MYPICTURES), "/pictures");
    env.set("XDG_DATA_HOME", home.file("data"));
    env.set("XDG_CONFIG_HOME", "not/absolute");     // ignored, as the convention says
    EXPECT_EQ(specialFolderPath(CSIDL_LOCAL_APPDATA), home.file("data"));
    EXPECT_EQ(specialFolderPath(CSIDL_APPDATA), home.file(".config"));
}

TEST_F(UserFolders, RegisterFileTypeWritesPackageAndDesktopEntry)
{
    const std::string program = "/opt/my games/valmoret/game";
    // The description is given as Shift-JIS bytes and must arrive as UTF-8 in both written files.
    ASSERT_TRUE(registerFileType("vlm", "Valmoret \x83\x51\x81\x5B\x83\x80", program, false));
    // The extension plus "_auto_file" names both files and the MIME type, and that shared name
    // ties the entry to the package.
    const std::string package = home.read(".local/share/mime/packages/vlm_auto_file.xml");
    EXPECT_NE(package.find("<mime-type type=\"application/x-vlm_auto_file\">"), std::string::npos);
    EXPECT_NE(package.find("<glob pattern=\"*.vlm\"/>"), std::string::npos);
    EXPECT_NE(package.find("<comment>Valmoret ゲーム</comment>"), std::string::npos);
    const std::string entry = home.read(".local/share/applications/vlm_auto_file.desktop");
    // The newlines on both sides make the match cover a whole line, not part of a longer one.
    EXPECT_NE(entry.find("\nName=Valmoret ゲーム\n"), std::string::npos);
    // The program path with its blanks stays one quoted argument.
    EXPECT_NE(entry.find("\nExec=\"/opt/my games/valmoret/game\" %f\n"), std::string::npos);
    // The icon is a plain value, not a command line, so its blanks need no quotes.
    EXPECT_NE(entry.find("\nIcon=/opt/my games/valmoret/game\n"), std::string::npos);
    EXPECT_NE(entry.find("\nMimeType=application/x-vlm_auto_file;\n"), std::string::npos);
}

TEST_F(UserFolders, ExistingEntryNeedsOverwrite)
{
    ASSERT_TRUE(registerFileType("vlm", "first", "/bin/first", false));
    const std::string package = ".local/share/mime/packages/vlm_auto_file.xml";
    const std::string entry = ".local/share/applications/vlm_auto_file.desktop";
    const std::string packageBefore = home.read(package);
    const std::string entryBefore = home.read(entry);

    // Refused without the overwrite flag, and neither file may change, not even its description.
    EXPECT_FALSE(registerFileType("vlm", "second", "/bin/second", false));
    EXPECT_EQ(home.read(package), packageBefore);
    EXPECT_EQ(home.read(entry), entryBefore);

    // With the flag, package and entry are both replaced, so they keep describing the same
    // program.
    EXPECT_TRUE(registerFileType("vlm", "second", "/bin/second", true));
    EXPECT_NE(home.read(package).find("<comment>second</comment>"), std::string::npos);
    EXPECT_NE(home.read(entry).find("Name=second\n"), std::string::npos);
    EXPECT_NE(home.read(entry).find("Exec=\"/bin/second\" %f\n"), std::string::npos);
    EXPECT_NE(home.read(entry).find("Icon=/bin/second\n"), std::string::npos);
}

TEST_F(UserFolders, RegisterFileTypeQuotesWhatTheDesktopEntryWouldReadOtherwise)
{
    // The program path is /p/"$x`\100%, made of characters with a meaning inside a quoted Exec
    // argument.
    ASSERT_TRUE(registerFileType("q", "a\nb<&>", "/p/\"$x`\\100%", false));
    const std::string entry = home.read(".local/share/applications/q_auto_file.desktop");
    // A line break in the name is written as backslash and n, since a real one would end the
    // entry's line.
    EXPECT_NE(entry.find("\nName=a\\nb<&>\n"), std::string::npos);
    // Two layers of escaping: quoting puts a backslash before the quote, dollar, backtick and
    // backslash, then the entry's string format doubles every backslash. So one backslash becomes
    // four and a dollar gets two before it. The percent sign is doubled because a single one
    // starts a field code such as %f.
    EXPECT_NE(entry.find("\nExec=\"/p/\\\\\"\\\\$x\\\\`\\\\\\\\100%%\" %f\n"), std::string::npos);
    const std::string package = home.read(".local/share/mime/packages/q_auto_file.xml");
    // The package is XML, so here the angle brackets and ampersand become entities and the line
    // break stays.
    EXPECT_NE(package.find("<comment>a\nb&lt;&amp;&gt;</comment>"), std::string::npos);
}

TEST_F(UserFolders, RegisterFileTypeRefusesUnusableExtensions)
{
    // A ";" would split the desktop entry's type list and claim another type;
    // glob wildcards would claim files of every extension.
    const std::string cases[] = {"", "../x", "a/b", "a\\b", "x\ny", "..", "x;text/html", "*", "?", "[ch]"};
    for (const std::string& extension : cases) {
        // Overwriting is allowed here, so a refusal can come from the extension alone.
        EXPECT_FALSE(registerFileType(extension, "d", "/bin/p", true)) << extension;
    }
    // Where "../x" would have landed, one folder above packages. The next check shows that the
    // refusal comes before even the folder is made.
    EXPECT_FALSE(std::filesystem::exists(home.file(".local/share/mime/x_auto_file.xml")));
    EXPECT_FALSE(std::filesystem::exists(home.file(".local/share/mime/packages")));
}

TEST_F(UserFolders, RegisterFileTypeFailsWhereNothingCanBeWritten)
{
    std::filesystem::create_directories(home.file(".local"));
    // A plain file in the place of a folder stops the writing even for a user whom permissions
    // would not stop.
    home.write(".local/share", "a file where the folder should be");
    EXPECT_FALSE(registerFileType("vlm", "d", "/bin/p", true));
}

// shellOpen runs the opener found on PATH with the path as its one argument.
TEST_F(UserFolders, ShellOpenPassesThePathAsOneArgument)
{
    test::ScratchFolder bin;
    const std::string record = bin.file("args");
    // The script puts brackets around each argument, so a path split at its blanks would show as
    // several pairs. It writes to a temporary name and renames it, so the wait below cannot find a
    // half-written record.
    bin.write("xdg-open", "#!/bin/sh\nfor a in \"$@\"; do printf '[%s]' \"$a\"; done > \"" + record +
                              ".tmp\"\nmv \"" + record + ".tmp\" \"" + record + "\"\n");
    chmod(bin.file("xdg-open").c_str(), 0755);
    // The scratch folder comes first so its opener is the one found; the system folders stay for
    // the tools the script runs.
    env.set("PATH", bin.path() + ":/usr/bin:/bin");

    struct Case {
        std::string path;
        std::string args;
    };
    // Shell characters must pass through unchanged, not be run. A leading dash gets "./" in front
    // so the opener does not take the path for an option, and a URL keeps its ampersand.
    const Case cases[] = {
        {"/tmp/a b; rm -rf x $(id) `id`", "[/tmp/a b; rm -rf x $(id) `id`]"},
        {"-n", "[./-n]"},
        {"http://example.test/?a=1&b=2", "[http://example.test/?a=1&b=2]"},
    };
    for (const Case& c : cases) {
        // A record left from the previous case would end the wait at once with the wrong
        // arguments.
        std::filesystem::remove(record);
        shellOpen(c.path);
        // The opener runs on its own; wait for its record.
        for (int i = 0; i < 1000 && !std::filesystem::exists(record); ++i) {
            // At most 1000 waits of 10 ms, so an opener that does not run fails the test after
            // about ten seconds instead of hanging it.
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        EXPECT_EQ(bin.read("args"), c.args);
    }
}

// Runs its tests with the fake backend in place; the separate suite at the end covers the call
// without one.
class DownloadUrl : public FakeBackendTest {};

TEST_F(DownloadUrl, BufferHoldsCountPlusOneBytes)
{
    auto& net = platform::fake::fakeInternet();
    // Each read asks for what the one before delivered, the first for what the
    // query reported; the read that delivers nothing ends the transfer.
    struct Case {
        std::string body;
        std::uint32_t piece;
        std::vector<std::uint32_t> reads;
    };
    // The first body has 22 bytes, delivered as 7, 7, 7, 1 and then nothing. The requests are
    // therefore 7 from the query, three more of 7, and a last one of 1.
    const Case cases[] = {{"hello world, in pieces", 7, {7, 7, 7, 7, 1}}, {"x", 1, {1, 1}},
                          {std::string(10000, 'q'), 4096, {4096, 4096, 4096, 1808}},
                          {std::string("a\0b", 3), 2, {2, 2, 1}}};
    for (const Case& c : cases) {
        net.pages["http://h/p"] = c.body;
        net.pieceSize = c.piece;
        net.readSizes.clear();
        // A pointer that is neither null nor valid shows that the call sets the buffer itself and
        // does not use the old value.
        char* buffer = reinterpret_cast<char*>(1);
        const std::uint32_t count = downloadUrl("http://h/p", &buffer, "Agent/1");
        ASSERT_EQ(count, c.body.size());
        ASSERT_NE(buffer, nullptr);
        EXPECT_EQ(std::string(buffer, count), c.body);
        // The extra byte past the count ends the text. A body can hold zeros of its own, so the
        // count gives its length, not this byte.
        EXPECT_EQ(buffer[count], '\0');
        EXPECT_EQ(net.readSizes, c.reads);
        // The buffer belongs to the caller and is released with free, not delete.
        std::free(buffer);
    }
    EXPECT_EQ(net.agents.back(), "Agent/1");
}

TEST_F(DownloadUrl, EmptyBodyGivesOneZeroByte)
{
    auto& net = platform::fake::fakeInternet();
    net.pages["http://h/empty"] = "";
    char* buffer = nullptr;
    EXPECT_EQ(downloadUrl("http://h/empty", &buffer, "A"), 0u);
    EXPECT_EQ(net.readSizes, (std::vector<std::uint32_t>{0})); // one read of 0 bytes
    // A successful empty download also returns 0; the non-null buffer is what sets it apart from a
    // failure, and it has to be freed too.
    ASSERT_NE(buffer, nullptr);
    EXPECT_EQ(buffer[0], '\0');
    std::free(buffer);
}

TEST_F(DownloadUrl, FailuresGiveZeroAndNull)
{
    auto& net = platform::fake::fakeInternet();
    net.pages["http://h/p"] = "data";
    struct Case {
        const char* what;
        std::string url;
        bool sessionFails;
        bool queryFails;
    };
    const Case cases[] = {
        {"unreachable", "http://h/missing", false, false},
        {"no session", "http://h/p", true, false},
        {"query fails", "http://h/p", false, true},
    };
    for (const Case& c : cases) {
        // Both switches are set in every case, so the failure of the previous one is undone.
        net.sessionFails = c.sessionFails;
        net.queryFails = c.queryFails;
        // Starts out non-null, so finding null afterwards proves that the failure path writes it.
        char* buffer = reinterpret_cast<char*>(1);
        net.readSizes.clear();
        EXPECT_EQ(downloadUrl(c.url, &buffer, "A"), 0u) << c.what;
        EXPECT_EQ(buffer, nullptr) << c.what;
        EXPECT_TRUE(net.readSizes.empty()) << c.what; // nothing is read
    }
}

// A plain test without the fake backend fixture: the call has no internet to use and must report
// failure the same way, with 0 and a null buffer.
TEST(DownloadUrlWithoutBackend, GivesZeroAndNull)
{
    char* buffer = reinterpret_cast<char*>(1);
    EXPECT_EQ(downloadUrl("http://h/p", &buffer, "A"), 0u);
    EXPECT_EQ(buffer, nullptr);
}

} // namespace
