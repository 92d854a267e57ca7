// Start-up cost of the game's models and pictures: .x decoding in a child process and in
// this process, and picture decoding with the texture chain. Run from the build folder
// (it reads Media/); prints milliseconds per file.
#include "platform/assimp/AssimpMeshCodec.h"
#include "platform/files/Files.h"
#include "platform/gfx/TextureLevels.h"
#include "platform/stb/StbImageCodec.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double millisecondsSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

std::vector<std::string> filesIn(const std::string& folder, const std::string& extension)
{
    std::vector<std::string> found;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error))
        if (entry.path().extension() == extension)
            found.push_back(entry.path().string());
    return found;
}

void benchModels(const std::vector<std::string>& paths)
{
    constexpr int ROUNDS = 5;
    double isolated = 0, inProcess = 0;
    int decoded = 0;
    for (const std::string& path : paths) {
        const auto bytes = platform::files::readWholeFile(path);
        if (!bytes)
            continue;
        platform::real::AssimpMeshCodec codec;
        platform::gfx::MeshData mesh;
        for (int round = 0; round < ROUNDS; ++round) {
            auto start = Clock::now();
            decoded += codec.decodeX(bytes->data(), bytes->size(), mesh) ? 1 : 0;
            isolated += millisecondsSince(start);
            start = Clock::now();
            platform::real::AssimpMeshCodec::decodeXInProcess(bytes->data(), bytes->size(), mesh);
            inProcess += millisecondsSince(start);
        }
    }
    const double count = static_cast<double>(paths.size() * ROUNDS);
    std::printf("models: %zu files, %d of %d decoded; per file %.2f ms in a child process, %.2f ms in process\n",
                paths.size(), decoded, static_cast<int>(count), isolated / count, inProcess / count);
}

void benchPictures(const std::vector<std::string>& paths)
{
    platform::real::StbImageCodec codec;
    for (const std::string& path : paths) {
        const auto bytes = platform::files::readWholeFile(path);
        if (!bytes)
            continue;
        const auto start = Clock::now();
        platform::gfx::Image image;
        if (!codec.decode(bytes->data(), bytes->size(), image))
            continue;
        using namespace platform::gfx;
        const std::uint32_t width = surfaceSide(SIZE_DEFAULT, static_cast<std::uint32_t>(image.width));
        const std::uint32_t height = surfaceSide(SIZE_DEFAULT, static_cast<std::uint32_t>(image.height));
        const auto levels = buildTextureLevels(codec, image, width, height, mipLevelCount(SIZE_DEFAULT, width, height));
        std::printf("picture %s: %dx%d onto %ux%u, %zu levels, %.2f ms\n",
                    std::filesystem::path(path).filename().c_str(), image.width, image.height, width, height,
                    levels.size(), millisecondsSince(start));
    }
}

} // namespace

int main()
{
    benchModels(filesIn("Media/Model", ".x"));
    std::vector<std::string> pictures = filesIn("Media/Texture", ".png");
    for (const std::string& extra : filesIn("Media/Model", ".png"))
        pictures.push_back(extra);
    for (const std::string& extra : filesIn("Media/Font", ".png"))
        pictures.push_back(extra);
    benchPictures(pictures);
    return 0;
}
