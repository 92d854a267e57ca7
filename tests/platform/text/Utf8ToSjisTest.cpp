// UTF-8 file names to the program's Shift-JIS: exact bytes for what converts,
// nothing for malformed text or a character that would read back as another.
#include "platform/text/Text.h"

#include <gtest/gtest.h>

namespace {

using platform::text::utf8ToSjis;

TEST(Utf8ToSjis, ConvertsWhatShiftJisCanHold)
{
    struct Case {
        std::string utf8;
        std::string sjis;
    };
    const Case cases[] = {
        {"", ""},
        {"/home/a b/\"q\" 'x' $(id)\\.wmv", "/home/a b/\"q\" 'x' $(id)\\.wmv"},
        {"line\nbreak", "line\nbreak"},
        {"/動画/ファイル.wmv", "/\x93\xae\x89\xe6/\x83t\x83@\x83""C\x83\x8b.wmv"},
        {"\xef\xbd\xb1", "\xb1"},           // half-width katakana A
        {"\xef\xbd\x9e", "\x81\x60"},       // full-width tilde, the one 0x8160 reads back as
    };
    for (const Case& c : cases) {
        const auto sjis = utf8ToSjis(c.utf8);
        ASSERT_TRUE(sjis.has_value()) << c.utf8;
        EXPECT_EQ(*sjis, c.sjis) << c.utf8;
        EXPECT_EQ(platform::text::sjisToUtf8(*sjis), c.utf8);
    }
}

TEST(Utf8ToSjis, RefusesWhatWouldNotComeBackTheSame)
{
    const std::string cases[] = {
        "caf\xc3\xa9.wmv",        // e acute: no Shift-JIS form
        "\xf0\x9f\x98\x80.wmv",   // beyond the BMP
        "\xe3\x80\x9c.wmv",       // wave dash: 0x8160 reads back as the full-width tilde
        "a\xc3",                  // cut sequence
        "a\x80z",                 // stray continuation byte
        "\xc0\xaf",               // overlong slash
        "\xe0\x80\xaf",           // overlong slash, three bytes
        "\xed\xa0\x80",           // a surrogate
        "\xf4\x90\x80\x80",       // above U+10FFFF
        "\xff",
    };
    for (const std::string& utf8 : cases) {
        EXPECT_FALSE(utf8ToSjis(utf8).has_value()) << utf8;
    }
}

} // namespace
