// GL frame cost under Xvfb: the full and the busy play field drawn through the framework
// on the real GL device, alternating frame by frame with the same device sending every
// draw on its own (where it can) and with the floor (the same geometry in the fewest
// instanced GL calls, on a context of its own). Each frame is timed until its
// GL work has finished (glFinish). llvmpipe draws with LP_NUM_THREADS threads, 8 unless
// the caller sets it. Run from the build folder (it reads Media/):
//   bench_gl_frame [frames] [folder for a PPM of each renderer's last frame]
#include "gl_frame/DeviceFrame.h"
#include "gl_frame/FloorRenderer.h"
#include "framework/graphics/Graphics.h"
#include "platform/Service.h"
#include "platform/gl/GlDevice.h"
#include "platform/sdl/RealBackend.h"
#include "platform/window/WindowSystem.h"

#include <SDL2/SDL.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
namespace window = platform::window;

// Threads llvmpipe rasterises with unless the caller chose: the same for both renderers.
constexpr const char* DEFAULT_THREADS = "8";

window::LResult passOn(window::WindowHandle handle, window::MessageKind kind, window::WParam w, window::LParam l)
{
    return platform::Service<window::WindowSystem>::get().defaultWindowProc(handle, kind, w, l);
}

struct Figures {
    double median = 0;
    double p95 = 0;
};

Figures figures(std::vector<double> times)
{
    std::sort(times.begin(), times.end());
    const auto at = [&times](double q) { return times[static_cast<std::size_t>(q * (times.size() - 1) + 0.5)]; };
    return {at(0.5), at(0.95)};
}

