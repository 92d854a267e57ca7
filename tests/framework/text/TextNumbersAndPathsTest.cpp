// Numbers from text, path parts with either separator, and the file test.
#include "framework/text/TextNumbers.h"
#include "framework/text/TextPaths.h"

#include "support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <limits>

namespace {

// Checks number parsing, path splitting and file lookup, mostly with tables of input and expected
// result. Parsing reads a number at the start of the text, ignores what follows, and gives 0 where
// none can be read. Integers beyond 32 bits also give 0, but floats that are too large become
// infinite. Path splitting steps over double-byte characters, so a separator byte inside one does
// not count.
TEST(TextNumbers, ToInt)
{
    struct Case {
        std::string text;
        std::int32_t value;
    };
    // Digits are read as decimal, so "010" is 10 and "0x1F" stops at the x with 0. Out-of-range
    // values are not clamped: 2147483647 is kept, 2147483648 gives 0. The literal "1\0" "2" is
    // split because "\02" would be a single octal escape.
    const Case cases[] = {
        {" -42x", -42}, {"+7", 7}, {"7.9", 7}, {"0x1F", 0}, {"010", 10}, {"2147483648", 0},
        {"2147483647", 2147483647}, {"-2147483648", -2147483647 - 1}, {"-2147483649", 0},
        {"", 0}, {"abc", 0}, {"-", 0}, {"+", 0}, {" \t\r\n\v\f12", 12}, {"- 5", 0},
        {std::string("1\0" "2", 3), 1}, {"99999999999999999999", 0}, {"\x81\x40", 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(toInt(c.text), c.value) << c.text;
    }
}

TEST(TextNumbers, ToFloat)
{
    struct Case {
        std::string text;
        float value;
    };
    // An exponent without digits voids the whole number, so "1.5e" is 0 and not 1.5, while other
    // trailing text is merely ignored. Hex, "inf" and "nan" are not accepted as such.
    const Case cases[] = {
        {".5", 0.5f}, {"3.", 3.0f}, {"-2.5e1", -25.0f}, {"1.5E2", 150.0f}, {"1.5e", 0.0f},
        {"", 0.0f}, {"abc", 0.0f}, {".", 0.0f}, {"-", 0.0f}, {"  10.25 rest", 10.25f},
        {"1e-2", 0.01f}, {"0x10", 0.0f}, {"inf", 0.0f}, {"nan", 0.0f}, {"1e+", 0.0f},
        {"0.1", static_cast<float>(0.1)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(toFloat(c.text), c.value) << c.text;
    }
    // The largest float as commonly printed lies just above it and rounds down to it.
    EXPECT_EQ(toFloat("3.4028235e38"), std::numeric_limits<float>::max());
    EXPECT_EQ(toFloat("-3.4028235e38"), -std::numeric_limits<float>::max());
    // Rounding tips over near 3.40282357e38, halfway between the largest float and the next step:
    // 3.4028235e38 lies below it, 3.4028236e38 above.
    EXPECT_EQ(toFloat("3.4028236e38"), std::numeric_limits<float>::infinity());
    EXPECT_EQ(toFloat("1e39"), std::numeric_limits<float>::infinity());
    EXPECT_EQ(toFloat("-1e39"), -std::numeric_limits<float>::infinity());
    // Beyond the double range the number is still read: infinite, as it is beyond
    // the float range, never 0.
    const float infinity = std::numeric_limits<float>::infinity();
    // The first value still fits a double and overflows only as a float; 1.8e308 is already too
    // large for a double. Tiny values go to zero but keep their sign.
    const Case beyondDouble[] = {
        {"1.7976931348623157e308", infinity}, {"1.8e308", infinity}, {"1e309", infinity}, {"1e400", infinity},
        {"1e999", infinity}, {"-1e400", -infinity}, {"-1.8e308", -infinity}, {"1e400x", infinity},
        {"1e-400", 0.0f}, {"-1e-400", -0.0f},
    };
    for (const Case& c : beyondDouble) {
        EXPECT_EQ(toFloat(c.text), c.value) << c.text;
        // -0.0f compares equal to 0.0f, so only the sign bit shows that "-1e-400" stays negative.
        EXPECT_EQ(std::signbit(toFloat(c.text)), std::signbit(c.value)) << c.text;
    }
}

TEST(TextPaths, DirectoryAndFileNameWithEitherSeparator)
{
    struct Case {
        std::string path;
        char separator;
        std::string directory;
        std::string fileName;
    };
    // The directory keeps its final separator, so directory plus file name gives back the path. In
    // 95 5C 5C only the second 5C separates, as the first belongs to the character begun by 95; B1
    // is a single byte, so the 5C after it does separate.
    const Case cases[] = {
        {"\x95\x5C\x5C", '\\', "\x95\x5C\x5C", ""},
        {"\x95\x5C", '\\', "", "\x95\x5C"},
        {"\xB1\x5C" "a", '\\', "\xB1\x5C", "a"},
        {"C:\\game\\Media\\Model\\obj1.x", '\\', "C:\\game\\Media\\Model\\", "obj1.x"},
        {"a/b\\c", '\\', "a/b\\", "c"},          // "/" is no separator here
        {"\x95\x2F\x2F", '/', "\x95\x2F\x2F", ""},
        {"\x95\x2F", '/', "", "\x95\x2F"},
        {"\xB1/a", '/', "\xB1/", "a"},
        {"/usr/games/valmoret/Media/Model/obj1.x", '/', "/usr/games/valmoret/Media/Model/", "obj1.x"},
        {"a\\b/c", '/', "a\\b/", "c"},
        {"name", '/', "", "name"},
        {"", '/', "", ""},
        {"/", '/', "/", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(directoryOf(c.path, c.separator), c.directory) << c.path;
        EXPECT_EQ(fileNameOf(c.path, c.separator), c.fileName) << c.path;
    }
}

// Holds only where the platform separator is "/".
TEST(TextPaths, PlatformSeparatorIsTheDefault)
{
    EXPECT_EQ(directoryOf("Media/Model/obj1.x"), "Media/Model/");
    EXPECT_EQ(fileNameOf("Media/Model/obj1.x"), "obj1.x");
}

TEST(TextPaths, ExeDirectoryIsTheTestProgramsFolder)
{
    const std::string dir = exeDirectory();
    // Must stop here if the string is empty, because back() on an empty string is undefined.
    ASSERT_FALSE(dir.empty());
    EXPECT_EQ(dir.back(), '/');
    const auto program = std::filesystem::canonical("/proc/self/exe");
    // Compares the folders themselves rather than their spelling, so the trailing "/" makes no
    // difference.
    EXPECT_TRUE(std::filesystem::equivalent(dir, program.parent_path()));
}

TEST(TextPaths, FileExists)
{
    test::ScratchFolder dir;
    dir.write("aaa.ico", "x");
    std::filesystem::create_directory(dir.file("Media"));
    EXPECT_TRUE(fileExists(dir.file("aaa.ico")));
    // Folders count as existing too, and wildcards in the last part of the path are matched
    // against the folder's entries.
    EXPECT_TRUE(fileExists(dir.file("Media")));
    EXPECT_TRUE(fileExists(dir.file("*.ico")));
    EXPECT_FALSE(fileExists(dir.file("bbb.ico")));
    EXPECT_FALSE(fileExists(""));
    for (int i = 0; i < 500; ++i) {
        // Repeated wildcard searches must go on finding aaa.ico; ASSERT ends the test at the first
        // miss instead of reporting up to 500.
        ASSERT_TRUE(fileExists(dir.file("a*")));
    }
}

} // namespace
