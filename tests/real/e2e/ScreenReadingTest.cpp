// The end-to-end test's eyes: XWD pictures in the layouts xwd writes, and the
// game's font read back from pictures drawn with its own glyphs, sharp and blurred.
#include "ScreenGrab.h"
#include "ScreenText.h"
#include "platform/files/Files.h"
#include "platform/stb/StbImageCodec.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using platform::gfx::Argb;
using platform::gfx::Image;

// Room for the longest line drawn here: 20 cells of 8 pixels from x = 4 end at 164.
constexpr int WIDTH = 200;

// Header fields are big-endian in every file, whatever order its pixels have.
void put32(std::string& bytes, std::uint32_t value)
{
    for (int shift = 24; shift >= 0; shift -= 8) {
        bytes += static_cast<char>(value >> shift & 0xFF);
    }
}

// An XWD file of 2 x 2 pixels: red, green / blue, white, rows padded to 16 bytes.
std::string xwdFile(std::uint32_t bitsPerPixel, bool mostSignificantFirst)
{
    const std::string name = "xwdump";
    // 100 bytes of fields, 6 of name and its closing zero: 107.
    const std::uint32_t headerSize = 100 + static_cast<std::uint32_t>(name.size()) + 1;
    // The order is that of the XWD header, so position matters. Field 18 (256) and field 19 (1)
    // differ on purpose: only the latter counts the entries stored in the file, and a decoder
    // using the former would look for the pixels 3060 bytes too far on.
    const std::uint32_t fields[25] = {headerSize, 7, 2, 24, 2, 2, 0, mostSignificantFirst ? 1u : 0u, 32, 0, 32,
                                      bitsPerPixel, 16, 4, 0xFF0000, 0xFF00, 0xFF, 8, 256, 1, 2, 2, 0, 0, 0};
    std::string bytes;
    for (std::uint32_t f : fields) {
        put32(bytes, f);
    }
    bytes += name + '\0';
    bytes += std::string(12, '\x7F'); // one colour-table entry, not used by true colour
    const std::uint32_t colours[2][2] = {{0xFF0000, 0x00FF00}, {0x0000FF, 0xFFFFFF}};
    const std::size_t size = bitsPerPixel / 8;
    for (const auto& row : colours) {
        std::string line;
        for (std::uint32_t c : row) {
            for (std::size_t i = 0; i < size; ++i) {
                // Red as 24 bits becomes FF 00 00 with the most significant byte first and 00 00
                // FF the other way round.
                const std::size_t shift = 8 * (mostSignificantFirst ? size - 1 - i : i);
                line += static_cast<char>(c >> shift & 0xFF);
            }
        }
        // Two pixels fill 8 or 6 bytes of the row, so 8 or 10 zeros follow, and a decoder that
        // ignores the stride gets the second row wrong.
        bytes += line + std::string(16 - line.size(), '\0');
    }
    return bytes;
}

TEST(ScreenReading, XwdPicturesDecodeInEveryLayoutXwdWrites)
{
    for (const std::uint32_t bits : {32u, 24u}) {
        for (const bool msb : {false, true}) {
            const auto image = testsupport::decodeXwd(xwdFile(bits, msb));
            ASSERT_TRUE(image) << bits << " " << msb;
            ASSERT_EQ(image->width, 2);
            ASSERT_EQ(image->height, 2);
            // The file's 32-bit pixels have a zero top byte; the expected 0xFF alpha has to come
            // from the decoder.
            EXPECT_EQ(image->pixels, (std::vector<Argb>{0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu, 0xFFFFFFFFu}))
                << bits << " " << msb;
        }
    }
}

TEST(ScreenReading, XwdFilesOfOtherLayoutsOrCutShortAreRefused)
{
    const std::string good = xwdFile(32, false);
    // The whole file is 119 + 2 * 16 = 151 bytes. The one cut off is only padding, but rows have
    // to be complete.
    EXPECT_FALSE(testsupport::decodeXwd(good.substr(0, good.size() - 1)));
    // Ends inside the 100-byte header.
    EXPECT_FALSE(testsupport::decodeXwd(good.substr(0, 50)));
    EXPECT_FALSE(testsupport::decodeXwd(""));
    EXPECT_FALSE(testsupport::decodeXwd(xwdFile(16, false)));
    std::string xyPixmap = good;
    // Field 2 takes bytes 8 to 11, the last being the lowest, so this turns the format from 2 into
    // 1.
    xyPixmap[11] = 1; // the pixmap format
    EXPECT_FALSE(testsupport::decodeXwd(xyPixmap));
}

class FontOnScreen : public ::testing::Test {
protected:
    FontOnScreen()
    {
        const auto bytes = platform::files::readWholeFile(fontPath);
        // An ASSERT cannot be used in a constructor, since it returns a value-less result from the
        // function; a failure is recorded and the test body still runs.
        EXPECT_TRUE(bytes && platform::real::StbImageCodec().decode(bytes->data(), bytes->size(), font));
    }

