// Trims, strips, case, escapes, width, character sets, base64 and the scrambler.
#include "framework/text/Base64.h"
#include "framework/text/TextConversions.h"
#include "framework/text/TextEncodings.h"
#include "framework/text/TextScrambler.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

TEST(TextConversions, Trims)
{
    struct Case {
        std::string text;
        std::string left;
        std::string right;
        std::string both;
    };
    const Case cases[] = {
        {" \t\r\n", "", "", ""},
        {"  a b  ", "a b  ", "  a b", "a b"},
        {"\x81\x40x\x81\x40", "\x81\x40x\x81\x40", "\x81\x40x\x81\x40", "\x81\x40x\x81\x40"}, // full-width blank stays
        {"\va\f", "\va\f", "\va\f", "\va\f"},   // only the four bytes are trimmed
        {"", "", "", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(trimLeft(c.text), c.left);
        EXPECT_EQ(trimRight(c.text), c.right);
        EXPECT_EQ(trim(c.text), c.both);
    }
}

TEST(TextConversions, Strips)
{
    struct Case {
        std::string text;
        std::string token;
        std::string leading;
        std::string trailing;
        std::string both;
    };
    const Case cases[] = {
        {"ababab-x", "ab", "-x", "ababab-x", "-x"},
        {"x-abab", "ab", "x-abab", "x-", "x-"},
        {"ab-ab-ab", "ab", "-ab-ab", "ab-ab-", "-ab-"},
        {"abc", "", "abc", "abc", "abc"},
        {"aaa", "a", "", "", ""},
        {"\x81\x41\x41", "A", "\x81\x41\x41", "\x81\x41", "\x81\x41"},
        {"\x81\x41", "A", "\x81\x41", "\x81\x41", "\x81\x41"}, // trail byte is not the token
    };
    for (const Case& c : cases) {
        EXPECT_EQ(stripLeading(c.text, c.token), c.leading) << c.text;
        EXPECT_EQ(stripTrailing(c.text, c.token), c.trailing) << c.text;
        EXPECT_EQ(stripBoth(c.text, c.token), c.both) << c.text;
    }
}

TEST(TextConversions, StartsAndEndsWith)
{
    struct Case {
        std::string text;
        std::string affix;
        bool starts;
        bool ends;
    };
    const Case cases[] = {
        {"abc", "", true, true},
        {"", "", true, true},
        {"abc", "ab", true, false},
        {"abc", "bc", false, true},
        {"ab", "abc", false, false},
        {"\x82\x41", "A", false, false},         // A is the trail byte of the last character
        {"\x82\x41" "A", "A", false, true},
        {"\x82\x41", "\x82\x41", true, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(startsWith(c.text, c.affix), c.starts) << c.text;
        EXPECT_EQ(endsWith(c.text, c.affix), c.ends) << c.text;
    }
}

TEST(TextConversions, CaseAndCharacterTests)
{
    EXPECT_EQ(toUpperSjis("abc\x82\x61xyz"), "ABC\x82\x61XYZ"); // trail byte 'a' stays
    EXPECT_EQ(toLowerSjis("ABC\x82\x41XYZ"), "abc\x82\x41xyz");
    EXPECT_EQ(toUpperSjis("a\x82"), "A\x82");                    // a final lead byte is copied
    EXPECT_EQ(toUpperSjis("\xB1z"), "\xB1Z");
    struct Case {
        unsigned char byte;
        bool letter;
        bool digit;
    };
    const Case cases[] = {{'A', true, false}, {'z', true, false}, {'0', false, true}, {'9', false, true},
                          {'@', false, false}, {'[', false, false}, {0xC1, false, false}, {0xB0, false, false}};
    for (const Case& c : cases) {
        EXPECT_EQ(isAsciiLetter(static_cast<char>(c.byte)), c.letter) << int(c.byte);
        EXPECT_EQ(isAsciiDigit(static_cast<char>(c.byte)), c.digit) << int(c.byte);
    }
}

TEST(TextConversions, IntToString)
{
    EXPECT_EQ(intToString(INT_MIN), "-2147483648");
    EXPECT_EQ(intToString(INT_MAX), "2147483647");
    EXPECT_EQ(intToString(0), "0");
    EXPECT_EQ(intToString(-7), "-7");
}

TEST(TextConversions, Unescape)
{
    struct Case {
        std::string text;
        std::string result;
    };
    const Case cases[] = {
        {"a\\nb", "a\nb"}, {"a\\tb", "a\tb"}, {"a\\\nb", "ab"}, {"a\\\\b", "a\\b"}, {"\\\"", "\""},
        {"\\r", "r"}, {"end\\", "end\\"}, {"\x95\\n", "\x95\\n"}, {"\x95\\\\n", "\x95\\\n"},
        {"\x95", "\x95"}, {"", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(unescape(c.text), c.result) << c.text;
    }
}

TEST(TextConversions, FullWidthToAscii)
{
    EXPECT_EQ(fullWidthDigitsToAscii("\x82\x4F\x82\x58x\x82\x60"), "09x\x82\x60");
    EXPECT_EQ(fullWidthLettersToAscii("\x82\x60\x82\x81"), "Aa");          // "Ａａ"
    EXPECT_EQ(fullWidthLettersToAscii("\x82\x79\x82\x9A\x82\x50"), "Zz\x82\x50"); // digit stays
    EXPECT_EQ(fullWidthLettersToAscii("\x81\x40"), "\x81\x40");            // full-width blank stays
    EXPECT_EQ(fullWidthDigitsToAscii("1\x82"), "1\x82");                   // cut-off character
    EXPECT_EQ(fullWidthRangeToAscii("\x82\x4F", "\x82", "\x82\x58", '0'), "\x82\x4F"); // no range
}

TEST(TextEncodings, JisToSjis)
{
    // "あ" and "ア" in double-byte mode, a line break in single-byte mode.
    EXPECT_EQ(jisToSjis("a\x1B$B\x24\x22\x25\x22\x1B(Bb\nc"), "a\x82\xA0\x83\x41" "b\nc");
    EXPECT_EQ(jisToSjis("\x1B$B\x30\x21\x1B(B"), "\x88\x9F");   // "亜"
    EXPECT_EQ(jisToSjis("\x1B$B\x24"), "");                       // a lone last byte is dropped
    EXPECT_EQ(jisToSjis("ab\x1B$"), "ab");                        // a cut-short escape ends it
    EXPECT_EQ(jisToSjis("\x1BXYz"), "z");                         // unknown escape keeps the mode
    EXPECT_EQ(jisToSjis("\x1B(I\xB1"), "\xB1");                   // other single-byte sets copied
    EXPECT_EQ(jisToSjis(""), "");
}

TEST(TextEncodings, EucToSjis)
{
    EXPECT_EQ(eucToSjis("\xA4\xA2\xA5\xA2" "a"), "\x82\xA0\x83\x41" "a");   // "あア"
    EXPECT_EQ(eucToSjis("\xB0\xA1"), "\x88\x9F");                           // "亜"
    EXPECT_EQ(eucToSjis("\xE0\xA1"), "\xE0\x9F");                           // beyond 0xDF
    EXPECT_EQ(eucToSjis("ab\xA1"), "ab\xA1");                               // a single last byte
    EXPECT_EQ(eucToSjis("\xFF\xA0"), "\xFF\xA0");
    EXPECT_EQ(eucToSjis("\x8E\xB1"), "\x8E\xB1");                           // single shift unrecognised
}

// One character per branch of the arithmetic: odd and even first bytes below
// and above the row split, second bytes on either side of their split.
TEST(TextEncodings, EveryBranchOfThePairArithmetic)
{
    struct Case {
        const char* what;
        std::string jis;
        std::string euc;
        std::string sjis;
    };
    const Case cases[] = {
        {"odd row, low cell", "\x25\x22", "\xA5\xA2", "\x83\x41"},   // "ア"
        {"odd row, high cell", "\x25\x60", "\xA5\xE0", "\x83\x80"},  // "ム"
        {"even row", "\x34\x41", "\xB4\xC1", "\x8A\xBF"},            // "漢"
        {"odd high row", "\x73\x21", "\xF3\xA1", "\xEA\x40"},        // "鵝"
        {"even high row", "\x74\x26", "\xF4\xA6", "\xEA\xA4"},       // "熙"
    };
    for (const Case& c : cases) {
        EXPECT_EQ(jisToSjis("\x1B$B" + c.jis + "\x1B(B"), c.sjis) << c.what;
        EXPECT_EQ(eucToSjis(c.euc), c.sjis) << c.what;
    }
}

TEST(TextEncodings, ToSjis)
{
    EXPECT_EQ(toSjis("\x82\xA0\xA4\xA2"), "\x82\xA0\xA4\xA2"); // has 0x82: Shift-JIS already
    EXPECT_EQ(toSjis("\xA4\xA2"), "\x82\xA0");
    EXPECT_EQ(toSjis("plain ascii"), "plain ascii");
    EXPECT_EQ(toSjis("\x1B$B\x24\x22\x1B(B"), "\x1B$B\x24\x22\x1B(B");   // JIS is not applied
}

TEST(Base64, EncodeAndDecode)
{
    struct Case {
        std::string bytes;
        std::string text;
    };
    const Case cases[] = {{"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"}, {"foob", "Zm9vYg=="},
                          {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"}, {std::string("\0\xFF\xFE", 3), "AP/+"}};
    for (const Case& c : cases) {
        EXPECT_EQ(base64Encode(c.bytes), c.text);
        EXPECT_EQ(base64Decode(c.text), c.bytes);
    }
}

TEST(Base64, DecodeOfBrokenGroups)
{
    EXPECT_EQ(base64Decode("Zg"), "f");            // a short last group
    EXPECT_EQ(base64Decode("Z"), "");              // fewer than two characters yield nothing
    // A line break spoils only its group; the groups after it keep their places.
    EXPECT_EQ(base64Decode("Zm\n9vYmFy"), "f\xBD\x89\x85");
    EXPECT_EQ(base64Decode("Zm=vYmFy"), "fbar");
    EXPECT_EQ(base64Decode("===="), "");
}

TEST(Base64, RoundTripOfEveryByteValue)
{
    std::string all;
    for (int b = 0; b < 256; ++b) {
        all.push_back(static_cast<char>(b));
    }
    for (std::size_t n = 0; n <= all.size(); n += 37) {
        EXPECT_EQ(base64Decode(base64Encode(all.substr(0, n))), all.substr(0, n));
    }
}

TEST(TextScrambler, RoundTrip)
{
    const std::string cases[] = {"", "a", "HighScore=000000001234", std::string("\0\xFF\x81", 3),
                                 "\x83\x51\x81\x5B\x83\x80"};
    for (const std::string& text : cases) {
        const std::string scrambled = scrambleText(text);
        EXPECT_EQ(unscrambleText(scrambled), text);
        EXPECT_EQ(base64Decode(scrambled).size(), text.size());
    }
    EXPECT_EQ(scrambleText(""), "");
    EXPECT_NE(scrambleText("hello"), base64Encode("hello"));
}

TEST(TextScrambler, KeysDiffer)
{
    const ScramblerKey other = {0x11, 22695477U, 1U};
    const std::string scrambled = scrambleText("same text", other);
    EXPECT_NE(scrambled, scrambleText("same text"));
    EXPECT_EQ(unscrambleText(scrambled, other), "same text");
}

} // namespace
