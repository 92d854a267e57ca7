// PNG fixtures through stb_image_write.
#include "PngFiles.h"

#include <stb/stb_image_write.h>

#include <fstream>
#include <vector>

namespace testsupport {

namespace {

// Turns in-memory pictures into PNG bytes for the tests and saves bytes to disk. makeImage builds
// a picture from a pixel function, encodePng packs it for stb, and stb hands the encoded data to
// appendBytes, which adds it to the string passed as context.
void appendBytes(void* context, void* data, int size)
{
    static_cast<std::string*>(context)->append(static_cast<const char*>(data), static_cast<std::size_t>(size));
}

} // namespace

std::string encodePng(const platform::gfx::Image& image)
{
    const int channels = image.hasAlpha ? 4 : 3;
    std::vector<unsigned char> bytes;
    // Argb keeps alpha in the top byte, so 0x80FF0000 goes out as FF 00 00 80, the R, G, B, A
    // order stb expects.
    for (platform::gfx::Argb p : image.pixels) {
        bytes.push_back(static_cast<unsigned char>(p >> 16));
        bytes.push_back(static_cast<unsigned char>(p >> 8));
        bytes.push_back(static_cast<unsigned char>(p));
        if (image.hasAlpha)
            bytes.push_back(static_cast<unsigned char>(p >> 24));
    }
    std::string png;
    stbi_write_png_to_func(appendBytes, &png, image.width, image.height, channels, bytes.data(),
                           image.width * channels);
    return png;
}

platform::gfx::Image makeImage(int width, int height, bool hasAlpha, platform::gfx::Argb (*pixel)(int x, int y))
{
    platform::gfx::Image image;
    image.width = width;
    image.height = height;
    image.hasAlpha = hasAlpha;
    // Rows are the outer loop, so pixel (x, y) lands at index y * width + x.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.pixels.push_back(hasAlpha ? pixel(x, y) : (pixel(x, y) | 0xFF000000u));
    return image;
}

void writeFile(const std::string& path, const std::string& bytes)
{
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

} // namespace testsupport
