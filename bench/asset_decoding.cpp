// Start-up cost of the game's models and pictures: .x decoding in the decoder child and in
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

// The steady clock never steps back, so a change of the system time during a run cannot spoil a
// figure.
double millisecondsSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

std::vector<std::string> filesIn(const std::string& folder, const std::string& extension)
{
    // The order is whatever the directory iterator gives, so the file that serves as files[0] in
    // benchModels can differ between machines.
    std::vector<std::string> found;
    std::error_code error;
    // With the error code passed in, a folder that cannot be opened gives an empty list instead of
    // an exception.
    for (const auto& entry : std::filesystem::directory_iterator(folder, error))
        if (entry.path().extension() == extension)
            found.push_back(entry.path().string());
    return found;
}

// One codec for every file, as the game has: its first decode starts the decoder child.
void benchModels(const std::vector<std::string>& paths)
{
    constexpr int ROUNDS = 5;
    // All files are read before any timing starts, so the figures hold decoding only and no disk
    // time.
    std::vector<std::vector<std::uint8_t>> files;
    for (const std::string& path : paths) {
        if (auto bytes = platform::files::readWholeFile(path))
            files.push_back(std::move(*bytes));
    }
    // The first decode below takes files[0] and the averages divide by the number of files, so at
    // least one file must be there.
    if (files.empty())
        return;
    platform::real::AssimpMeshCodec codec;
    platform::gfx::MeshData mesh;
    auto start = Clock::now();
    // This decode is timed apart because it also pays for starting the child; it still counts in
    // decoded, hence the + 1 in the printed total. With 10 files and 5 rounds, that is 51.
    int decoded = codec.decodeX(files[0].data(), files[0].size(), mesh) ? 1 : 0;
    const double first = millisecondsSince(start);
    double isolated = 0, inProcess = 0;
    for (int round = 0; round < ROUNDS; ++round) {
        for (const auto& bytes : files) {
            start = Clock::now();
            decoded += codec.decodeX(bytes.data(), bytes.size(), mesh) ? 1 : 0;
            isolated += millisecondsSince(start);
            start = Clock::now();
            // The result is dropped: decoded counts only the decodes that go through the child.
            platform::real::AssimpMeshCodec::decodeXInProcess(bytes.data(), bytes.size(), mesh);
            inProcess += millisecondsSince(start);
        }
    }
    const double count = static_cast<double>(files.size() * ROUNDS);
    std::printf("models: %zu files, %d of %d decoded; first decode (starts the decoder child) %.2f ms, "
                "then per file %.2f ms in the child, %.2f ms in process\n",
                files.size(), decoded, static_cast<int>(count) + 1, first, isolated / count, inProcess / count);
}

void benchPictures(const std::vector<std::string>& paths)
{
    platform::real::StbImageCodec codec;
    for (const std::string& path : paths) {
        const auto bytes = platform::files::readWholeFile(path);
        if (!bytes)
            continue;
        // The clock starts after the read, so the time covers decoding and the level chain.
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
    // The paths are relative: from another working folder the lists come back empty, little or
    // nothing is printed and the exit code is still 0.
    std::vector<std::string> pictures = filesIn("Media/Texture", ".png");
    for (const std::string& extra : filesIn("Media/Model", ".png"))
        pictures.push_back(extra);
    for (const std::string& extra : filesIn("Media/Font", ".png"))
        pictures.push_back(extra);
    benchPictures(pictures);
    return 0;
}
