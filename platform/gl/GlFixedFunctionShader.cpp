// GLSL of the fixed-function emulation. Matrices arrive as the device keeps them
// (row vectors on the left), which GL's column-major upload turns into M^T, so the
// shader multiplies matrix * vector. Depth 0..1 of the device becomes GL's -1..1.
#include "platform/gl/GlFixedFunctionShader.h"

#include "platform/gfx/GfxTypes.h"

namespace platform::real {

namespace {

std::string constant(const char* name, std::uint32_t value)
{
    return "const int " + std::string(name) + " = " + std::to_string(value) + ";\n";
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

std::string fixedFunctionVertexSource()
{
    return "#version 330 core\n"
           "const int MAX_LIGHTS = " +
           std::to_string(MAX_SHADER_LIGHTS) + ";\n" + R"(
layout(location = 0) in vec3 inPosition;
layout(location = 1) in vec3 inNormal;
layout(location = 2) in vec2 inTexCoord;
layout(location = 3) in vec4 inColour;
layout(location = 4) in float inRhw;

uniform bool screenSpace;
uniform vec4 viewportRect;          // x, y, width, height in back-buffer pixels
uniform mat4 worldViewProjection;
uniform mat3 normalMatrix;          // inverse transpose of world x view, not renormalised
uniform bool lighting;
uniform vec4 materialDiffuse;
uniform vec4 materialAmbient;
uniform vec4 materialEmissive;
uniform vec3 ambientLight;          // ambient render state plus the lights' ambient
uniform int lightCount;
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
    vec4 clip = worldViewProjection * vec4(inPosition, 1.0);
    gl_Position = vec4(clip.xy, clip.z * 2.0 - clip.w, clip.w);
    if (!lighting) {
        vertexColour = vec4(1.0);
        return;
    }
    vec3 normal = normalMatrix * inNormal;
    vec3 colour = materialEmissive.rgb + materialAmbient.rgb * ambientLight;
    for (int i = 0; i < lightCount; ++i)
        colour += materialDiffuse.rgb * lightDiffuse[i] * max(0.0, dot(normal, towardLight[i]));
    vertexColour = vec4(clamp(colour, 0.0, 1.0), clamp(materialDiffuse.a, 0.0, 1.0));
}
)";
}

std::string fixedFunctionFragmentSource()
{
    return "#version 330 core\n" + stateConstants() + R"(
in vec4 vertexColour;
in vec2 texCoord;

uniform sampler2D stageTexture;
uniform bool textureBound;
uniform int colourOp;
uniform int colourArg1;
uniform int colourArg2;
uniform int alphaOp;
uniform int alphaArg1;
uniform int alphaArg2;
uniform bool alphaTest;
uniform int alphaFunc;
uniform int alphaRef;

out vec4 fragmentColour;

// Stage 0: the current colour is the diffuse (lit or vertex) colour.
vec4 argument(int which, vec4 texel)
{
    return which == ARG_TEXTURE ? texel : vertexColour;
}

vec4 combine(int op, int arg1, int arg2, vec4 texel)
{
    if (op == OP_SELECT_ARG1)
        return argument(arg1, texel);
    if (op == OP_SELECT_ARG2)
        return argument(arg2, texel);
    if (op == OP_MODULATE)
        return argument(arg1, texel) * argument(arg2, texel);
    return vertexColour;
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
    float alpha = alphaOp == OP_DISABLE ? vertexColour.a : combine(alphaOp, alphaArg1, alphaArg2, texel).a;
    alpha = clamp(alpha, 0.0, 1.0);
    // The alpha test compares the 8-bit alpha with the reference.
    if (alphaTest && !passes(int(alpha * 255.0 + 0.5)))
        discard;
    fragmentColour = vec4(clamp(colour, 0.0, 1.0), alpha);
}
)";
}

} // namespace platform::real
