// The one shader pair that reproduces the device's fixed-function pipeline: per-vertex
// directional lighting with the ambient state and material colours, stage-0 colour and
// alpha operations, the alpha test, and pre-transformed screen vertices; models drawn
// as instances.
#pragma once

#include "platform/gfx/DeviceState.h"

#include <epoxy/gl.h>

#include <cstdint>
#include <string>

namespace platform::real {

namespace attribute {
constexpr GLuint POSITION = 0;
constexpr GLuint NORMAL = 1;
constexpr GLuint TEXCOORD = 2;
constexpr GLuint COLOUR = 3;
constexpr GLuint RHW = 4;
} // namespace attribute

constexpr int MAX_SHADER_LIGHTS = 8;

// Model draws read their instances from a buffer texture of RGBA float texels: per
// instance the world x view x projection columns, the normal matrix columns, then the
// diffuse, ambient and emissive colours of each part (a run of the geometry's indices
// whose vertices lie beyond the previous part's, each drawn with its own material).
constexpr int INSTANCE_MATRIX_TEXELS = 7;
constexpr int MATERIAL_TEXELS = 3;
constexpr int MAX_PARTS = 8;
// Texture unit of the instance buffer; unit 0 holds stage 0's texture.
constexpr int INSTANCE_UNIT = 1;
// Ends one screen strip and starts the next within a draw.
constexpr unsigned RESTART_INDEX = 0xFFFFFFFFu;

// The state values a variant of the shader pair is built for: what they select is
// decided when the variant compiles rather than at every vertex and pixel. Values
// outside the known ones are kept as the one they act like.
struct ShaderKey {
    bool screenSpace = false;
    bool lighting = false; // model draws only
    int lightCount = 0;    // directional lights, with lighting on
    bool textureBound = false;
    int colourOp = 0, colourArg1 = 0, colourArg2 = 0;
    int alphaOp = 0, alphaArg1 = 0, alphaArg2 = 0;
    bool alphaTest = false;
    int alphaFunc = 0;
    // Screen strips whose every vertex is opaque white: the diffuse colour is 1 as a
    // constant, so nothing of it is interpolated.
    bool whiteDiffuse = false;

    // The key from a draw's state, with the lights it has.
    static ShaderKey of(const gfx::DeviceState& state, bool screenSpace, int lightCount);
    // One number per distinct key.
    std::uint32_t packed() const;
};

std::string fixedFunctionVertexSource(const ShaderKey& key);
std::string fixedFunctionFragmentSource(const ShaderKey& key);

} // namespace platform::real
