// XWD files as xwd writes them: a big-endian header, the window name, the colour
// table, then the rows of pixels in the server's byte order.
#include "ScreenGrab.h"

#include "ToolRun.h"
#include "real/drawing/PngFiles.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <filesystem>

namespace testsupport {

namespace {

using platform::gfx::Image;

// Header fields by index (X11/XWDFile.h), each a 32-bit big-endian number.
enum class Field {
    HeaderSize = 0,
    PixmapFormat = 2,
    Width = 4,
    Height = 5,
    ByteOrder = 7,
    BitsPerPixel = 11,
    BytesPerLine = 12,
    RedMask = 14,
    GreenMask = 15,
    BlueMask = 16,
    ColourCount = 19,
};
// 25 fields of 4 bytes make the 100 bytes that must be there before any field is read.
constexpr std::size_t HEADER_FIELDS = 25;
constexpr std::uint32_t Z_PIXMAP = 2;
constexpr std::size_t COLOUR_ENTRY_SIZE = 12;

std::uint32_t bigEndian(const std::string& bytes, std::size_t at)
{
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < 4; ++i) {
        // The cast keeps a byte such as 0xFF from being sign-extended and setting every higher bit
        // of the value.
        value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
    }
    return value;
}

std::uint32_t pixelAt(const std::string& bytes, std::size_t at, std::size_t size, bool mostSignificantFirst)
{
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < size; ++i) {
        // Takes the most significant byte first in either order. The bytes 30 20 10 00 of a
        // least-significant-first pixel are read from the back and give 0x00102030.
        const auto byte = static_cast<unsigned char>(bytes[at + (mostSignificantFirst ? i : size - 1 - i)]);
        value = value << 8 | byte;
    }
    return value;
}

// Bytes a pixel takes in a row: 4, or 3 when the server hands out packed 24-bit rows.
std::size_t pixelSize(std::uint32_t bitsPerPixel)
{
    // Zero marks a depth that decodeXwd() refuses.
    return bitsPerPixel == 32 || bitsPerPixel == 24 ? bitsPerPixel / 8 : 0;
}

// The 8-bit channel a mask of 8 contiguous bits selects.
std::uint32_t channel(std::uint32_t pixel, std::uint32_t mask)
{
    // The mask must not be zero, as the shift would then be 32, the full width of the type;
    // decodeXwd() tests the masks first. Pixel 0x123456 with mask 0xFF00 gives 0x3400, shifted by
    // 8 to 0x34.
    return (pixel & mask) >> std::countr_zero(mask);
}

std::optional<Image> xwdPicture(const std::vector<std::string>& command)
{
    std::string bytes;
    return runTool(command, &bytes) ? decodeXwd(bytes) : std::nullopt;
}

} // namespace

std::optional<Image> decodeXwd(const std::string& bytes)
{
    // Must come before the first use of `field`, which reads without a bounds check.
    if (bytes.size() < HEADER_FIELDS * 4) {
        return std::nullopt;
    }
    const auto field = [&](Field f) { return bigEndian(bytes, static_cast<std::size_t>(f) * 4); };
    const std::uint32_t masks[3] = {field(Field::RedMask), field(Field::GreenMask), field(Field::BlueMask)};
    const bool eightBitChannels =
        std::all_of(std::begin(masks), std::end(masks), [](std::uint32_t m) { return std::popcount(m) == 8; });
    const std::size_t width = field(Field::Width);
    const std::size_t height = field(Field::Height);
    const std::size_t stride = field(Field::BytesPerLine);
    const std::size_t size = pixelSize(field(Field::BitsPerPixel));
    // The header size already includes the window name. A header of 107 bytes and one colour entry
    // put the first pixel at 107 + 12 = 119.
    const std::size_t start = field(Field::HeaderSize) + field(Field::ColourCount) * COLOUR_ENTRY_SIZE;
    // Everything the loops rely on is settled here: rows may be longer than their pixels but not
    // shorter, and all of them must be in the file, padding included. Bytes after the last row do
    // no harm.
    if (field(Field::PixmapFormat) != Z_PIXMAP || size == 0 || !eightBitChannels || width == 0 || height == 0 ||
        stride < width * size || bytes.size() < start + stride * height) {
        return std::nullopt;
    }
    Image image;
    image.width = static_cast<int>(width);
    image.height = static_cast<int>(height);
    image.pixels.reserve(width * height);
    const bool mostSignificantFirst = field(Field::ByteOrder) != 0;
    for (std::size_t y = 0; y < height; ++y) {
        for (std::size_t x = 0; x < width; ++x) {
            // Steps by the stride, not by width times size, so the padding at a row's end is
            // skipped.
            const std::uint32_t p = pixelAt(bytes, start + y * stride + x * size, size, mostSignificantFirst);
            // The channels are put in ARGB order whatever the server's masks are, and alpha is set
            // to opaque because the file's spare byte says nothing about it.
            image.pixels.push_back(0xFF000000u | channel(p, masks[0]) << 16 | channel(p, masks[1]) << 8 |
                                   channel(p, masks[2]));
        }
    }
    return image;
}

std::optional<Image> grabScreen()
{
    return xwdPicture({"xwd", "-root", "-silent"});
}

std::optional<Image> grabWindow(const std::string& id)
{
    return id.empty() ? std::nullopt : xwdPicture({"xwd", "-id", id, "-silent"});
}

bool sameRows(const Image& a, const Image& b, int top, int bottom)
{
    // Equal sizes let the offsets worked out from `a` serve for `b` too.
    if (a.width != b.width || a.height != b.height || top < 0 || bottom > a.height) {
        return false;
    }
    // Rows are stored without gaps, so [2, 4) of a 640-pixel-wide picture is the pixel range 1280
    // to 2560.
    const auto from = static_cast<std::ptrdiff_t>(top) * a.width;
    const auto to = static_cast<std::ptrdiff_t>(bottom) * a.width;
    return std::equal(a.pixels.begin() + from, a.pixels.begin() + to, b.pixels.begin() + from);
}

void savePng(const Image& image, const std::string& path)
{
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    writeFile(path, encodePng(image));
}

} // namespace testsupport
