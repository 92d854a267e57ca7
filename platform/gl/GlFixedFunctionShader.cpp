// GLSL of the fixed-function emulation. Matrices arrive as the device keeps them
// (row vectors on the left), which GL's column-major upload turns into M^T, so the
// shader multiplies matrix * vector. Depth 0..1 of the device becomes GL's -1..1.
#include "platform/gl/GlFixedFunctionShader.h"

#include "platform/gfx/GfxTypes.h"

namespace platform::real {

namespace {

// Turns the state of a draw into a ShaderKey and writes the GLSL of both shader stages for such a
// key. ShaderKey::of folds raw state values into the few that act differently, and packed()
// squeezes the key into a number by which a built variant can be found again. The two source
// functions put the key's fields as GLSL constants in front of a fixed text that branches on them
// by name, so a renamed constant has to change in both places. Nothing is kept between calls:
// equal keys give equal text. Values that may change without a new variant, such as the viewport,
// lights and alpha reference, stay uniforms.
template <class Number>
std::string constant(const char* name, Number value)
{
    return "const int " + std::string(name) + " = " + std::to_string(value) + ";\n";
}

// A branch on such a constant, like if (screenSpace), can be settled when the shader compiles.
// Uniforms used only on the dropped side may then have no location.
std::string flag(const char* name, bool value)
{
    return "const bool " + std::string(name) + (value ? " = true;\n" : " = false;\n");
}

// A texture operation as it acts: anything unknown disables, as Disable does.
int operation(std::uint32_t op)
{
    // Folding every value above Modulate into one keeps unknown operations from each building a
    // variant of their own. This relies on Modulate being the highest operation that combine()
    // knows.
    return op <= gfx::stateValue(gfx::TextureOp::Modulate) ? static_cast<int>(op) : 0;
}

// An argument as it acts: the texture, or else the diffuse colour.
int argument(std::uint32_t arg)
{
    const std::uint32_t texture = gfx::stateValue(gfx::TextureArg::Texture);
    // Only an exact match counts as the texture, so a texture argument with further bits set acts
    // as diffuse. The shader's argument() makes the same two-way choice.
    return static_cast<int>(arg == texture ? texture : gfx::stateValue(gfx::TextureArg::Diffuse));
}

// A comparison as it acts: anything unknown passes, as Always does.
int comparison(std::uint32_t func)
{
    const std::uint32_t always = gfx::stateValue(gfx::CompareFunc::Always);
    // Always needs no constant in the shader: passes() ends in return true, which also takes any
    // value that matches none of its tests.
    return static_cast<int>(func <= always ? func : always);
}

// The state values as the device numbers them, so the shader and the enums cannot drift.
std::string stateConstants()
{
    using namespace gfx;
    return constant("OP_DISABLE", stateValue(TextureOp::Disable)) +
           constant("OP_SELECT_ARG1", stateValue(TextureOp::SelectArg1)) +
           constant("OP_SELECT_ARG2", stateValue(TextureOp::SelectArg2)) +
           constant("OP_MODULATE", stateValue(TextureOp::Modulate)) +
           constant("ARG_TEXTURE", stateValue(TextureArg::Texture)) +
           constant("CMP_NEVER", stateValue(CompareFunc::Never)) + constant("CMP_LESS", stateValue(CompareFunc::Less)) +
           constant("CMP_EQUAL", stateValue(CompareFunc::Equal)) +
           constant("CMP_LESS_EQUAL", stateValue(CompareFunc::LessEqual)) +
           constant("CMP_GREATER", stateValue(CompareFunc::Greater)) +
           constant("CMP_NOT_EQUAL", stateValue(CompareFunc::NotEqual)) +
           constant("CMP_GREATER_EQUAL", stateValue(CompareFunc::GreaterEqual));
}

} // namespace

// The light count is taken as given, so it must lie between 0 and MAX_SHADER_LIGHTS: the vertex
// shader loops up to it over arrays of that size.
ShaderKey ShaderKey::of(const gfx::DeviceState& state, bool screen, int lights)
{
    using gfx::RenderState;
    using gfx::TextureStageState;
    ShaderKey key;
    key.screenSpace = screen;
    // Screen vertices bring their finished colour, so the Lighting state is ignored for them.
    key.lighting = !screen && state.renderState(RenderState::Lighting) != 0;
    // Zeroed without lighting, so that unlit draws which differ only in their lights share one
    // variant.
    key.lightCount = key.lighting ? lights : 0;
    key.textureBound = state.stages[0].texture != nullptr;
    key.colourOp = operation(state.stageState(0, TextureStageState::ColorOp));
    key.colourArg1 = argument(state.stageState(0, TextureStageState::ColorArg1));
    key.colourArg2 = argument(state.stageState(0, TextureStageState::ColorArg2));
    key.alphaOp = operation(state.stageState(0, TextureStageState::AlphaOp));
    key.alphaArg1 = argument(state.stageState(0, TextureStageState::AlphaArg1));
    key.alphaArg2 = argument(state.stageState(0, TextureStageState::AlphaArg2));
    key.alphaTest = state.renderState(RenderState::AlphaTestEnable) != 0;
    // With the test off the comparison is never reached; a fixed 0 keeps a leftover AlphaFunc from
    // making a second, identical variant.
    key.alphaFunc = key.alphaTest ? comparison(state.renderState(RenderState::AlphaFunc)) : 0;
    // whiteDiffuse is still false here, because it depends on the vertices and not on the state. A
    // caller that wants it has to set it before calling packed() or building the sources.
    return key;
}

std::uint32_t ShaderKey::packed() const
{
    // Two bits for each operation and argument, three for the comparison, four for the lights.
    std::uint32_t bits = 0;
    // Each field is shifted in without a mask, so a value too wide for its slot would alter the
    // field packed before it, and two keys could share one number. Widen the slot when adding
    // operations or arguments.
    for (const int field : {colourOp, colourArg1, colourArg2, alphaOp, alphaArg1, alphaArg2})
        bits = bits << 2 | static_cast<std::uint32_t>(field);
    bits = bits << 3 | static_cast<std::uint32_t>(alphaFunc);
    // Four bits because the count runs from 0 to 8, and 8 is binary 1000.
    bits = bits << 4 | static_cast<std::uint32_t>(lightCount);
    // The flags fill the lowest five bits, whiteDiffuse last. A lit, textured model without alpha
    // test gives 01100, or 12; with two lights above it the low nine bits are 2 * 32 + 12 = 76.
    // All fields together take 24 bits.
    for (const bool on : {screenSpace, lighting, textureBound, alphaTest, whiteDiffuse})
        bits = bits << 1 | (on ? 1u : 0u);
    return bits;
}

// For screen vertices, x = 320 in a viewport at 0 and 640 wide becomes 0, and depth 0.25 becomes
// -0.5. Multiplying by w cancels GL's later division, so the position stays put while texture
// coordinates are still interpolated with perspective. For models, the part is the number of
// starts at or below the vertex: with partStart[1] = 100 and partStart[2] = 250, vertex 120 is in
// part 1, whose diffuse texel is base + 7 + 1 * 3. The starts must therefore ascend.
std::string fixedFunctionVertexSource(const ShaderKey& key)
{
    // The version line has to come first in GLSL, and the constants before the text, which sizes
    // its uniform arrays with them.
    return "#version 330 core\n" + constant("MAX_LIGHTS", MAX_SHADER_LIGHTS) +
           constant("MAX_PARTS", MAX_PARTS) + constant("MATRIX_TEXELS", INSTANCE_MATRIX_TEXELS) +
           constant("MATERIAL_TEXELS", MATERIAL_TEXELS) + flag("screenSpace", key.screenSpace) +
           flag("lighting", key.lighting) + constant("lightCount", key.lightCount) + R"(
layout(location = 0) in vec3 inPosition;
layout(location = 1) in vec3 inNormal;
layout(location = 2) in vec2 inTexCoord;
layout(location = 3) in vec4 inColour;
layout(location = 4) in float inRhw;

uniform vec4 viewportRect;          // x, y, width, height in back-buffer pixels
uniform samplerBuffer instances;
uniform int instanceBase;           // first texel of instance 0
uniform int instanceStride;         // texels per instance
uniform int partCount;
uniform int partStart[MAX_PARTS];   // first vertex of each part
uniform vec3 ambientLight;          // ambient render state plus the lights' ambient
uniform vec3 towardLight[MAX_LIGHTS];  // unit vectors in view space
uniform vec3 lightDiffuse[MAX_LIGHTS];

out vec4 vertexColour;
out vec2 texCoord;

void main()
{
    texCoord = inTexCoord;
    if (screenSpace) {
        // Pixels to clip space without a half-pixel offset; y runs down the screen.
        float w = inRhw != 0.0 ? 1.0 / inRhw : 1.0;
        vec2 ndc = vec2((inPosition.x - viewportRect.x) / viewportRect.z * 2.0 - 1.0,
                        1.0 - (inPosition.y - viewportRect.y) / viewportRect.w * 2.0);
        gl_Position = vec4(ndc * w, (inPosition.z * 2.0 - 1.0) * w, w);
        vertexColour = inColour;
        return;
    }
    int base = instanceBase + gl_InstanceID * instanceStride;
    mat4 worldViewProjection = mat4(texelFetch(instances, base), texelFetch(instances, base + 1),
                                    texelFetch(instances, base + 2), texelFetch(instances, base + 3));
    vec4 clip = worldViewProjection * vec4(inPosition, 1.0);
    gl_Position = vec4(clip.xy, clip.z * 2.0 - clip.w, clip.w);
    if (!lighting) {
        vertexColour = vec4(1.0);
        return;
    }
    // Inverse transpose of world x view, not renormalised.
    mat3 normalMatrix = mat3(texelFetch(instances, base + 4).xyz, texelFetch(instances, base + 5).xyz,
                             texelFetch(instances, base + 6).xyz);
    int part = 0;
    for (int i = 1; i < partCount; ++i)
        part += gl_VertexID >= partStart[i] ? 1 : 0;
    int material = base + MATRIX_TEXELS + part * MATERIAL_TEXELS;
    vec4 materialDiffuse = texelFetch(instances, material);
    vec4 materialAmbient = texelFetch(instances, material + 1);
    vec4 materialEmissive = texelFetch(instances, material + 2);
    vec3 normal = normalMatrix * inNormal;
    vec3 colour = materialEmissive.rgb + materialAmbient.rgb * ambientLight;
    for (int i = 0; i < lightCount; ++i)
        colour += materialDiffuse.rgb * lightDiffuse[i] * max(0.0, dot(normal, towardLight[i]));
    vertexColour = vec4(clamp(colour, 0.0, 1.0), clamp(materialDiffuse.a, 0.0, 1.0));
}
)";
}

