// .ico decoding. Every offset and size comes from the file, so each is checked
// against the bytes actually there before use.
#include "platform/window/IconFile.h"

#include "platform/Service.h"
#include "platform/files/Files.h"

#include <algorithm>
#include <cstring>

namespace platform::window {

namespace {

// Turns the bytes of an icon file into one image. decodeIconFile reads the directory, picks the
// largest usable entry and hands its bytes to the codec when they are a PNG, else to decodeDib,
// which works out where palette, colour rows and mask rows lie and asks pixelAt for each colour.
// The read helpers check no bounds, so their callers compare sizes first. IconLibrary keeps the
// decoded pictures in a vector and hands out their positions plus one as handles.
constexpr std::size_t HEADER_SIZE = 6;
constexpr std::size_t ENTRY_SIZE = 16;
constexpr std::size_t DIB_HEADER_SIZE = 40;
// Icons are at most 256 pixels a side; anything larger is damage.
constexpr std::int32_t MAX_SIDE = 256;
// The largest icon file read: 16 MB, sixty-four of the largest images uncompressed.
constexpr std::uint64_t MAX_ICON_FILE_BYTES = std::uint64_t{16} << 20;

// Little-endian on any host: the bytes 34 12 give 0x1234. The caller makes sure that at + 1 lies
// inside b.
std::uint32_t read16(std::span<const std::uint8_t> b, std::size_t at)
{
    return static_cast<std::uint32_t>(b[at] | (b[at + 1] << 8));
}

std::uint32_t read32(std::span<const std::uint8_t> b, std::size_t at)
{
    return read16(b, at) | (read16(b, at + 2) << 16);
}

// What the choice between images needs: area and bits rank an entry, offset and size say where its
// bytes lie.
struct Entry {
    std::uint32_t area = 0;
    std::uint32_t bits = 0;
    std::uint32_t size = 0;
    std::uint32_t offset = 0;
};

bool isPng(std::span<const std::uint8_t> data)
{
    static constexpr std::uint8_t SIGNATURE[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    return data.size() >= 8 && std::memcmp(data.data(), SIGNATURE, 8) == 0;
}

// Rows are padded to whole 32-bit words: 33 pixels of 1 bit take 2 words, so 8 bytes.
std::size_t rowBytes(std::uint32_t width, std::uint32_t bits)
{
    return ((static_cast<std::size_t>(width) * bits + 31) / 32) * 4;
}

// The colour of pixel x of a bottom-up XOR row, before the mask.
gfx::Argb pixelAt(std::span<const std::uint8_t> row, std::uint32_t x, std::uint32_t bits,
                  std::span<const std::uint8_t> palette)
{
    // The bytes B, G, R, A read little-endian are already an Argb value. The alpha is passed on as
    // stored, even when it is 0.
    if (bits == 32) {
        return read32(row, x * 4);
    }
    if (bits == 24) {
        return 0xFF000000u | row[x * 3] | (row[x * 3 + 1] << 8) | (row[x * 3 + 2] << 16);
    }
    // The leftmost pixel sits in the high bits. With 4 bits a pixel, x = 2 is in byte 1 at shift 4
    // and x = 3 in the same byte at shift 0.
    const std::uint32_t perByte = 8 / bits;
    const std::uint32_t shift = (perByte - 1 - x % perByte) * bits;
    const std::uint32_t index = (row[x / perByte] >> shift) & ((1u << bits) - 1);
    // The file may hold fewer colours than the depth allows; an index past them gives opaque
    // black.
    if ((index + 1) * 4 > palette.size()) {
        return 0xFF000000u;
    }
    return 0xFF000000u | (read32(palette, index * 4) & 0x00FFFFFFu);
}

bool decodeDib(std::span<const std::uint8_t> data, gfx::Image& out)
{
    if (data.size() < DIB_HEADER_SIZE || read32(data, 0) < DIB_HEADER_SIZE) {
        return false;
    }
    const auto headerSize = read32(data, 0);
    const auto width = static_cast<std::int32_t>(read32(data, 4));
    const auto doubledHeight = static_cast<std::int32_t>(read32(data, 8));
    const auto bits = read16(data, 14);
    const auto compression = read32(data, 16);
    const auto coloursUsed = read32(data, 32);
    // The header counts colour rows and mask rows together, so a 32-pixel icon says 64.
    const std::int32_t height = doubledHeight / 2;
    if (width <= 0 || height <= 0 || width > MAX_SIDE || height > MAX_SIDE || compression != 0) {
        return false;
    }
    if (bits != 1 && bits != 4 && bits != 8 && bits != 24 && bits != 32) {
        return false;
    }
    // Zero colours used means the full palette, 16 entries for 4 bits; a larger number than that
    // is cut down to it.
    const std::size_t paletteEntries = bits <= 8 ? (coloursUsed != 0 ? std::min(coloursUsed, 1u << bits) : 1u << bits) : 0;
    const auto w = static_cast<std::uint32_t>(width);
    const auto h = static_cast<std::uint32_t>(height);
    const std::size_t colourRow = rowBytes(w, bits);
    const std::size_t maskRow = rowBytes(w, 1);
    const std::size_t paletteAt = headerSize;
    const std::size_t pixelsAt = paletteAt + paletteEntries * 4;
    const std::size_t maskAt = pixelsAt + colourRow * h;
    // The mask comes last, so its end bounds the palette and the pixels too. It must be there even
    // for 32-bit images, as the second pass may read it.
    if (paletteAt > data.size() || maskAt + maskRow * h > data.size()) {
        return false;
    }
    const auto palette = data.subspan(paletteAt, paletteEntries * 4);
    out = gfx::Image{width, height, true, std::vector<gfx::Argb>(static_cast<std::size_t>(w) * h)};
    bool anyAlpha = false;
    for (std::uint32_t y = 0; y < h; ++y) {
        const std::uint32_t fileRow = h - 1 - y; // rows are stored bottom-up
        const auto colours = data.subspan(pixelsAt + colourRow * fileRow, colourRow);
        const auto mask = data.subspan(maskAt + maskRow * fileRow, maskRow);
        for (std::uint32_t x = 0; x < w; ++x) {
            gfx::Argb p = pixelAt(colours, x, bits, palette);
            // The high bit is the leftmost pixel: x = 10 is bit 5 of byte 1.
            const bool transparent = ((mask[x / 8] >> (7 - x % 8)) & 1) != 0;
            if (bits != 32 && transparent) {
                p &= 0x00FFFFFFu;
            }
            // Gathered over the whole image: a single 32-bit pixel with alpha makes the alpha
            // channel count and the mask be ignored.
            anyAlpha = anyAlpha || (p >> 24) != 0;
            out.pixels[static_cast<std::size_t>(y) * w + x] = p;
        }
    }
    if (bits == 32 && !anyAlpha) {
        // A 32-bit image without alpha values keeps its transparency in the mask.
        for (std::uint32_t y = 0; y < h; ++y) {
            const auto mask = data.subspan(maskAt + maskRow * (h - 1 - y), maskRow);
            for (std::uint32_t x = 0; x < w; ++x) {
                const bool transparent = ((mask[x / 8] >> (7 - x % 8)) & 1) != 0;
                gfx::Argb& p = out.pixels[static_cast<std::size_t>(y) * w + x];
                p = transparent ? (p & 0x00FFFFFFu) : (p | 0xFF000000u);
            }
        }
    }
    return true;
}

} // namespace

bool decodeIconFile(std::span<const std::uint8_t> bytes, gfx::ImageCodec& codec, gfx::Image& out)
{
    if (bytes.size() < HEADER_SIZE || read16(bytes, 0) != 0 || read16(bytes, 2) != 1) {
        return false;
    }
    const std::uint32_t count = read16(bytes, 4);
    if (count == 0 || HEADER_SIZE + count * ENTRY_SIZE > bytes.size()) {
        return false;
    }
    Entry best;
    bool found = false;
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::size_t at = HEADER_SIZE + i * ENTRY_SIZE;
        // The side is one byte, so 256 is stored as 0.
        const std::uint32_t w = bytes[at] == 0 ? 256 : bytes[at];
        const std::uint32_t h = bytes[at + 1] == 0 ? 256 : bytes[at + 1];
        const Entry e{w * h, read16(bytes, at + 6), read32(bytes, at + 8), read32(bytes, at + 12)};
        // The offset is checked first, so that the subtraction cannot wrap. A bad entry is only
        // passed over; another may still serve.
        if (e.offset > bytes.size() || e.size > bytes.size() - e.offset || e.size == 0) {
            continue;
        }
        // At equal area the deeper image wins, 32 bits over 8; on a full tie the earlier entry
        // stays.
        if (!found || e.area > best.area || (e.area == best.area && e.bits > best.bits)) {
            best = e;
            found = true;
        }
    }
    if (!found) {
        return false;
    }
    const auto data = bytes.subspan(best.offset, best.size);
    gfx::Image image;
    // Decoding into a local image leaves out untouched on failure. The directory's measurements
    // only rank entries; width and height come from the image itself.
    const bool ok = isPng(data) ? codec.decode(data.data(), data.size(), image) : decodeDib(data, image);
    if (!ok || image.width <= 0 || image.height <= 0) {
        return false;
    }
    out = std::move(image);
    return true;
}

gfx::Image builtInIcon()
{
    // A light arrowhead pointing up on a dark blue square: the ship, seen from above.
    constexpr int SIDE = 32;
    gfx::Image icon{SIDE, SIDE, true, std::vector<gfx::Argb>(SIDE * SIDE, 0xFF102040u)};
    for (int y = 4; y < 28; ++y) {
        // Widens by a pixel on each side every two rows: nothing at y = 4, x from 5 to 26 at y =
        // 27. The last five rows have an orange block at x 13 to 18.
        const int half = (y - 4) / 2;
        for (int x = 16 - half; x < 16 + half; ++x) {
            icon.pixels[static_cast<std::size_t>(y * SIDE + x)] = y > 22 && x > 12 && x < 19 ? 0xFFFF8020u : 0xFFE0E8F0u;
        }
    }
    return icon;
}

IconHandle IconLibrary::add(gfx::Image image)
{
    icons.push_back(std::move(image));
    // The size after the push is the position plus one, which keeps 0 free for None.
    return static_cast<IconHandle>(icons.size());
}

IconHandle IconLibrary::loadFromFile(const std::string& path)
{
    const auto bytes = files::readWholeFile(path, MAX_ICON_FILE_BYTES);
    // A codec must be installed even for a file of BMP images, since decodeIconFile takes one by
    // reference.
    if (!bytes || !Service<gfx::ImageCodec>::installed()) {
        return IconHandle::None;
    }
    gfx::Image image;
    if (!decodeIconFile(*bytes, Service<gfx::ImageCodec>::get(), image)) {
        return IconHandle::None;
    }
    return add(std::move(image));
}

IconHandle IconLibrary::loadBuiltIn()
{
    return add(builtInIcon());
}

const gfx::Image* IconLibrary::image(IconHandle icon) const
{
    const auto index = static_cast<std::size_t>(icon);
    // The pointer holds until the next add, which may move the vector's storage.
    return index == 0 || index > icons.size() ? nullptr : &icons[index - 1];
}

} // namespace platform::window