    // The text drawn white with the font's own cells onto a background, as the game
    // draws it; with `blur`, each row also bleeds 30 % into the next as the scaled
    // font picture does on screen.
    Image draw(const std::string& line, int x, int y, Argb background, bool blur) const
    {
        // Has to keep the order of the cells in the font picture, 32 to a row. 'S' is at index 32,
        // so its cell starts at column 0, row 8 of the picture.
        const std::string charset = "0123456789@?{}ABCDEFGHIJKLMNOPQRSTUVWXYZ=.";
        Image screen{WIDTH, 32, false, std::vector<Argb>(WIDTH * 32, background)};
        for (std::size_t i = 0; i < line.size(); ++i) {
            // A character without a cell, such as the space, paints nothing but still takes up its
            // 8 pixels.
            const auto cell = charset.find(line[i]);
            for (int dy = 0; dy < 8 && cell != std::string::npos; ++dy) {
                for (int dx = 0; dx < 8; ++dx) {
                    const int row = static_cast<int>(cell / 32) * 8 + dy;
                    const int column = static_cast<int>(cell % 32) * 8 + dx;
                    const Argb texel = font.pixels[static_cast<std::size_t>(row * font.width + column)];
                    if ((texel >> 24) >= 0x80) {
                        // paint() does no bounds check, so the line must lie inside the picture,
                        // with one more row below it when blurred.
                        paint(screen, x + static_cast<int>(i) * 8 + dx, y + dy, blur ? 70 : 100);
                        if (blur) {
                            paint(screen, x + static_cast<int>(i) * 8 + dx, y + dy + 1, 30);
                        }
                    }
                }
            }
        }
        return screen;
    }

    // Moves the pixel `percent` of the way to white.
    static void paint(Image& screen, int x, int y, int percent)
    {
        Argb& p = screen.pixels[static_cast<std::size_t>(y * screen.width + x)];
        Argb out = 0xFF000000u;
        for (int shift = 0; shift <= 16; shift += 8) {
            // A channel of 24 painted at 70 percent becomes 24 + 231 * 70 / 100 = 185; at 100
            // percent it is 255.
            const int channel = static_cast<int>(p >> shift & 0xFF);
            out |= static_cast<Argb>(channel + (0xFF - channel) * percent / 100) << shift;
        }
        p = out;
    }

    // Declared before `text`, which is built from it: members are initialised in this order, and
    // before the constructor's body runs.
    const std::string fontPath = std::string(VALMORET_SOURCE_DIR) + "/data/Media/Font/fonts.png";
    Image font;
    testsupport::ScreenText text{fontPath};
};

TEST_F(FontOnScreen, TextReadsBackOverDarkLightAndColouredBackgrounds)
{
    // read() looks glyphs up without asking loaded(), so the test must stop here if there are
    // none.
    ASSERT_TRUE(text.loaded());
    // Matching goes by the darkest channel, which is 0x10, 0x70 and 0 for these three.
    for (const Argb background : {0xFF101830u, 0xFF7078A8u, 0xFF00A400u}) {
        for (const bool blur : {false, true}) {
            const Image screen = draw("GET READY 0123456789", 4, 10, background, blur);
            EXPECT_EQ(text.read(screen, 4, 10, 9), "GET READY") << std::hex << background << " " << blur;
            EXPECT_TRUE(text.shows(screen, 4, 10, "GET READY"));
            // The digits begin at cell 10, x = 4 + 10 * 8 = 84. Offering only digits keeps a
            // blurred "0" from being read as "O".
            EXPECT_EQ(text.read(screen, 84, 10, 10, "0123456789"), "0123456789");
            EXPECT_FALSE(text.shows(screen, 4, 10, "SET READY"));
            EXPECT_FALSE(text.shows(screen, 12, 10, "GET READY")) << "one cell off";
            // The first ten cells match; '~' is in no cell of the font and counts as 64
            // differences, far over the limit of 6.
            EXPECT_FALSE(text.shows(screen, 4, 10, "GET READY ~")) << "a character the font lacks";
        }
    }
}

TEST_F(FontOnScreen, EmptyCellsAndGreyTextAreNoText)
{
    const Image empty = draw("", 0, 0, 0xFF7078A8u, false);
    // A blank fits with no differences, and a letter replaces it only with fewer.
    EXPECT_EQ(text.read(empty, 4, 10, 5), "     ");
    EXPECT_FALSE(text.shows(empty, 4, 10, "START"));
    // The menu's unselected lines: the text at a quarter of white.
    Image grey{WIDTH, 32, false, std::vector<Argb>(WIDTH * 32, 0xFF101830u)};
    const Image white = draw("START", 4, 10, 0xFF101830u, false);
    for (std::size_t i = 0; i < white.pixels.size(); ++i) {
        if (white.pixels[i] != 0xFF101830u) {
            // Over a background whose darkest channel is 16, grey 64 covers (64 - 16) * 100 / 239
            // = 20 percent, under the 25 that still counts as background.
            grey.pixels[i] = 0xFF404040u;
        }
    }
    // The same shapes in white are found, so the grey ones are refused for their brightness alone.
    EXPECT_TRUE(text.shows(white, 4, 10, "START"));
    EXPECT_FALSE(text.shows(grey, 4, 10, "START"));
    EXPECT_EQ(text.read(grey, 4, 10, 5), "     ");
}

} // namespace
