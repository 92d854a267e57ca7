// File system names to game paths and back: Shift-JIS for what it spells so that it
// reads back as the same character, the escape form for everything else, ASCII as
// it is, and every name back to exactly its own bytes.
#include "platform/text/SystemPath.h"
#include "platform/text/Text.h"

#include <gtest/gtest.h>

namespace {

using platform::text::gamePath;
using platform::text::systemPath;

TEST(SystemPath, EveryNameHasAGamePathThatLeadsBackToIt)
{
    struct Case {
        std::string name;
        std::string game;
    };
    const Case cases[] = {
        {"", ""},
        {"/home/a b/\"q\" 'x' $(id)\\.wmv", "/home/a b/\"q\" 'x' $(id)\\.wmv"},
        {"line\nbreak", "line\nbreak"},
        {"/動画/ファイル.wmv", "/\x93\xae\x89\xe6/\x83t\x83@\x83""C\x83\x8b.wmv"},
        {"~/ビデオ/映像.wmv", "~/\x83r\x83""f\x83I/\x89""f\x91\x9c.wmv"},
        {"\xef\xbd\xb1", "\xb1"},                          // half-width katakana A
        {"\xef\xbd\x9e", "\x81\x60"},                      // full-width tilde, the one 0x8160 reads back as
        {"/Vid\xc3\xa9os/clip.wmv", "/Vid\xfd" "00E9os/clip.wmv"}, // e acute: no Shift-JIS form
        {"\xe3\x80\x9c.wmv", "\xfd" "301C.wmv"},            // wave dash: 0x8160 reads back as the tilde
        {"\xf0\x9f\x8e\xac.wmv", "\xfe" "01F3AC.wmv"},      // beyond the BMP
        {"\xef\xbf\xbf", "\xfd" "FFFF"},
        {"a\xc3", "a\xff" "C3"},                            // cut sequence
        {"a\x80z", "a\xff" "80z"},                          // stray continuation byte
        {"caf\xe9.wmv", "caf\xff" "E9.wmv"},                // Latin-1
        {"\xc0\xaf", "\xff" "C0\xff" "AF"},                 // overlong slash
        {"\xed\xa0\x80", "\xff" "ED\xff" "A0\xff" "80"},    // a surrogate
        {"\xf4\x90\x80\x80", "\xff" "F4\xff" "90\xff" "80\xff" "80"}, // above U+10FFFF
        {"\xfd" "00E9", "\xff" "FD" "00E9"},                // an escape's own bytes in a name
        // Both Shift-JIS and UTF-8: as UTF-8 e acute, as Shift-JIS two half-width katakana.
        {"\xc3\xa9", "\xfd" "00E9"},
        {"\xef\xbe\x83\xef\xbd\xa9", "\xc3\xa9"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(gamePath(c.name), c.game) << c.name;
        EXPECT_EQ(systemPath(c.game), c.name) << c.name;
        // A name the game builds on keeps its own bytes too.
        EXPECT_EQ(systemPath(gamePath(c.name) + "/Media/a.x"), c.name + "/Media/a.x") << c.name;
    }
}

TEST(SystemPath, GameBytesThatAreNoEscapeStayAsTheyAre)
{
    const std::string cases[] = {
        "\xfd" "00e9",     // lower-case digits: not the one spelling
        "\xfd" "0041",     // ASCII is never escaped
        "\xfd" "00B1",     // has a Shift-JIS form
        "\xfd" "D800",     // a surrogate
        "\xfe" "00FFFF",   // inside the BMP
        "\xfe" "110000",   // beyond Unicode
        "\xff" "41",       // an ASCII byte
        "\xfd" "00E",      // cut short
        "\xff",
        "\x80\xa0",
        "a\x83",           // a cut-off lead byte
    };
    for (const std::string& game : cases) {
        EXPECT_EQ(systemPath(game), game) << game;
    }
}

TEST(SystemPath, ShownTextKeepsItsShiftJisHandling)
{
    EXPECT_EQ(platform::text::sjisToUtf8(gamePath("/映像/Vid\xc3\xa9os")), "/映像/Vid\xef\xbf\xbd" "00E9os");
}

} // namespace
