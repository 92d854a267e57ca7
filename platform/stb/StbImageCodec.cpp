// Image decoding and rescaling through stb; pixels pass as RGBA bytes to and from stb.
#include "platform/stb/StbImageCodec.h"

#include "platform/gfx/JpegTables.h"
#include "platform/gfx/PixelData.h"
#include "platform/gfx/PngChunks.h"

#include <stb_image.h>
// The resizer is compiled here, with the program's own optimisation (a quarter faster
// than the shared library's copy, and the same bytes); static, so it stays this file's.
#define STB_IMAGE_RESIZE_IMPLEMENTATION
#define STB_IMAGE_RESIZE_STATIC
#include <stb/stb_image_resize.h>

#include <array>
#include <bit>
#include <climits>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

namespace platform::real {

namespace {

// Larger pictures than any texture can hold are refused before decoding.
constexpr int MAX_IMAGE_SIDE = 16384;

struct StbFree {
    void operator()(unsigned char* pixels) const { stbi_image_free(pixels); }
};

void fromRgba(const unsigned char* bytes, gfx::Image& image)
{
    image.pixels.resize(static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height));
    for (std::size_t i = 0; i < image.pixels.size(); ++i) {
        const unsigned char* p = bytes + i * 4;
        image.pixels[i] = (gfx::Argb{p[3]} << 24) | (gfx::Argb{p[0]} << 16) | (gfx::Argb{p[1]} << 8) | p[2];
    }
}

// Each channel is filtered on its own, so pixels go to stb as they are stored (the bytes
// B, G, R, A of each 0xAARRGGBB), and come back the same way.
static_assert(std::endian::native == std::endian::little, "pixels are handed to stb as they are stored");

const unsigned char* bytesOf(const std::vector<gfx::Argb>& pixels)
{
    return reinterpret_cast<const unsigned char*>(pixels.data());
}

// The values stb's uint8 decoding gives each byte (0..1).
const std::array<float, 256>& decodedBytes()
{
    static const std::array<float, 256> table = [] {
        std::array<float, 256> values{};
        for (std::size_t i = 0; i < values.size(); ++i)
            values[i] = static_cast<float>(i) / 255.0f;
        return values;
    }();
    return table;
}

// One channel of stb's box filter halving both sides: each input weighs a half across,
// then each row sum a half down, summed in stb's order, saturated, scaled and rounded
// as stb does, so the result is stb's to the bit.
unsigned int halvedChannel(unsigned int a, unsigned int b, unsigned int c, unsigned int d)
{
    const std::array<float, 256>& value = decodedBytes();
    float top = 0.0f;
    top += value[a] * 0.5f;
    top += value[b] * 0.5f;
    float bottom = 0.0f;
    bottom += value[c] * 0.5f;
    bottom += value[d] * 0.5f;
    float both = 0.0f;
    both += top * 0.5f;
    both += bottom * 0.5f;
    const float saturated = both < 0.0f ? 0.0f : (both > 1.0f ? 1.0f : both);
    return static_cast<unsigned int>(static_cast<int>(static_cast<double>(saturated * 255.0f) + 0.5));
}

// The mip step from a level to the next when both sides halve exactly (the usual case).
void halve(const gfx::Image& source, gfx::Image& result)
{
    const std::size_t rowLength = static_cast<std::size_t>(source.width);
    for (int y = 0; y < result.height; ++y) {
        const gfx::Argb* upper = source.pixels.data() + static_cast<std::size_t>(2 * y) * rowLength;
        const gfx::Argb* lower = upper + rowLength;
        gfx::Argb* out = result.pixels.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(result.width);
        for (int x = 0; x < result.width; ++x) {
            const gfx::Argb p = upper[2 * x], q = upper[2 * x + 1], r = lower[2 * x], t = lower[2 * x + 1];
            gfx::Argb pixel = 0;
            for (int shift = 0; shift < 32; shift += 8) {
                pixel |= gfx::Argb{halvedChannel((p >> shift) & 0xFF, (q >> shift) & 0xFF, (r >> shift) & 0xFF,
                                                 (t >> shift) & 0xFF)}
                         << shift;
            }
            out[x] = pixel;
        }
    }
}

// The library also reads GIF, PSD, PIC, PNM and HDR files, and its readers of those take
// damaged files past their buffers (a 16-bit PNM header is enough). Only the four kinds
// this codec promises reach it: PNG, BMP and JPG by their signatures, TGA by its header
// (colour map type 0 or 1, a colour-mapped, true-colour or grey image, plain or RLE),
// which none of the other kinds' signatures can pass for.
bool isPromisedKind(const unsigned char* bytes, std::size_t size)
{
    static constexpr unsigned char PNG[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    if (size >= sizeof PNG && std::memcmp(bytes, PNG, sizeof PNG) == 0)
        return true;
    if (size >= 2 && ((bytes[0] == 'B' && bytes[1] == 'M') || (bytes[0] == 0xFF && bytes[1] == 0xD8)))
        return true;
    const unsigned type = size >= 3 ? bytes[2] : 0;
    return size >= 18 && bytes[1] <= 1 && (type == 1 || type == 2 || type == 3 || type == 9 || type == 10 || type == 11);
}

} // namespace

bool StbImageCodec::readSize(const void* data, std::size_t size, int& width, int& height)
{
    width = 0;
    height = 0;
    if (data == nullptr || size == 0 || size > static_cast<std::size_t>(INT_MAX))
        return false;
    const auto* bytes = static_cast<const stbi_uc*>(data);
    // The library would first grow its buffer to what a data chunk claims (up to
    // gigabytes) and only then find the bytes missing.
    if (!isPromisedKind(bytes, size) || gfx::isDamagedPng({bytes, size}))
        return false;
    // It would decode a scan with the leftovers of memory for a table never defined.
    if (gfx::usesUndefinedHuffmanTable({bytes, size}))
        return false;
    int w = 0;
    int h = 0;
    int channels = 0;
    if (!stbi_info_from_memory(bytes, static_cast<int>(size), &w, &h, &channels))
        return false;
    if (w <= 0 || h <= 0 || w > MAX_IMAGE_SIDE || h > MAX_IMAGE_SIDE || gfx::isShortOfPixels({bytes, size}, w, h))
        return false;
    width = w;
    height = h;
    return true;
}

bool StbImageCodec::decode(const void* data, std::size_t size, gfx::Image& out)
{
    out = {};
    int width = 0;
    int height = 0;
    if (!readSize(data, size, width, height))
        return false;
    int channels = 0;
    std::unique_ptr<unsigned char, StbFree> pixels(stbi_load_from_memory(
        static_cast<const stbi_uc*>(data), static_cast<int>(size), &width, &height, &channels, 4));
    if (!pixels)
        return false;
    out.width = width;
    out.height = height;
    // Grey with alpha and RGBA files carry alpha; the rest are opaque.
    out.hasAlpha = channels == 2 || channels == 4;
    fromRgba(pixels.get(), out);
    return true;
}

gfx::Image StbImageCodec::resize(const gfx::Image& source, int width, int height, gfx::ResizeFilter filter)
{
    gfx::Image result;
    result.width = width;
    result.height = height;
    result.hasAlpha = source.hasAlpha;
    result.pixels.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    if (filter == gfx::ResizeFilter::Box && source.width == 2 * width && source.height == 2 * height) {
        halve(source, result);
        return result;
    }
    const stbir_filter stbFilter = filter == gfx::ResizeFilter::Box ? STBIR_FILTER_BOX : STBIR_FILTER_TRIANGLE;
    // Channels are filtered each on its own, alpha included, in the stored (non-linearised) values.
    stbir_resize_uint8_generic(bytesOf(source.pixels), source.width, source.height, source.width * 4,
                               reinterpret_cast<unsigned char*>(result.pixels.data()), width, height, width * 4, 4,
                               STBIR_ALPHA_CHANNEL_NONE, 0, STBIR_EDGE_CLAMP, stbFilter, STBIR_COLORSPACE_LINEAR,
                               nullptr);
    return result;
}

} // namespace platform::real
