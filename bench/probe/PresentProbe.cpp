// A preloaded library for the benchmark scripts: it wraps SDL_GL_SwapWindow, so that a
// run of an unchanged game program tells when its frames were presented. Built and
// preloaded by the benchmark scripts (bench/lib.sh), never linked into anything.
//
// VALMORET_PROBE_LOG names the file it appends to (wall-clock nanoseconds):
//   "present N T"  for the first presents (N from 1)
//   "nonblack N T" once, for the first present with a pixel that is not black (only
//                  when VALMORET_PROBE_PIXELS=1; reading the frame back costs time)
//   "count N T"    about once a second: presents so far
//   "gap N T G"    for each present that came G ns after the one before, when G is over
//                  VALMORET_PROBE_GAPS_OVER_MS (only when that is set)
#include <dlfcn.h>
#include <time.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

struct SDL_Window;

namespace {

using SwapFunction = void (*)(SDL_Window*);
using ProcFunction = void* (*)(const char*);
using SizeFunction = void (*)(SDL_Window*, int*, int*);
using GetIntegerFunction = void (*)(unsigned int, int*);
using BindFunction = void (*)(unsigned int, unsigned int);
using EnumFunction = void (*)(unsigned int);
using ReadFunction = void (*)(int, int, int, int, unsigned int, unsigned int, void*);

constexpr unsigned int READ_FRAMEBUFFER = 0x8CA8;
constexpr unsigned int READ_FRAMEBUFFER_BINDING = 0x8CAA;
constexpr unsigned int READ_BUFFER = 0x0C02;
constexpr unsigned int BACK = 0x0405;
constexpr unsigned int PIXEL_PACK_BUFFER = 0x88EB;
constexpr unsigned int PIXEL_PACK_BUFFER_BINDING = 0x88ED;
constexpr unsigned int RGBA = 0x1908;
constexpr unsigned int UNSIGNED_BYTE = 0x1401;
constexpr long FIRST_PRESENTS_LOGGED = 5;
constexpr long PIXEL_CHECKS = 600; // about ten seconds of frames
constexpr std::int64_t COUNT_INTERVAL_NS = 1000000000;

std::int64_t wallNs()
{
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    return static_cast<std::int64_t>(now.tv_sec) * 1000000000 + now.tv_nsec;
}

// One line; `extra` follows when it is not negative.
void logLine(const char* kind, long n, std::int64_t t, std::int64_t extra = -1)
{
    const char* path = std::getenv("VALMORET_PROBE_LOG");
    if (path == nullptr)
        return;
    if (FILE* out = std::fopen(path, "a")) {
        std::fprintf(out, "%s %ld %lld", kind, n, static_cast<long long>(t));
        if (extra >= 0)
            std::fprintf(out, " %lld", static_cast<long long>(extra));
        std::fprintf(out, "\n");
        std::fclose(out);
    }
}

// True when any pixel of the back buffer is not black; GL's read state is put back.
bool backBufferHasColour(SDL_Window* window)
{
    static auto proc = reinterpret_cast<ProcFunction>(dlsym(RTLD_DEFAULT, "SDL_GL_GetProcAddress"));
    static auto size = reinterpret_cast<SizeFunction>(dlsym(RTLD_DEFAULT, "SDL_GL_GetDrawableSize"));
    if (proc == nullptr || size == nullptr)
        return false;
    static auto getInteger = reinterpret_cast<GetIntegerFunction>(proc("glGetIntegerv"));
    static auto bindFramebuffer = reinterpret_cast<BindFunction>(proc("glBindFramebuffer"));
    static auto bindBuffer = reinterpret_cast<BindFunction>(proc("glBindBuffer"));
    static auto readBuffer = reinterpret_cast<EnumFunction>(proc("glReadBuffer"));
    static auto readPixels = reinterpret_cast<ReadFunction>(proc("glReadPixels"));
    if (!getInteger || !bindFramebuffer || !bindBuffer || !readBuffer || !readPixels)
        return false;
    int width = 0, height = 0;
    size(window, &width, &height);
    if (width <= 0 || height <= 0)
        return false;
    int framebuffer = 0, buffer = 0, packBuffer = 0;
    getInteger(READ_FRAMEBUFFER_BINDING, &framebuffer);
    getInteger(READ_BUFFER, &buffer);
    getInteger(PIXEL_PACK_BUFFER_BINDING, &packBuffer);
    bindFramebuffer(READ_FRAMEBUFFER, 0);
    readBuffer(BACK);
    bindBuffer(PIXEL_PACK_BUFFER, 0);
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    readPixels(0, 0, width, height, RGBA, UNSIGNED_BYTE, pixels.data());
    bindBuffer(PIXEL_PACK_BUFFER, static_cast<unsigned int>(packBuffer));
    bindFramebuffer(READ_FRAMEBUFFER, static_cast<unsigned int>(framebuffer));
    readBuffer(static_cast<unsigned int>(buffer));
    for (const std::uint32_t p : pixels) {
        if ((p & 0x00FFFFFFu) != 0)
            return true;
    }
    return false;
}

// The gap over which a present is logged, in ns; -1 when none is asked for.
std::int64_t gapThreshold()
{
    const char* ms = std::getenv("VALMORET_PROBE_GAPS_OVER_MS");
    return ms == nullptr ? -1 : static_cast<std::int64_t>(std::atof(ms) * 1e6);
}

long presents = 0;
std::int64_t lastCount = 0;
std::int64_t lastPresent = 0;
bool colourSeen = false;

} // namespace

extern "C" void SDL_GL_SwapWindow(SDL_Window* window)
{
    static auto real = reinterpret_cast<SwapFunction>(dlsym(RTLD_NEXT, "SDL_GL_SwapWindow"));
    static const bool checkPixels = [] {
        const char* wanted = std::getenv("VALMORET_PROBE_PIXELS");
        return wanted != nullptr && std::strcmp(wanted, "1") == 0;
    }();
    const bool colour = checkPixels && !colourSeen && presents < PIXEL_CHECKS && backBufferHasColour(window);
    if (real != nullptr)
        real(window);
    static const std::int64_t gapsOver = gapThreshold();
    const std::int64_t now = wallNs();
    ++presents;
    if (gapsOver >= 0 && lastPresent != 0 && now - lastPresent > gapsOver)
        logLine("gap", presents, now, now - lastPresent);
    lastPresent = now;
    if (presents <= FIRST_PRESENTS_LOGGED)
        logLine("present", presents, now);
    if (colour) {
        colourSeen = true;
        logLine("nonblack", presents, now);
    }
    if (now - lastCount >= COUNT_INTERVAL_NS) {
        lastCount = now;
        logLine("count", presents, now);
    }
}