// Colour and alpha are combined separately, and a disabled operation passes the diffuse value
// through. The alpha test rounds to 8 bits first: alpha 0.5 gives int(127.5 + 0.5) = 128, which
// passes GreaterEqual against a reference of 128 but is discarded under Greater. A discarded pixel
// writes neither colour nor depth.
std::string fixedFunctionFragmentSource(const ShaderKey& key)
{
    return "#version 330 core\n" + stateConstants() + flag("textureBound", key.textureBound) +
           constant("colourOp", key.colourOp) + constant("colourArg1", key.colourArg1) +
           constant("colourArg2", key.colourArg2) + constant("alphaOp", key.alphaOp) +
           constant("alphaArg1", key.alphaArg1) + constant("alphaArg2", key.alphaArg2) +
           flag("alphaTest", key.alphaTest) + constant("alphaFunc", key.alphaFunc) +
           flag("whiteDiffuse", key.whiteDiffuse) + R"(
in vec4 vertexColour;
in vec2 texCoord;

uniform sampler2D stageTexture;
uniform int alphaRef;

out vec4 fragmentColour;

// Stage 0: the current colour is the diffuse (lit or vertex) colour.
vec4 diffuse()
{
    return whiteDiffuse ? vec4(1.0) : vertexColour;
}

vec4 argument(int which, vec4 texel)
{
    return which == ARG_TEXTURE ? texel : diffuse();
}

vec4 combine(int op, int arg1, int arg2, vec4 texel)
{
    if (op == OP_SELECT_ARG1)
        return argument(arg1, texel);
    if (op == OP_SELECT_ARG2)
        return argument(arg2, texel);
    if (op == OP_MODULATE)
        return argument(arg1, texel) * argument(arg2, texel);
    return diffuse();
}

bool passes(int value)
{
    if (alphaFunc == CMP_NEVER) return false;
    if (alphaFunc == CMP_LESS) return value < alphaRef;
    if (alphaFunc == CMP_EQUAL) return value == alphaRef;
    if (alphaFunc == CMP_LESS_EQUAL) return value <= alphaRef;
    if (alphaFunc == CMP_GREATER) return value > alphaRef;
    if (alphaFunc == CMP_NOT_EQUAL) return value != alphaRef;
    if (alphaFunc == CMP_GREATER_EQUAL) return value >= alphaRef;
    return true;
}

void main()
{
    // No texture reads as opaque white.
    vec4 texel = textureBound ? texture(stageTexture, texCoord) : vec4(1.0);
    vec3 colour = combine(colourOp, colourArg1, colourArg2, texel).rgb;
    float alpha = alphaOp == OP_DISABLE ? diffuse().a : combine(alphaOp, alphaArg1, alphaArg2, texel).a;
    alpha = clamp(alpha, 0.0, 1.0);
    // The alpha test compares the 8-bit alpha with the reference.
    if (alphaTest && !passes(int(alpha * 255.0 + 0.5)))
        discard;
    fragmentColour = vec4(clamp(colour, 0.0, 1.0), alpha);
}
)";
}

} // namespace platform::real
