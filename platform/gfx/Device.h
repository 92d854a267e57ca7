// The graphics device: one per window, drawing into its back buffer with the
// fixed-function state the game sets, presented to the window once a frame.
#pragma once

#include "platform/com/Ref.h"
#include "platform/com/Result.h"
#include "platform/gfx/Effect.h"
#include "platform/gfx/Geometry.h"
#include "platform/gfx/GfxTypes.h"
#include "platform/gfx/MeshData.h"
#include "platform/gfx/Texture.h"

#include <cstdint>
#include <memory>
#include <string>

namespace platform::gfx {

class Device {
public:
    virtual ~Device() = default;

    // Whether the device can draw, is lost, or is ready for reset.
    virtual CooperativeLevel testCooperativeLevel() = 0;
    // Recreates the back buffer with new parameters; every state returns to its
    // default, textures and geometry survive. False leaves the device lost.
    virtual bool reset(const PresentParameters& parameters) = 0;

    // Clears the viewport's part of the target, depth and stencil as the flags say.
    virtual bool clear(std::uint32_t flags, Color colour, float z, std::uint32_t stencil) = 0;
    virtual bool beginScene() = 0;
    virtual bool endScene() = 0;
    // Shows the back buffer in the device window.
    virtual bool present() = 0;

    // The back buffer's description; false when it cannot be read.
    virtual bool getBackBufferDesc(SurfaceDesc& desc) = 0;
    // The display mode in force (the desktop's in a window); false when unknown.
    virtual bool getDisplayMode(DisplayMode& mode) = 0;

    virtual void setViewport(const Viewport& viewport) = 0;
    virtual void setRenderState(RenderState state, std::uint32_t value) = 0;
    virtual void setTextureStageState(std::uint32_t stage, TextureStageState state, std::uint32_t value) = 0;
    virtual void setSamplerState(std::uint32_t stage, SamplerState state, std::uint32_t value) = 0;
    virtual void setTransform(TransformKind kind, const Matrix& matrix) = 0;
    virtual void setMaterial(const Material& material) = 0;
    virtual void setLight(std::uint32_t index, const Light& light) = 0;
    virtual void lightEnable(std::uint32_t index, bool enable) = 0;
    // Binds a texture to a stage (null unbinds); the device holds a reference
    // while it is bound.
    virtual void setTexture(std::uint32_t stage, Texture* texture) = 0;

    // Draws a triangle strip of pre-transformed vertices from the caller's memory.
    virtual void drawScreenStrip(const ScreenVertex* vertices, std::uint32_t vertexCount) = 0;
    // Draws the triangles of indices [firstIndex, firstIndex + indexCount) of geometry,
    // lit and transformed by the state in force.
    virtual void drawGeometry(const Geometry& geometry, std::uint32_t firstIndex, std::uint32_t indexCount) = 0;

    // Makes a texture; levels 0 means the full chain down to 1 x 1. On failure the
    // result says why and `texture` stays empty.
    virtual HResult createTexture(std::uint32_t width, std::uint32_t height, std::uint32_t levels,
                                  std::uint32_t usage, Format format, Pool pool, com::Ref<Texture>& texture) = 0;
    // Keeps model geometry for drawGeometry; null when it cannot be made.
    virtual std::unique_ptr<Geometry> createGeometry(const MeshVertex* vertices, std::uint32_t vertexCount,
                                                     const std::uint32_t* indices, std::uint32_t indexCount) = 0;
    // Builds a shader program from an effect file's text; null with the compiler's
    // messages in `errors` when it does not build.
    virtual std::unique_ptr<Effect> createEffect(const std::string& source, std::string& errors) = 0;
};

} // namespace platform::gfx
