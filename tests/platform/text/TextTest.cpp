// Shift-JIS at the platform boundary: UTF-8 for the display, UTF-16 for paths.
#include "platform/text/Text.h"

#include <gtest/gtest.h>

namespace {

namespace text = platform::text;

TEST(PlatformText, SjisToUtf8)
{
    struct Case {
        std::string sjis;
        std::string utf8;
    };
    const Case cases[] = {
        {"Valmoret", "Valmoret"},
        {"\x83\x51\x81\x5B\x83\x80", "ゲーム"},
        {"\x83\x47\x83\x89\x81\x5B", "エラー"},
        {"\xB1\xB2", "ｱｲ"},                         // half-width katakana are single bytes
        {"\x95\x5C", "表"},                          // trail byte 0x5C is no backslash
        {"9.0\x88\xC8\x8F\xE3", "9.0以上"},
        {"a\x83", "a\xEF\xBF\xBD"},                  // a cut-off lead byte shows U+FFFD
        {"\xFF", "\xEF\xBF\xBD"},
        {"", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(text::sjisToUtf8(c.sjis), c.utf8) << c.utf8;
    }
}

TEST(PlatformText, ToUtf16ConvertsShiftJis)
{
    const auto wide = text::toUtf16("Media\\\x83\x51\x81\x5B\x83\x80.mid");
    ASSERT_TRUE(wide.has_value());
    EXPECT_EQ(*wide, u"Media\\ゲーム.mid");
}

TEST(PlatformText, ToUtf16KeepsTheBufferLimit)
{
    // 259 characters and the terminating zero fill the 260 units exactly.
    EXPECT_TRUE(text::toUtf16(std::string(259, 'a')).has_value());
    EXPECT_FALSE(text::toUtf16(std::string(260, 'a')).has_value());
    // The limit counts characters, not bytes: 259 double-byte characters fit.
    std::string doubles;
    for (int i = 0; i < 259; ++i) {
        doubles += "\x82\xA0";
    }
    ASSERT_TRUE(text::toUtf16(doubles).has_value());
    EXPECT_EQ(text::toUtf16(doubles)->size(), 259u);
    EXPECT_FALSE(text::toUtf16(std::string(519, 'a'), 519).has_value());
    EXPECT_TRUE(text::toUtf16(std::string(518, 'a'), 519).has_value());
    EXPECT_TRUE(text::toUtf16("", 1).has_value());
    EXPECT_FALSE(text::toUtf16("", 0).has_value());
}

TEST(PlatformText, ToUtf16StopsAtTheFirstNul)
{
    const auto wide = text::toUtf16(std::string("ab\0cd", 5));
    ASSERT_TRUE(wide.has_value());
    EXPECT_EQ(*wide, u"ab");
}

TEST(PlatformText, Utf16RoundTripKeepsEveryByte)
{
    const std::string cases[] = {
        "/home/user/Media/video2.wmv",
        "\x83\x51\x81\x5B\x83\x80",
        "/home/j\xC3\xBCrgen/\xE3\x81\x82.wmv",   // UTF-8 file names of the system
        "\x87\x90\xED\x40\xFA\x5C",                // characters that share a code point
        "\x80\xA0\xFD\xFE\xFF\x83",                // bytes that form no character
    };
    for (const std::string& bytes : cases) {
        const auto wide = text::toUtf16(bytes);
        ASSERT_TRUE(wide.has_value());
        EXPECT_EQ(text::fromUtf16(*wide), bytes);
    }
}

TEST(PlatformText, FromUtf16WithoutShiftJisFormGivesQuestionMarks)
{
    EXPECT_EQ(text::fromUtf16(u"a\U0001F600b"), "a?b");
    EXPECT_EQ(text::fromUtf16(u"\u00E9"), "?");
    EXPECT_EQ(text::fromUtf16(u"表"), "\x95\x5C");
}

} // namespace
