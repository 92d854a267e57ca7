// The real graphics device: a GL 3.3 core context on an SDL window, drawing into
// an off-screen back buffer of the asked size that present shows in the window.
// Draws wait in a queue that merges them; any state change a waiting draw depends on
// sends it first, and so do clear, end of scene, present, reset and read-back.
#pragma once

#include "platform/gfx/Device.h"
#include "platform/gfx/DeviceState.h"
#include "platform/gl/GlDrawQueue.h"
#include "platform/gl/GlFixedFunction.h"

#include <chrono>
#include <memory>

struct SDL_Window;

namespace platform::real {

class GlDevice final : public gfx::Device {
public:
    // A device on the window, or null when no context of the kind can be made
    // (accelerated, or any at all).
    static std::unique_ptr<GlDevice> create(SDL_Window* window, const gfx::PresentParameters& parameters,
                                            bool accelerated);
    ~GlDevice() override;
    GlDevice(const GlDevice&) = delete;
    GlDevice& operator=(const GlDevice&) = delete;

    gfx::CooperativeLevel testCooperativeLevel() override;
    bool reset(const gfx::PresentParameters& parameters) override;
    bool clear(std::uint32_t flags, gfx::Color colour, float z, std::uint32_t stencil) override;
    bool beginScene() override;
    bool endScene() override;
    bool present() override;
    bool getBackBufferDesc(gfx::SurfaceDesc& desc) override;
    bool getDisplayMode(gfx::DisplayMode& mode) override;
    void setViewport(const gfx::Viewport& viewport) override;
    void setRenderState(gfx::RenderState s, std::uint32_t value) override;
    void setTextureStageState(std::uint32_t stage, gfx::TextureStageState s, std::uint32_t value) override;
    void setSamplerState(std::uint32_t stage, gfx::SamplerState s, std::uint32_t value) override;
    void setTransform(gfx::TransformKind kind, const gfx::Matrix& matrix) override;
    // The material and world transform travel with each draw: they never hold a draw back.
    void setMaterial(const gfx::Material& material) override { state.material = material; }
    void setLight(std::uint32_t index, const gfx::Light& light) override;
    void lightEnable(std::uint32_t index, bool enable) override;
    void setTexture(std::uint32_t stage, gfx::Texture* texture) override;
    void drawScreenStrip(const gfx::ScreenVertex* vertices, std::uint32_t vertexCount) override;
    void drawGeometry(const gfx::Geometry& geometry, std::uint32_t firstIndex, std::uint32_t indexCount) override;
    HResult createTexture(std::uint32_t width, std::uint32_t height, std::uint32_t levels, std::uint32_t usage,
                          gfx::Format format, gfx::Pool pool, com::Ref<gfx::Texture>& texture) override;
    std::unique_ptr<gfx::Geometry> createGeometry(const gfx::MeshVertex* vertices, std::uint32_t vertexCount,
                                                  const std::uint32_t* indices, std::uint32_t indexCount) override;
    std::unique_ptr<gfx::Effect> createEffect(const std::string& source, std::string& errors) override;

    // The back buffer's pixels as 0xAARRGGBB, row 0 at the top (for tests).
    std::vector<std::uint32_t> readBackBuffer();
    // Whether consecutive draws are merged (on from the start); off sends every draw on
    // its own, for comparing the two.
    void setMergingDraws(bool on) { queue->setMerging(on); }
    // Whether this frame draws straight into the window (else into the off-screen
    // back buffer, shown scaled).
    bool drawsIntoWindow() const { return drawingIntoWindow; }
    // GL draw calls the device has made since it was created.
    std::uint64_t glDrawCalls() const { return pipeline->drawCalls(); }

private:
    GlDevice(SDL_Window* window, void* context);

    bool applyParameters(const gfx::PresentParameters& parameters);
    bool makeBackBuffer(std::uint32_t width, std::uint32_t height);
    void releaseBackBuffer();
    void unbindTextures();
    void showBackBuffer();
    void chooseDrawTarget();
    bool windowCanHoldBackBuffer();
    GLuint drawTarget() const { return drawingIntoWindow ? 0 : framebuffer; }
    void waitForVerticalBlank();
    std::uint32_t displayRate();

    SDL_Window* window;
    void* context;
    gfx::PresentParameters presentParameters;
    gfx::DeviceState state;
    std::unique_ptr<GlFixedFunction> pipeline;
    std::shared_ptr<GlDrawQueue> queue; // shared only to let textures and geometry see it go
    GLuint framebuffer = 0;
    GLuint colourBuffer = 0;
    GLuint depthBuffer = 0;
    // A back buffer the window's size is drawn straight into the window: the copy of
    // the off-screen one costs a software renderer as much as a full-screen picture.
    bool drawingIntoWindow = false;
    bool windowFits = false; // the window's buffers are as deep as the back buffer's
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    bool sceneOpen = false;
    bool resetFailed = false; // lost until a reset succeeds
    std::chrono::steady_clock::time_point lastPresent;
};

} // namespace platform::real
