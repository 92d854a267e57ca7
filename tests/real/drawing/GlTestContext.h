// A GL 3.3 core context on a hidden SDL window with an offscreen 640 x 480 colour and
// 16-bit depth target, for drawing under Xvfb and reading the pixels back.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace testsupport {

class GlTestContext {
public:
    GlTestContext(int width = 640, int height = 480);
    ~GlTestContext();
    GlTestContext(const GlTestContext&) = delete;
    GlTestContext& operator=(const GlTestContext&) = delete;

    // False (with the reason in error()) when no context could be made.
    bool ok() const { return context != nullptr; }
    const std::string& error() const { return failure; }

    // Clears colour (0xAARRGGBB) and depth (to 1).
    void clear(std::uint32_t argb);
    // Pixel (x, y) from the top-left, as 0xAARRGGBB.
    std::uint32_t pixel(int x, int y);
    // Every pixel, rows from the top.
    std::vector<std::uint32_t> pixels();
    // Writes what was drawn as a PNG.
    void savePng(const std::string& path);

    int width;
    int height;

private:
    void* window = nullptr;
    void* context = nullptr;
    unsigned int framebuffer = 0;
    unsigned int colour = 0;
    unsigned int depth = 0;
    std::string failure;
};

} // namespace testsupport
