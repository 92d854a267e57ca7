// Shift-JIS aware search, fields and replacements.
#include "framework/text/TextSearch.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

TEST(TextSearch, LeadBytes)
{
    struct Case {
        unsigned char byte;
        bool lead;
    };
    const Case cases[] = {{0x80, false}, {0x81, true}, {0x9F, true}, {0xA0, false}, {0xB1, false},
                          {0xDF, false}, {0xE0, true}, {0xFC, true}, {0xFD, false}, {0xFF, false},
                          {0x5C, false}, {0x00, false}};
    for (const Case& c : cases) {
        EXPECT_EQ(isSjisLeadByte(static_cast<char>(c.byte)), c.lead) << int(c.byte);
    }
}

TEST(TextSearch, TrailBytes)
{
    struct Case {
        std::string text;
        int position;
        bool trail;
    };
    const Case cases[] = {
        {"\x81\x41\x41", 0, false}, {"\x81\x41\x41", 1, true}, {"\x81\x41\x41", 2, false},
        {"\x81\x41\x41", 3, false}, {"\x81\x41\x41", 100, false}, {"\x81\x41\x41", -1, false},
        {"\x81\x41\x41", INT_MIN, false}, {"\x81\x81\x81", 1, true}, {"\x81\x81\x81", 2, false},
        {"", 0, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(isTrailByteAt(c.text, c.position), c.trail) << c.position;
    }
}

TEST(TextSearch, FindTextAndFindLastText)
{
    struct Case {
        std::string text;
        std::string pattern;
        int first;
        int last;
    };
    const Case cases[] = {
        {"\x95\x5C\x5C", "\\", 2, 2},          // the first 5C is a trail byte
        {"\x95\x5C", "\\", -1, -1},
        {"\xB1\x5C", "\\", 1, 1},              // half-width katakana is a single byte
        {"\x95\x2F\x2F", "/", 2, 2},           // the rule holds for any byte after a lead
        {"a/b/c", "/", 1, 3},
        {"abcabc", "bc", 1, 4},
        {"abc", "abcd", -1, -1},
        {"abc", "", 0, 2},                     // empty pattern: first start, last character start
        {"a\x81\x41", "", 0, 1},
        {"", "", -1, -1},
        {"", "a", -1, -1},
        {"\x81\x41\x41", "A", 2, 2},
        {"a\x81", "\x81", 1, 1},               // a lead byte at the end is a character start
        {"x=\n", "\n", 2, 2},
        {"\x81\n", "\n", -1, -1},              // a lead byte swallows the line feed
    };
    for (const Case& c : cases) {
        EXPECT_EQ(findText(c.text, c.pattern), c.first) << c.text << " / " << c.pattern;
        EXPECT_EQ(findLastText(c.text, c.pattern), c.last) << c.text << " / " << c.pattern;
    }
}

TEST(TextSearch, GetField)
{
    struct Case {
        std::string text;
        int index;
        std::string delimiter;
        std::string field;
    };
    const Case cases[] = {
        {"teki obj1 10", 0, " ", "teki"},
        {"teki obj1 10", 1, " ", "obj1"},
        {"teki obj1 10", 2, " ", "10"},
        {"teki obj1 10", 3, " ", ""},
        {"teki obj1 10", -5, " ", "teki"},     // a negative index acts as 0
        {"teki obj1 10", INT_MAX, " ", ""},
        {"a  b", 1, " ", ""},
        {"a  b", 2, " ", "b"},
        {"a b ", 2, " ", ""},
        {" a", 0, " ", ""},
        {"abc", 0, " ", "abc"},
        {"", 0, " ", ""},
        {"", 2, " ", ""},
        {"a::b::c", 1, "::", "b"},
        {"a:::b", 1, "::", ":b"},              // occurrences never overlap
        {"abc", 0, "", ""},                     // an empty delimiter gives ""
        {"abc", 1, "", ""},
        {"abc", INT_MAX, "", ""},               // answered at once, not step by step
        {"\x81\x20x y", 0, " ", "\x81\x20x"},  // 81 20 is one character
    };
    for (const Case& c : cases) {
        EXPECT_EQ(getField(c.text, c.index, c.delimiter), c.field) << c.text << " #" << c.index;
    }
}

TEST(TextSearch, CountFields)
{
    struct Case {
        std::string text;
        std::string delimiter;
        int count;
    };
    const Case cases[] = {
        {"", ",", 1}, {"a,,b", ",", 3}, {"a", ",", 1}, {",", ",", 2}, {"a,b,", ",", 3},
        {"abc", "", 1},                         // an empty delimiter never occurs
        {"\x81,a,b", ",", 2},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(countFields(c.text, c.delimiter), c.count) << c.text;
    }
}

TEST(TextSearch, ReplaceAll)
{
    struct Case {
        std::string text;
        std::string from;
        std::string to;
        std::string result;
    };
    const Case cases[] = {
        {"aaa", "aa", "b", "ba"},
        {"abcabc", "b", "XY", "aXYcaXYc"},
        {"abc", "x", "y", "abc"},
        {"aaa", "a", "aa", "aaaaaa"},           // inserted text is not scanned again
        {"\x82\xA0\x82\xA2", "\xA0\x82", "!", "\x82\xA0\x82\xA2"}, // only across a boundary
        {"\x95\x5C\\", "\\", "/", "\x95\x5C/"},
        {"abc", "", "x", "abc"},                // an empty from never occurs
        {"", "a", "b", ""},
        {"a\x81", "a", "b", "b\x81"},           // a trailing lead byte is copied alone
        {"\x81", "\x81", "x", "x"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(replaceAll(c.text, c.from, c.to), c.result) << c.text;
    }
}

TEST(TextSearch, ReplaceEach)
{
    const TextReplacement table[] = {{"a", "1"}, {"ab", "2"}, {"", "never"}, {"c", "3"}};
    struct Case {
        std::string text;
        int count;
        std::string result;
    };
    const Case cases[] = {
        {"ab", 2, "1b"},        // the first entry that matches, not the longest
        {"abc", 4, "1b3"},
        {"abc", 1, "1bc"},
        {"xyz", 4, "xyz"},
        {"abc", 0, "abc"},
        {"abc", -3, "abc"},
        {"a\x81", 4, "1\x81"},
        {"", 4, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(replaceEach(c.text, c.count, table), c.result) << c.text << " " << c.count;
    }
    EXPECT_EQ(replaceEach("abc", 3, nullptr), "abc");
}

} // namespace
