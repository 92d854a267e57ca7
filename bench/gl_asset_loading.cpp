// Start-up costs once the GL device is open, as in the game: the .x models through the
// decoder child (its first call starts the child) and in this process, and where the
// time of a picture file becoming a texture goes (decode, scaling onto the power-of-two
// surface, mip chain, texture and upload). Needs a display (run under xvfb-run) and the
// build folder as the working folder (it reads Media/); prints medians, in ms.
#include "framework/graphics/Graphics.h"
#include "platform/Service.h"
#include "platform/assimp/AssimpMeshCodec.h"
#include "platform/files/Files.h"
#include "platform/gfx/TextureLevels.h"
#include "platform/gfx/TextureLoader.h"
#include "platform/sdl/RealBackend.h"
#include "platform/window/WindowSystem.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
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

// Every model of Media/Model, each decoded five times by one codec (as the game holds one).
void benchModels()
{
    std::vector<std::vector<std::uint8_t>> files;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("Media/Model", error)) {
        if (entry.path().extension() == ".x") {
            if (auto bytes = platform::files::readWholeFile(entry.path().string()))
                files.push_back(std::move(*bytes));
        }
    }
    if (files.empty())
        return;
    platform::real::AssimpMeshCodec codec;
    MeshData mesh;
    auto start = Clock::now();
    codec.decodeX(files[0].data(), files[0].size(), mesh);
    const double first = millisecondsSince(start);
    std::vector<double> isolated, inProcess;
    for (int round = 0; round < 5; ++round) {
        for (const auto& bytes : files) {
            start = Clock::now();
            codec.decodeX(bytes.data(), bytes.size(), mesh);
            isolated.push_back(millisecondsSince(start));
            start = Clock::now();
            platform::real::AssimpMeshCodec::decodeXInProcess(bytes.data(), bytes.size(), mesh);
            inProcess.push_back(millisecondsSince(start));
        }
    }
    std::printf("%zu models: the first decode (starting the decoder child) %.2f ms; then per model %.2f ms "
                "through the child, %.2f ms in this process\n",
                files.size(), first, median(isolated), median(inProcess));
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
    benchModels();
    for (const char* path : {"Media/Texture/title.png", "Media/Model/bg1.png", "Media/Font/fonts.png"})
        benchFile(*graphics.device(), path);
    return 0;
}
