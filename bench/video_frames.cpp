// Per-frame cost of the background video for a 640 x 480, 30 frames-a-second WMV:
// decoding, colour conversion (to 24-bit RGB, then the texture renderer's pixel path)
// and the upload into the texture, which is the game thread's only share.
#include "platform/Service.h"
#include "platform/fake/FakeGraphics.h"
#include "platform/ffmpeg/VideoConverter.h"
#include "platform/ffmpeg/VideoDecoder.h"
#include "platform/ffmpeg/VideoDemuxer.h"
#include "platform/gfx/GraphicsSystem.h"
#include "platform/media/MediaSample.h"
#include "platform/sdl/RealBackend.h"
#include "platform/window/WindowSystem.h"
#include "video/TextureRenderer.h"

#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

// Passed to posix_spawnp() so that ffmpeg runs with this process's environment.
extern char** environ;

using namespace platform;
using Clock = std::chrono::steady_clock;

namespace {

// Makes the bench video with the ffmpeg command when it is not there.
std::string benchVideo()
{
    const std::string path = "/tmp/valmoret_bench640.wmv";
    // An existing file is used whatever it holds, so after changing the arguments below, delete it
    // to have the video made again.
    if (std::FILE* existing = std::fopen(path.c_str(), "rb")) {
        std::fclose(existing);
        return path;
    }
    std::vector<std::string> args = {"ffmpeg", "-nostdin", "-loglevel", "error", "-y", "-f", "lavfi", "-i",
                                     "testsrc=size=640x480:rate=30:duration=4", "-c:v", "wmv2", "-b:v", "2M",
                                     "-f", "asf", path};
    // Holds pointers into the strings of args, so args must stay alive and unchanged until the
    // spawn. The null added at the end is the terminator posix_spawnp() requires.
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    int status = 1;
    // The tests run in order: the process starts, it is waited for, and it exits normally with
    // code 0. A failure at any of them returns an empty path, which main() reports.
    if (posix_spawnp(&pid, "ffmpeg", nullptr, nullptr, argv.data(), environ) != 0 || waitpid(pid, &status, 0) != pid ||
        status != 0)
        return "";
    return path;
}

// Makes the two base methods callable from measure(), which feeds samples straight to the
// renderer.
class BenchRenderer : public TextureRenderer {
public:
    BenchRenderer() : TextureRenderer(nullptr) {}
    using TextureRenderer::DoRenderSample;
    using TextureRenderer::SetMediaType;
};

window::LResult benchWindowProc(window::WindowHandle handle, window::MessageKind kind, window::WParam w,
                                window::LParam l)
{
    return Service<window::WindowSystem>::get().defaultWindowProc(handle, kind, w, l);
}

// The game's GL device on a 640 x 480 window, or null without a display.
std::unique_ptr<gfx::Device> openGlDevice()
{
    // Has to come before the Service lookups below, which are meant to find the real window and
    // graphics systems.
    real::installRealBackend();
    auto& windows = Service<window::WindowSystem>::get();
    window::WindowClass windowClass;
    windowClass.name = "VideoBench";
    windowClass.procedure = benchWindowProc;
    windows.registerClass(windowClass);
    const window::WindowHandle handle = windows.createWindow("VideoBench", "video bench", 0, 0, 0, 640, 480);
    std::unique_ptr<gfx::Driver> driver = Service<gfx::GraphicsSystem>::get().openDriver();
    std::unique_ptr<gfx::Device> device;
    gfx::PresentParameters parameters;
    parameters.backBufferWidth = 640;
    parameters.backBufferHeight = 480;
    parameters.deviceWindow = handle;
    // The driver is tested before it is used, and a missing window also ends here; main() then
    // prints that there is no GL device.
    if (!driver || handle == window::WindowHandle::None ||
        !driver->createDevice(gfx::DeviceType::Hardware, gfx::VertexProcessing::Mixed, handle, parameters, device))
        return nullptr;
    return device;
}

double milliseconds(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// Holds totals, which print() divides by frames. The decoding total also includes packets that
// produced no finished frame; the other three cover counted frames only.
struct Figures {
    int frames = 0;
    Clock::duration decoding{}, toRgb{}, toTexels{}, upload{};
};

// Decodes the whole file and runs every frame through a texture renderer on the device.
Figures measure(const std::string& path, gfx::Device& device)
{
    // An early return leaves frames at 0, and print() then stops after its first line.
    Figures figures;
    real::VideoDemuxer demuxer;
    if (demuxer.open(path) != real::VideoDemuxer::OpenResult::Opened)
        return figures;
    real::VideoDecoder decoder;
    decoder.open(demuxer.parameters(demuxer.videoStream()));
    real::VideoConverter converter;
    auto renderer = com::Ref<BenchRenderer>::adopt(new BenchRenderer());
    renderer->setDevice(&device);
    media::MediaType type;
    type.major = media::MajorType::Video;
    // Must agree with the 24 bits asked of the converter below, since its output goes to the
    // renderer as it is.
    type.sub = media::SubType::RGB24;
    type.formatType = media::FormatType::VideoInfo;
    type.video.width = 640;
    type.video.height = 480;
    if (failed(renderer->SetMediaType(&type)))
        return figures;
    media::MediaSample sample;
    real::VideoPacket packet;
    real::VideoFrame frame;
    while (demuxer.read(packet)) {
        // Packets of other streams must not reach the video decoder, and they cost no measured
        // time.
        if (packet.stream() != demuxer.videoStream())
            continue;
        auto start = Clock::now();
        decoder.send(packet.get());
        // A decoder may take in a packet before it has a picture to give, so the time is added
        // before testing got.
        const bool got = decoder.receive(frame);
        figures.decoding += Clock::now() - start;
        if (!got)
            continue;
        auto t0 = Clock::now();
        // Sets the converter up only when the size or pixel format no longer matches. That setup
        // falls inside the RGB time of the frame that caused it; a refused setup drops the frame.
        if (!converter.matches(decoder.width(), decoder.height(), decoder.pixelFormat(), 24) &&
            !converter.configure(decoder.width(), decoder.height(), decoder.pixelFormat(), 24))
            continue;
        // Reused from frame to frame, so at an unchanged image size the buffer is not allocated
        // again.
        sample.buffer.resize(static_cast<size_t>(converter.imageSize()));
        converter.convert(frame.get(), sample.buffer.data());
        auto t1 = Clock::now();
        // Comes before uploadFrame(), which sends on the texels prepared here. Each time stamp
        // ends one stage and starts the next, so no work falls between them.
        renderer->DoRenderSample(&sample);
        auto t2 = Clock::now();
        renderer->uploadFrame();
        auto t3 = Clock::now();
        figures.toRgb += t1 - t0;
        figures.toTexels += t2 - t1;
        figures.upload += t3 - t2;
        ++figures.frames;
    }
    return figures;
}

void print(const char* where, const Figures& f)
{
    std::printf("%s: %d frames of 640 x 480\n", where, f.frames);
    // Keeps the averages below from dividing by zero.
    if (f.frames == 0)
        return;
    // The made video has 4 seconds at 30 frames, about 120 frames, so a decoding total of 600 ms
    // would print as 5.000.
    std::printf("  decode         %.3f ms per frame (streaming thread)\n", milliseconds(f.decoding) / f.frames);
    std::printf("  to 24-bit RGB  %.3f ms per frame (streaming thread)\n", milliseconds(f.toRgb) / f.frames);
    std::printf("  to texels      %.3f ms per frame (streaming thread, under the frame lock)\n",
                milliseconds(f.toTexels) / f.frames);
    std::printf("  upload         %.3f ms per frame (game thread: its whole share)\n", milliseconds(f.upload) / f.frames);
}

} // namespace

int main()
{
    const std::string path = benchVideo();
    if (path.empty()) {
        std::printf("cannot make the bench video\n");
        return 1;
    }
    std::printf("video %s (WMV, 30 frames a second)\n", path.c_str());
    // The same file goes through both devices, so the two upload figures can be set side by side;
    // decoding and conversion do not use the device.
    fake::FakeDevice memory{gfx::PresentParameters{}};
    print("memory texture", measure(path, memory));
    if (std::unique_ptr<gfx::Device> gl = openGlDevice())
        print("GL texture", measure(path, *gl));
    else
        std::printf("GL texture: no GL device (no display?)\n");
    return 0;
}
