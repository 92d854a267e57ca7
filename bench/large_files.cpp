// Memory taken by reading the largest text-line file allowed (the stage script's
// reader, TextLines and the script's commands), three ways of filling it: the game's
// own script over and over, one short command a line, and nothing but line feeds.
// Each reading runs in a child of its own, whose peak resident memory (VmHWM) is
// compared with the one it had before; prints megabytes and the multiple of the size.
#include "framework/text/TextLines.h"
#include "gameplay/stage/StageScript.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

namespace {

const std::size_t SIZE = TextLines::MAX_FILE_BYTES;

long peakKilobytes()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0)
            return std::stol(line.substr(6));
    return 0;
}

// `piece` repeated to exactly SIZE bytes.
void writeFilled(const std::string& path, const std::string& piece)
{
    std::string bytes;
    bytes.reserve(SIZE + piece.size());
    while (bytes.size() < SIZE)
        bytes += piece;
    bytes.resize(SIZE);
    std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// The reading in a child; its growth of the peak in kilobytes, -1 when it failed.
long peakGrowth(const std::function<void()>& reading)
{
    int fds[2];
    if (pipe(fds) != 0)
        return -1;
    const pid_t child = fork();
    if (child == 0) {
        close(fds[0]);
        const long before = peakKilobytes();
        reading();
        const long growth = peakKilobytes() - before;
        const bool sent = write(fds[1], &growth, sizeof growth) == static_cast<ssize_t>(sizeof growth);
        _exit(sent ? 0 : 1);
    }
    close(fds[1]);
    long growth = -1;
    if (child < 0 || ::read(fds[0], &growth, sizeof growth) != static_cast<ssize_t>(sizeof growth))
        growth = -1;
    close(fds[0]);
    if (child > 0)
        waitpid(child, nullptr, 0);
    return growth;
}

void report(const char* what, long kilobytes)
{
    const double megabytes = static_cast<double>(kilobytes) / 1024.0;
    const double size = static_cast<double>(SIZE) / (1024.0 * 1024.0);
    std::printf("%-44s %7.1f MB for %.0f MB = %.1f x its size\n", what, megabytes, size, megabytes / size);
}

} // namespace

int main()
{
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "valmoret-bench-large-files";
    std::filesystem::create_directories(folder);
    std::ifstream own(std::string(VALMORET_SOURCE_DIR) + "/data/Media/script.txt", std::ios::binary);
    const std::string script((std::istreambuf_iterator<char>(own)), std::istreambuf_iterator<char>());
    const struct {
        const char* name;
        std::string piece;
    } fillings[] = {{"the game's script repeated", script}, {"\"sleep 1\" lines", "sleep 1\r\n"}, {"line feeds only", "\n"}};
    for (const auto& filling : fillings) {
        const std::string path = (folder / "script.txt").string();
        writeFilled(path, filling.piece);
        report((std::string("text lines, ") + filling.name + ":").c_str(), peakGrowth([&] {
                   TextLines lines;
                   lines.loadFile(path);
               }));
        report((std::string("stage script, ") + filling.name + ":").c_str(),
               peakGrowth([&] { StageScript stage(path); }));
    }
    std::filesystem::remove_all(folder);
    return 0;
}
