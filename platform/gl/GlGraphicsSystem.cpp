// Opening GL and making devices: the three accelerated attempts ask for an
// accelerated context, the reference attempt takes whatever renderer there is.
#include "platform/gl/GlGraphicsSystem.h"

#include "platform/gl/GlDevice.h"
#include "platform/sdl/SdlWindowSystem.h"

#include <SDL2/SDL.h>

#include <cstdlib>

namespace platform::real {

namespace {

class GlDriver final : public gfx::Driver {
public:
    ~GlDriver() override { SDL_GL_UnloadLibrary(); }

    bool createDevice(gfx::DeviceType type, gfx::VertexProcessing, window::WindowHandle focusWindow,
                      const gfx::PresentParameters& parameters, std::unique_ptr<gfx::Device>& device) override
    {
        const window::WindowHandle target =
            parameters.deviceWindow != window::WindowHandle::None ? parameters.deviceWindow : focusWindow;
        SDL_Window* window = sdlWindows().sdlWindow(target);
        if (window == nullptr) {
            return false;
        }
        auto made = GlDevice::create(window, parameters, type == gfx::DeviceType::Hardware);
        if (!made) {
            return false;
        }
        device = std::move(made);
        return true;
    }
};

// Mesa's software renderer (llvmpipe) rasterises with two threads of its own: measured
// side by side (bench/llvmpipe_threads.sh), they draw the crowded field a third faster
// than the game's own thread alone, and nearly as fast as one thread a core, for 2 to
// 4 % of a core more at the idle title where one a core costs 5 to 10 %. Drivers for a
// GPU ignore the setting, and one set by the player stays.
constexpr const char* SOFTWARE_RENDERER_THREADS = "2";

} // namespace

GlGraphicsSystem::GlGraphicsSystem()
{
    setenv("LP_NUM_THREADS", SOFTWARE_RENDERER_THREADS, 0);
}

std::unique_ptr<gfx::Driver> GlGraphicsSystem::openDriver()
{
    if (!sdlWindows().videoReady() || SDL_GL_LoadLibrary(nullptr) != 0) {
        return nullptr;
    }
    return std::make_unique<GlDriver>();
}

} // namespace platform::real
