// Where the time of a picture file becoming a texture on the real GL device goes: the
// decode, the scaling onto the power-of-two surface, the mip chain, and the texture's
// creation and upload. Needs a display (run under xvfb-run) and the build folder as the
// working folder (it reads Media/); prints the median of 25 loads of each file, in ms.
#include "framework/graphics/Graphics.h"
#include "platform/Service.h"
#include "platform/files/Files.h"
#include "platform/gfx/TextureLevels.h"
#include "platform/gfx/TextureLoader.h"
#include "platform/sdl/RealBackend.h"
#include "platform/window/WindowSystem.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
using namespace platform::gfx;

double millisecondsSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0.0 : values[values.size() / 2];
}

void benchFile(Device& device, const std::string& path)
{
    constexpr int LOADS = 25;
    const auto bytes = platform::files::readWholeFile(path);
    if (!bytes) {
        std::printf("%s: missing\n", path.c_str());
        return;
    }
    ImageCodec& codec = platform::Service<ImageCodec>::get();
    std::vector<double> decode, scale, chain, whole;
    Image image;
    for (int load = 0; load < LOADS; ++load) {
        auto start = Clock::now();
        codec.decode(bytes->data(), bytes->size(), image);
        decode.push_back(millisecondsSince(start));
        const std::uint32_t width = surfaceSide(SIZE_DEFAULT, static_cast<std::uint32_t>(image.width));
        const std::uint32_t height = surfaceSide(SIZE_DEFAULT, static_cast<std::uint32_t>(image.height));
        // A picture that already has power-of-two sides is not scaled.
        const bool scaled = image.width != static_cast<int>(width) || image.height != static_cast<int>(height);
        start = Clock::now();
        if (scaled)
            codec.resize(image, static_cast<int>(width), static_cast<int>(height), ResizeFilter::Triangle);
        scale.push_back(millisecondsSince(start));
        start = Clock::now();
        buildTextureLevels(codec, image, width, height, mipLevelCount(SIZE_DEFAULT, width, height));
        chain.push_back(millisecondsSince(start) - scale.back());
        platform::com::Ref<Texture> texture;
        start = Clock::now();
        createTextureFromFileInMemory(device, bytes->data(), bytes->size(), texture);
        whole.push_back(millisecondsSince(start));
    }
    const double rest = median(whole) - median(decode) - median(scale) - median(chain);
    std::printf("%s %dx%d: %.2f ms whole; decode %.2f, scaling %.2f, mip chain %.2f, texture and upload %.2f\n",
                path.c_str(), image.width, image.height, median(whole), median(decode), median(scale),
                median(chain), rest);
}

} // namespace

int main()
{
    platform::real::installRealBackend();
    auto& windows = platform::Service<platform::window::WindowSystem>::get();
    windows.registerClass(platform::window::WindowClass{"bench", nullptr, windows.loadProgramIcon(),
                                                        platform::window::CursorShape::Arrow});
    const auto window =
        windows.createWindow("bench", "bench", platform::window::style::VISIBLE, 0, 0, 640, 480);
    Graphics graphics(window);
    if (graphics.device() == nullptr) {
        std::printf("no GL device (is there a display?)\n");
        return 1;
    }
    for (const char* path : {"Media/Texture/title.png", "Media/Model/bg1.png", "Media/Font/fonts.png"})
        benchFile(*graphics.device(), path);
    return 0;
}
