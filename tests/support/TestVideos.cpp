// Makes the test videos with the ffmpeg command, once per build folder. Each file is
// written under a temporary name and renamed, so test processes running side by side
// never see half a file.
#include "tests/support/TestVideos.h"

#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <map>
#include <vector>

// Builds small video files on demand and keeps them in the build folder for later calls. testVideo
// looks a file name up in the recipe table, returns the path at once if the file is there, and
// otherwise joins the recipe's arguments for runFfmpeg. The result is "" when the name is unknown,
// ffmpeg fails or the rename fails, so callers must check for it. `environ` is passed on so that
// the child runs in the test's own environment.
extern char** environ;

namespace testsupport {
namespace {

// ffmpeg applies options to the next file named after them, so the order counts: `inputs` goes
// before `output`, and the output path comes last.
struct Recipe {
    std::vector<std::string> inputs; // ffmpeg arguments before the output options
    std::vector<std::string> output; // codec and format options
};

// One second at 25 frames a second, so 25 pictures.
const std::string TINY = "testsrc=size=64x48:rate=25:duration=1";
const std::string TONE = "sine=frequency=440:sample_rate=22050:duration=1";
// In RGB, so that each encoder takes the format of its own nearest to it.
const std::string COLOUR = "color=c=0x3060C0:size=64x48:rate=25:duration=1,format=rgb24";
const std::string GREY = "color=c=0x808080:size=64x48:rate=25:duration=1";

std::vector<std::string> lavfi(const std::string& graph) { return {"-f", "lavfi", "-i", graph}; }

// The colour of COLOUR at another size, for 0.4 s.
std::vector<std::string> colourOfSize(const std::string& size)
{
    return lavfi("color=c=0x3060C0:size=" + size + ":rate=25:duration=0.4,format=rgb24");
}

// `a` is a copy that grows, so the caller's list stays as it was.
std::vector<std::string> join(std::vector<std::string> a, const std::vector<std::string>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

const std::map<std::string, Recipe>& recipes()
{
    static const std::map<std::string, Recipe> table = {
        {"asf_sound.wmv", {join(lavfi(TINY), lavfi(TONE)), {"-c:v", "wmv2", "-c:a", "wmav2", "-f", "asf"}}},
        {"asf_silent.wmv", {lavfi(TINY), {"-c:v", "wmv2", "-f", "asf"}}},
        {"avi_sound.avi", {join(lavfi(TINY), lavfi(TONE)), {"-c:v", "mpeg4", "-c:a", "pcm_s16le", "-f", "avi"}}},
        {"avi_silent.avi", {lavfi(TINY), {"-c:v", "mpeg4", "-f", "avi"}}},
        {"mpg_sound.mpg",
         {join(lavfi(TINY), lavfi("sine=frequency=440:sample_rate=44100:duration=1")),
          {"-c:v", "mpeg1video", "-c:a", "mp2", "-f", "mpeg"}}},
        {"mpg_silent.mpg", {lavfi(TINY), {"-c:v", "mpeg1video", "-f", "mpeg"}}},
        {"wide318.avi",
         {lavfi("color=c=0x302010:size=318x4:rate=25:duration=0.4,format=bgr24"),
          {"-c:v", "rawvideo", "-pix_fmt", "bgr24", "-f", "avi"}}},
        {"halves.avi",
         {lavfi("color=c=red:size=8x4:rate=25:duration=0.4[a];color=c=blue:size=8x4:rate=25:duration=0.4[b];"
                "[a][b]vstack,format=bgr24"),
          {"-c:v", "rawvideo", "-pix_fmt", "bgr24", "-f", "avi"}}},
        {"sound_only.avi", {lavfi(TONE), {"-c:a", "pcm_s16le", "-f", "avi"}}},
        {"sound_only.wmv", {lavfi(TONE), {"-c:a", "wmav2", "-f", "asf"}}},
        // One picture of a single colour (red 0x30, green 0x60, blue 0xC0) in each
        // coding Debian's ffmpeg writes into the three containers.
        {"mpeg4.avi", {lavfi(COLOUR), {"-c:v", "mpeg4", "-f", "avi"}}},
        {"h264.avi", {lavfi(COLOUR), {"-c:v", "libx264", "-pix_fmt", "yuv420p", "-f", "avi"}}},
        {"mjpeg.avi", {lavfi(COLOUR), {"-c:v", "mjpeg", "-f", "avi"}}},
        {"ffv1.avi", {lavfi(COLOUR), {"-c:v", "ffv1", "-f", "avi"}}},
        {"ffv1_yuv420p.avi", {lavfi(COLOUR), {"-c:v", "ffv1", "-pix_fmt", "yuv420p", "-f", "avi"}}},
        {"ffv1_yuv444p10.avi", {lavfi(COLOUR), {"-c:v", "ffv1", "-pix_fmt", "yuv444p10le", "-f", "avi"}}},
        {"ffv1_gray.avi", {lavfi(GREY), {"-c:v", "ffv1", "-pix_fmt", "gray", "-f", "avi"}}},
        {"huffyuv.avi", {lavfi(COLOUR), {"-c:v", "huffyuv", "-f", "avi"}}},
        {"utvideo.avi", {lavfi(COLOUR), {"-c:v", "utvideo", "-pix_fmt", "gbrp", "-f", "avi"}}},
        {"raw_bgr24.avi", {lavfi(COLOUR), {"-c:v", "rawvideo", "-pix_fmt", "bgr24", "-f", "avi"}}},
        {"raw_yuv420p.avi", {lavfi(COLOUR), {"-c:v", "rawvideo", "-pix_fmt", "yuv420p", "-f", "avi"}}},
        {"mpeg1.mpg", {lavfi(COLOUR), {"-c:v", "mpeg1video", "-f", "mpeg"}}},
        {"mpeg2.mpg", {lavfi(COLOUR), {"-c:v", "mpeg2video", "-f", "mpeg"}}},
        {"wmv1.wmv", {lavfi(COLOUR), {"-c:v", "wmv1", "-f", "asf"}}},
        {"wmv2.wmv", {lavfi(COLOUR), {"-c:v", "wmv2", "-f", "asf"}}},
        // Sizes that are no multiple of the scaler's blocks, as outside videos have them.
        {"wmv2_426x240.wmv", {colourOfSize("426x240"), {"-c:v", "wmv2", "-f", "asf"}}},
        {"wmv2_650x480.wmv", {colourOfSize("650x480"), {"-c:v", "wmv2", "-f", "asf"}}},
        {"wmv2_2x2.wmv", {colourOfSize("2x2"), {"-c:v", "wmv2", "-f", "asf"}}},
        {"wmv2_6x6.wmv", {colourOfSize("6x6"), {"-c:v", "wmv2", "-f", "asf"}}},
        {"wmv2_17000x8.wmv", {colourOfSize("17000x8"), {"-c:v", "wmv2", "-f", "asf"}}},
        // Through 4:4:4: straight from RGB, ffmpeg's 4:2:0 takes another colour at the odd edge.
        {"ffv1_7x5.wmv",
         {lavfi("color=c=0x3060C0:size=7x5:rate=25:duration=0.4,format=rgb24,format=yuv444p"),
          {"-c:v", "ffv1", "-pix_fmt", "yuv420p", "-f", "asf"}}},
        {"green_sound.avi",
         {join(lavfi("color=c=0x00C000:size=64x48:rate=25:duration=2"), lavfi(TONE)),
          {"-c:v", "mpeg4", "-c:a", "pcm_s16le", "-f", "avi"}}},
        {"bench640.wmv",
         {lavfi("testsrc=size=640x480:rate=30:duration=3"), {"-c:v", "wmv2", "-b:v", "2M", "-f", "asf"}}},
    };
    return table;
}

bool exists(const std::string& path)
{
    struct stat info {};
    // An empty file counts as missing and is made again.
    return stat(path.c_str(), &info) == 0 && info.st_size > 0;
}

// Runs ffmpeg with an argument vector (no shell) and waits for it.
bool runFfmpeg(const std::vector<std::string>& args)
{
    std::vector<char*> argv;
    std::string program = "ffmpeg";
    argv.push_back(program.data());
    // The argument array needs writable char pointers. They point into `copy`, which must neither
    // change nor go away before the spawn.
    std::vector<std::string> copy = args;
    for (std::string& a : copy)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawnp(&pid, "ffmpeg", nullptr, nullptr, argv.data(), environ) != 0)
        return false;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid)
        return false;
    // A child ended by a signal has no exit code and counts as failed.
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

} // namespace

std::string testVideo(const std::string& name)
{
    const auto found = recipes().find(name);
    if (found == recipes().end())
        return "";
    const std::string folder = std::string(VALMORET_BINARY_DIR) + "/test-videos";
    const std::string path = folder + "/" + name;
    // Only the file's presence is checked: after a change to a recipe, the file made earlier is
    // still returned until it is deleted.
    if (exists(path))
        return path;
    // The result is ignored because the folder may exist already; if it cannot be made, ffmpeg
    // fails to write and "" comes back.
    mkdir(folder.c_str(), 0755);
    // The process id keeps processes apart, though not threads of one process. The name lies in
    // the target folder because rename cannot cross file systems.
    const std::string temporary = folder + "/." + std::to_string(getpid()) + "." + name;
    // -nostdin keeps ffmpeg off the input it shares with the test; -y lets it overwrite a
    // temporary file left under the same process id.
    std::vector<std::string> args = {"-nostdin", "-loglevel", "error", "-y"};
    args = join(args, found->second.inputs);
    args = join(args, found->second.output);
    args.push_back(temporary);
    // The rename runs only once ffmpeg has succeeded; if another process finished the same video
    // meanwhile, its file is replaced in one step.
    if (!runFfmpeg(args) || std::rename(temporary.c_str(), path.c_str()) != 0) {
        std::remove(temporary.c_str());
        return "";
    }
    return path;
}

} // namespace testsupport
