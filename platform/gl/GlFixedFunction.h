// Draws with the device's fixed-function state in GL: every render state, stage-0
// state, sampler state, transform, material and light of a DeviceState is applied to
// the shader pair and the GL pipeline at each draw.
#pragma once

#include "platform/com/Ref.h"
#include "platform/com/Result.h"
#include "platform/gfx/DeviceState.h"
#include "platform/gfx/Geometry.h"
#include "platform/gfx/MeshData.h"
#include "platform/gl/GlObjects.h"

#include <memory>
#include <string>

namespace platform::real {

class GlFixedFunction {
public:
    // Needs a current GL 3.3 core context; false from ready() when the shaders did not build.
    GlFixedFunction();

    bool ready() const { return static_cast<bool>(program); }
    // The shader compiler's messages when ready() is false.
    const std::string& buildLog() const { return log; }

    // Pre-transformed, unlit vertices in back-buffer pixels, as one triangle strip.
    void drawScreenStrip(const gfx::DeviceState& state, const gfx::ScreenVertex* vertices,
                         std::uint32_t vertexCount);
    // Indices [firstIndex, firstIndex + indexCount) of a model, transformed and lit.
    void drawGeometry(const gfx::DeviceState& state, const gfx::Geometry& geometry, std::uint32_t firstIndex,
                      std::uint32_t indexCount);

    // Textures and geometry this renderer draws.
    static HResult createTexture(std::uint32_t width, std::uint32_t height, std::uint32_t levels,
                                 std::uint32_t usage, gfx::Format format, gfx::Pool pool,
                                 com::Ref<gfx::Texture>& texture);
    static std::unique_ptr<gfx::Geometry> createGeometry(const gfx::MeshVertex* vertices, std::uint32_t vertexCount,
                                                         const std::uint32_t* indices, std::uint32_t indexCount);

private:
    // Where each uniform of the shader pair lives.
    struct Uniforms {
        GLint screenSpace = -1, viewportRect = -1, worldViewProjection = -1, normalMatrix = -1, lighting = -1;
        GLint materialDiffuse = -1, materialAmbient = -1, materialEmissive = -1, ambientLight = -1;
        GLint lightCount = -1, towardLight = -1, lightDiffuse = -1;
        GLint stageTexture = -1, textureBound = -1, colourOp = -1, colourArg1 = -1, colourArg2 = -1;
        GLint alphaOp = -1, alphaArg1 = -1, alphaArg2 = -1, alphaTest = -1, alphaFunc = -1, alphaRef = -1;
    };

    void build();
    void applyPipeline(const gfx::DeviceState& state);
    void applyStage(const gfx::DeviceState& state);
    void applyTransformAndLighting(const gfx::DeviceState& state);
    GLint location(const char* name) const;

    GlProgramName program;
    GlVertexArrayName screenArray;
    GlBufferName screenBuffer;
    GlSamplerName sampler;
    Uniforms uniforms;
    std::string log;
};

} // namespace platform::real
