// Image decoding and rescaling through stb; pixels pass as RGBA bytes to and from stb.
#include "platform/stb/StbImageCodec.h"

#include "platform/gfx/PngChunks.h"

#include <stb_image.h>
#include <stb_image_resize.h>

#include <climits>
#include <cstdint>
#include <cstring>
#include <memory>

namespace platform::real {

namespace {

// Larger pictures than any texture can hold are refused before decoding.
constexpr int MAX_IMAGE_SIDE = 16384;

struct StbFree {
    void operator()(unsigned char* pixels) const { stbi_image_free(pixels); }
};

std::vector<unsigned char> toRgba(const gfx::Image& image)
{
    std::vector<unsigned char> bytes(image.pixels.size() * 4);
    for (std::size_t i = 0; i < image.pixels.size(); ++i) {
        const gfx::Argb p = image.pixels[i];
        bytes[i * 4 + 0] = static_cast<unsigned char>(p >> 16);
        bytes[i * 4 + 1] = static_cast<unsigned char>(p >> 8);
        bytes[i * 4 + 2] = static_cast<unsigned char>(p);
        bytes[i * 4 + 3] = static_cast<unsigned char>(p >> 24);
    }
    return bytes;
}

void fromRgba(const unsigned char* bytes, gfx::Image& image)
{
    image.pixels.resize(static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height));
    for (std::size_t i = 0; i < image.pixels.size(); ++i) {
        const unsigned char* p = bytes + i * 4;
        image.pixels[i] = (gfx::Argb{p[3]} << 24) | (gfx::Argb{p[0]} << 16) | (gfx::Argb{p[1]} << 8) | p[2];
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

bool StbImageCodec::decode(const void* data, std::size_t size, gfx::Image& out)
{
    out = {};
    if (data == nullptr || size == 0 || size > static_cast<std::size_t>(INT_MAX))
        return false;
    const auto* bytes = static_cast<const stbi_uc*>(data);
    const int length = static_cast<int>(size);
    // The library would first grow its buffer to what a data chunk claims (up to
    // gigabytes) and only then find the bytes missing.
    if (!isPromisedKind(bytes, size) || gfx::isDamagedPng({bytes, size}))
        return false;
    int width = 0;
    int height = 0;
    int channels = 0;
    if (!stbi_info_from_memory(bytes, length, &width, &height, &channels))
        return false;
    if (width <= 0 || height <= 0 || width > MAX_IMAGE_SIDE || height > MAX_IMAGE_SIDE)
        return false;
    std::unique_ptr<unsigned char, StbFree> pixels(
        stbi_load_from_memory(bytes, length, &width, &height, &channels, 4));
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
    const std::vector<unsigned char> input = toRgba(source);
    std::vector<unsigned char> output(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    const stbir_filter stbFilter = filter == gfx::ResizeFilter::Box ? STBIR_FILTER_BOX : STBIR_FILTER_TRIANGLE;
    // Channels are filtered each on its own, alpha included, in the stored (non-linearised) values.
    stbir_resize_uint8_generic(input.data(), source.width, source.height, source.width * 4, output.data(), width,
                               height, width * 4, 4, STBIR_ALPHA_CHANNEL_NONE, 0, STBIR_EDGE_CLAMP, stbFilter,
                               STBIR_COLORSPACE_LINEAR, nullptr);
    fromRgba(output.data(), result);
    return result;
}

} // namespace platform::real