double timed(const std::function<void()>& frame)
{
    const auto start = Clock::now();
    frame();
    glFinish();
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// The bound read framebuffer's 640 x 480 pixels: a hash to compare runs, and a PPM when asked.
std::uint64_t readFrame(const std::string& ppm)
{
    std::vector<std::uint8_t> rgba(640 * 480 * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, 640, 480, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    std::uint64_t hash = 1469598103934665603ull;
    for (std::uint8_t b : rgba)
        hash = (hash ^ b) * 1099511628211ull;
    if (!ppm.empty()) {
        std::ofstream out(ppm, std::ios::binary);
        out << "P6\n640 480\n255\n";
        for (int y = 479; y >= 0; --y)
            for (int x = 0; x < 640; ++x)
                out.write(reinterpret_cast<const char*>(&rgba[(y * 640 + x) * 4]), 3);
    }
    return hash;
}

// GL draw calls the device has made, where it counts them; -1 where it does not.
template <class Gl>
long long glDrawCalls(Gl& device)
{
    if constexpr (requires { device.glDrawCalls(); })
        return static_cast<long long>(device.glDrawCalls());
    else
        return -1;
}

struct Contexts {
    SDL_Window* deviceWindow = nullptr;
    SDL_GLContext deviceContext = nullptr;
    SDL_Window* floorWindow = nullptr;
    SDL_GLContext floorContext = nullptr;
    void device() const { SDL_GL_MakeCurrent(deviceWindow, deviceContext); }
    void floor() const { SDL_GL_MakeCurrent(floorWindow, floorContext); }
};

// Turns the device's merging of draws on or off where it can; false where it cannot.
template <class Gl>
bool setMerging(Gl& device, bool on)
{
    if constexpr (requires { device.setMergingDraws(on); }) {
        device.setMergingDraws(on);
        return true;
    } else {
        return false;
    }
}

struct Series {
    std::vector<double> device, single, floor;
    long long glDraws = 0;
};

void report(const bench::FrameScene& scene, const Series& times, std::size_t deviceDraws, int frames)
{
    const Figures o = figures(times.device), f = figures(times.floor);
    std::printf("%s frame (%zu meshes, %zu glyphs), %d frames:\n", scene.name.c_str(), scene.meshes.size(),
                scene.glyphCount(), frames);
    std::printf("  device: median %6.2f ms  p95 %6.2f ms\n", o.median, o.p95);
    if (!times.single.empty()) {
        const Figures s = figures(times.single);
        std::printf("  device, every draw on its own: median %6.2f ms  p95 %6.2f ms (%.2fx the floor)\n", s.median,
                    s.p95, s.median / f.median);
    }
    std::printf("  floor:  median %6.2f ms  p95 %6.2f ms\n", f.median, f.p95);
    std::printf("  ratio to the floor: median %.2fx  p95 %.2fx\n", o.median / f.median, o.p95 / f.p95);
    std::printf("  device draws per frame %zu, GL draws per frame ", deviceDraws);
    if (times.glDraws >= 0)
        std::printf("%lld\n", times.glDraws / frames);
    else
        std::printf("one each\n");
}

void run(const bench::FrameScene& start, int frames, const Contexts& gl, bench::DeviceFrame& ours,
         platform::real::GlDevice& device, bench::FloorRenderer& floor, const std::string& dump)
{
    bench::FrameScene scene = start;
    const bool canSplit = setMerging(device, true);
    Series times;
    for (int i = -10; i < frames; ++i) {
        gl.device();
        const long long before = glDrawCalls(device);
        const double merged = timed([&] { ours.draw(scene); });
        const long long sent = glDrawCalls(device) - before;
        double single = 0;
        if (canSplit) {
            setMerging(device, false);
            single = timed([&] { ours.draw(scene); });
            setMerging(device, true);
        }
        gl.floor();
        const double least = timed([&] { floor.draw(scene); });
        if (i >= 0) {
            times.device.push_back(merged);
            times.floor.push_back(least);
            if (canSplit)
                times.single.push_back(single);
            times.glDraws = before < 0 ? -1 : times.glDraws + sent;
        }
        scene.advance();
    }
    report(scene, times, ours.drawsPerFrame(scene), frames);
    // The device's last frame once more, to compare with other runs and builds.
    const std::string prefix = dump.empty() ? "" : dump + "/" + scene.name;
    gl.device();
    ours.draw(scene);
    std::printf("  device frame hash %016llx\n",
                static_cast<unsigned long long>(readFrame(prefix.empty() ? "" : prefix + "-device.ppm")));
    gl.floor();
    readFrame(prefix.empty() ? "" : prefix + "-floor.ppm");
}

} // namespace

int main(int argc, char** argv)
{
    const int frames = argc > 1 ? std::max(1, std::atoi(argv[1])) : 300;
    const std::string dump = argc > 2 ? argv[2] : "";
    setenv("LP_NUM_THREADS", DEFAULT_THREADS, 0);
    platform::real::installRealBackend();
    auto& windows = platform::Service<window::WindowSystem>::get();
    windows.registerClass({"glframe", &passOn});
    const std::uint32_t style = window::style::VISIBLE | window::style::CAPTION;
    window::Rect rect{0, 0, 640, 480};
    windows.adjustWindowRect(rect, style, false);
    const auto handle = windows.createWindow("glframe", "GL frame", style, 0, 0, rect.width(), rect.height());
    int status = 1;
    {
        Graphics graphics(handle);
        if (graphics.device() == nullptr) {
            std::fprintf(stderr, "no GL device\n");
            return 1;
        }
        Contexts gl;
        gl.deviceWindow = SDL_GL_GetCurrentWindow();
        gl.deviceContext = SDL_GL_GetCurrentContext();
        gl.floorWindow = SDL_CreateWindow("floor", 0, 0, 640, 480, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        gl.floorContext = SDL_GL_CreateContext(gl.floorWindow);
        std::printf("renderer %s, LP_NUM_THREADS=%s\n", reinterpret_cast<const char*>(glGetString(GL_RENDERER)),
                    std::getenv("LP_NUM_THREADS"));
        {
            bench::FloorRenderer floor;
            gl.device();
            bench::DeviceFrame ours(*graphics.device());
            ours.setGameState();
            if (!floor.failure().empty() || !ours.loaded()) {
                std::fprintf(stderr, "assets did not load: %s\n", floor.failure().c_str());
            } else {
                auto& device = static_cast<platform::real::GlDevice&>(*graphics.device());
                run(bench::FrameScene::make("full", {4, 1000, 500, 500, 2000, 200}), frames, gl, ours, device, floor,
                    dump);
                run(bench::FrameScene::make("busy", {4, 200, 100, 60, 300, 30}), frames, gl, ours, device, floor,
                    dump);
                status = 0;
            }
            gl.floor();
        }
        SDL_GL_DeleteContext(gl.floorContext);
        SDL_DestroyWindow(gl.floorWindow);
        gl.device();
    }
    windows.destroyWindow(handle);
    return status;
}
