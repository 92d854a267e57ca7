// Draws with the device's fixed-function state in GL: every render state, stage-0
// state, sampler state, transform, material and light of a DeviceState is applied to
// the shader pair and the GL pipeline, sending GL only what differs from what it holds.
// Screen strips stream through one reused buffer; models are drawn as instances.
#pragma once

#include "platform/com/Ref.h"
#include "platform/com/Result.h"
#include "platform/gfx/DeviceState.h"
#include "platform/gfx/Geometry.h"
#include "platform/gfx/MeshData.h"
#include "platform/gl/GlFixedFunctionProgram.h"
#include "platform/gl/GlFixedFunctionShader.h"
#include "platform/gl/GlObjects.h"
#include "platform/gl/GlRedundantStates.h"
#include "platform/gl/GlStateCache.h"
#include "platform/gl/GlStreamBuffer.h"

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace platform::real {

class GlDrawQueue;
class GlGeometry;

// Instances of one index range of a geometry, drawn in one call: instance after instance,
// each one's parts in order, exactly as the single draws would have come.
struct GlInstanceRun {
    const GlGeometry* geometry = nullptr;
    std::uint32_t firstIndex = 0;
    std::uint32_t indexCount = 0;
    const float* texels = nullptr; // instanceCount x stride texels (see GlInstanceData.h)
    std::uint32_t instanceCount = 0;
    std::uint32_t stride = 0;
    std::uint32_t partCount = 1;
    std::array<GLint, MAX_PARTS> partStarts{}; // first vertex of each part; [0] unused
};

class GlFixedFunction {
public:
    // Needs a current GL 3.3 core context; false from ready() when the shaders did not build.
    GlFixedFunction();

    bool ready() const { return built; }
    // The shader compiler's messages when ready() is false.
    const std::string& buildLog() const { return log; }

    // One draw on its own, assuming nothing of the GL state that other code left:
    // pre-transformed, unlit vertices in back-buffer pixels, as one triangle strip,
    void drawScreenStrip(const gfx::DeviceState& state, const gfx::ScreenVertex* vertices,
                         std::uint32_t vertexCount);
    // or indices [firstIndex, firstIndex + indexCount) of a model, transformed and lit.
    void drawGeometry(const gfx::DeviceState& state, const gfx::Geometry& geometry, std::uint32_t firstIndex,
                      std::uint32_t indexCount);

    // Several strips in one draw: each strip's indices into `vertices`, strips parted by
    // RESTART_INDEX. The state's transforms, material and lights play no part.
    void drawScreenStrips(const gfx::DeviceState& state, const gfx::ScreenVertex* vertices, std::uint32_t vertexCount,
                          const std::uint32_t* indices, std::uint32_t indexCount);
    // Model instances in one draw, lit by the state's lights; the state's world transform
    // and material play no part (the instances carry them).
    void drawInstances(const gfx::DeviceState& state, const GlInstanceRun& run);

    // A clear of the viewport in `framebuffer` (rows counted from the top of a target
    // `targetHeight` rows high), held back until a draw needs it or sendPendingClear():
    // its colour is never sent when the next draw paints the viewport, and its depth
    // waits while draws at depth 0 leave the depth as it would be (the title picture
    // makes it 0 all over; text at depth 0 then tests and writes nothing new).
    void clearLater(GLuint framebuffer, const gfx::Viewport& viewport, std::uint32_t targetHeight, GLbitfield buffers,
                    gfx::Color colour, float depth);
    // Sends what is held back of `buffers`: the colour before the framebuffer is read or
    // shown, everything before it is changed or goes.
    void sendPendingClear(GLbitfield buffers = GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    // Whether screen strips go without the states that cannot change their pixels (on
    // from the start); off sends every state as the device holds it, for comparing.
    void setDroppingRedundantStates(bool on) { droppingRedundantStates = on; }

    // GL draw calls made so far.
    std::uint64_t drawCalls() const { return draws; }
    // Other code has changed GL state: the next draw sends all of its own again.
    void forgetGlState() { gl.forget(); }
    // The most bytes of vertices, indices or instances one draw may stream.
    std::size_t streamLimit() const { return stream.capacity() / 2; }

    // Textures and geometry this renderer draws. Draws waiting in `queue` are sent
    // before a texture changes and before a geometry goes.
    static HResult createTexture(std::uint32_t width, std::uint32_t height, std::uint32_t levels,
                                 std::uint32_t usage, gfx::Format format, gfx::Pool pool,
                                 com::Ref<gfx::Texture>& texture, std::weak_ptr<GlDrawQueue> queue = {});
    static std::unique_ptr<gfx::Geometry> createGeometry(const gfx::MeshVertex* vertices, std::uint32_t vertexCount,
                                                         const std::uint32_t* indices, std::uint32_t indexCount,
                                                         std::weak_ptr<GlDrawQueue> queue = {});

private:
    // The lights as the shader takes them: directions in view space, diffuse colours.
    struct Lights {
        int count = 0;
        gfx::ColorValue ambient;
        float toward[MAX_SHADER_LIGHTS * 3] = {};
        float diffuse[MAX_SHADER_LIGHTS * 3] = {};
    };

    void buildScreenArray();
    void attachInstanceBuffer();
    // The variant for the key, built the first time; null when it does not build.
    GlFixedFunctionProgram* use(const ShaderKey& key);
    void applyPipeline(const gfx::DeviceState& state, GlFixedFunctionProgram& program,
                       const RedundantStates& redundant = {});
    RedundantStates redundantStatesOf(const gfx::DeviceState& state, const gfx::ScreenVertex* vertices,
                                      std::uint32_t vertexCount, const std::uint32_t* indices,
                                      std::uint32_t indexCount) const;
    void settlePendingClear(const gfx::DeviceState& state, RedundantStates& redundant);
    void applyTexture(const gfx::DeviceState& state);
    static Lights lightsOf(const gfx::DeviceState& state);
    void applyLights(const Lights& lights, GlFixedFunctionProgram& program);

    std::unordered_map<std::uint32_t, std::unique_ptr<GlFixedFunctionProgram>> programs;
    bool built = false;
    GlStreamBuffer stream;
    GlVertexArrayName screenArray;
    GlTextureName instanceTexture;
    GlSamplerName sampler;
    unsigned attachedGeneration = 0;
    GlStateCache gl;
    std::uint64_t draws = 0;
    bool droppingRedundantStates = true;
    struct PendingClear {
        GLuint framebuffer = 0;
        gfx::Viewport viewport;
        std::uint32_t targetHeight = 0;
        bool colour = false;
        gfx::Color colourValue = 0;
        bool depth = false;
        float depthValue = 1.0f;
    };
    std::optional<PendingClear> pendingClear;
    std::vector<std::uint32_t> stripIndices;
    std::vector<float> singleInstance;
    std::string log;
};

} // namespace platform::real
