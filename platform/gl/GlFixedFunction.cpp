// The fixed-function state applied to GL at each draw. The device's front faces run
// clockwise on screen; clip-space y points up in both, so GL's front face is set to
// clockwise and the cull modes map onto back (counter-clockwise) and front faces.
#include "platform/gl/GlFixedFunction.h"

#include "platform/gfx/TextureLevels.h"
#include "platform/gl/GlFixedFunctionShader.h"
#include "platform/gl/GlGeometry.h"
#include "platform/gl/GlTexture.h"

#include <cstddef>
#include <vector>

namespace platform::real {

namespace {

using gfx::RenderState;

GLuint compile(GLenum kind, const std::string& source, std::string& log)
{
    const GLuint shader = glCreateShader(kind);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok != GL_TRUE) {
        char message[2048] = {};
        glGetShaderInfoLog(shader, sizeof message, nullptr, message);
        log += message;
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

GLenum blendFactor(std::uint32_t blend)
{
    switch (static_cast<gfx::Blend>(blend)) {
    case gfx::Blend::Zero: return GL_ZERO;
    case gfx::Blend::One: return GL_ONE;
    case gfx::Blend::SrcColor: return GL_SRC_COLOR;
    case gfx::Blend::InvSrcColor: return GL_ONE_MINUS_SRC_COLOR;
    case gfx::Blend::SrcAlpha: return GL_SRC_ALPHA;
    case gfx::Blend::InvSrcAlpha: return GL_ONE_MINUS_SRC_ALPHA;
    case gfx::Blend::DestAlpha: return GL_DST_ALPHA;
    case gfx::Blend::InvDestAlpha: return GL_ONE_MINUS_DST_ALPHA;
    case gfx::Blend::DestColor: return GL_DST_COLOR;
    case gfx::Blend::InvDestColor: return GL_ONE_MINUS_DST_COLOR;
    }
    return GL_ONE;
}

GLenum compareFunction(std::uint32_t func)
{
    switch (static_cast<gfx::CompareFunc>(func)) {
    case gfx::CompareFunc::Never: return GL_NEVER;
    case gfx::CompareFunc::Less: return GL_LESS;
    case gfx::CompareFunc::Equal: return GL_EQUAL;
    case gfx::CompareFunc::LessEqual: return GL_LEQUAL;
    case gfx::CompareFunc::Greater: return GL_GREATER;
    case gfx::CompareFunc::NotEqual: return GL_NOTEQUAL;
    case gfx::CompareFunc::GreaterEqual: return GL_GEQUAL;
    case gfx::CompareFunc::Always: return GL_ALWAYS;
    }
    return GL_LEQUAL;
}

GLint minifyFilter(std::uint32_t min, std::uint32_t mip)
{
    const bool linear = static_cast<gfx::TextureFilter>(min) == gfx::TextureFilter::Linear;
    switch (static_cast<gfx::TextureFilter>(mip)) {
    case gfx::TextureFilter::Point: return linear ? GL_LINEAR_MIPMAP_NEAREST : GL_NEAREST_MIPMAP_NEAREST;
    case gfx::TextureFilter::Linear: return linear ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_LINEAR;
    case gfx::TextureFilter::None: break;
    }
    return linear ? GL_LINEAR : GL_NEAREST;
}

void setEnabled(GLenum capability, bool on)
{
    if (on)
        glEnable(capability);
    else
        glDisable(capability);
}

void uploadColour(GLint where, const gfx::ColorValue& c)
{
    glUniform4f(where, c.r, c.g, c.b, c.a);
}

} // namespace

GlFixedFunction::GlFixedFunction()
    : screenArray(makeVertexArray()), screenBuffer(makeBuffer()), sampler(makeSampler())
{
    build();
    // Screen strips stream through one small buffer laid out as ScreenVertex.
    glBindVertexArray(screenArray.get());
    glBindBuffer(GL_ARRAY_BUFFER, screenBuffer.get());
    glBufferData(GL_ARRAY_BUFFER, sizeof(gfx::ScreenVertex) * 4, nullptr, GL_STREAM_DRAW);
    const auto stride = static_cast<GLsizei>(sizeof(gfx::ScreenVertex));
    glEnableVertexAttribArray(attribute::POSITION);
    glVertexAttribPointer(attribute::POSITION, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(gfx::ScreenVertex, x)));
    glEnableVertexAttribArray(attribute::RHW);
    glVertexAttribPointer(attribute::RHW, 1, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(gfx::ScreenVertex, rhw)));
    // 0xAARRGGBB words are B, G, R, A bytes.
    glEnableVertexAttribArray(attribute::COLOUR);
    glVertexAttribPointer(attribute::COLOUR, GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          reinterpret_cast<const void*>(offsetof(gfx::ScreenVertex, colour)));
    glEnableVertexAttribArray(attribute::TEXCOORD);
    glVertexAttribPointer(attribute::TEXCOORD, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(gfx::ScreenVertex, u)));
    glBindVertexArray(0);
}

void GlFixedFunction::build()
{
    GlShaderName vertex(compile(GL_VERTEX_SHADER, fixedFunctionVertexSource(), log));
    GlShaderName fragment(compile(GL_FRAGMENT_SHADER, fixedFunctionFragmentSource(), log));
    if (!vertex || !fragment)
        return;
    GlProgramName linked(glCreateProgram());
    glAttachShader(linked.get(), vertex.get());
    glAttachShader(linked.get(), fragment.get());
    glLinkProgram(linked.get());
    GLint ok = GL_FALSE;
    glGetProgramiv(linked.get(), GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) {
        char message[2048] = {};
        glGetProgramInfoLog(linked.get(), sizeof message, nullptr, message);
        log += message;
        return;
    }
    program = std::move(linked);
    Uniforms& u = uniforms;
    u.screenSpace = location("screenSpace");
    u.viewportRect = location("viewportRect");
    u.worldViewProjection = location("worldViewProjection");
    u.normalMatrix = location("normalMatrix");
    u.lighting = location("lighting");
    u.materialDiffuse = location("materialDiffuse");
    u.materialAmbient = location("materialAmbient");
    u.materialEmissive = location("materialEmissive");
    u.ambientLight = location("ambientLight");
    u.lightCount = location("lightCount");
    u.towardLight = location("towardLight");
    u.lightDiffuse = location("lightDiffuse");
    u.stageTexture = location("stageTexture");
    u.textureBound = location("textureBound");
    u.colourOp = location("colourOp");
    u.colourArg1 = location("colourArg1");
    u.colourArg2 = location("colourArg2");
    u.alphaOp = location("alphaOp");
    u.alphaArg1 = location("alphaArg1");
    u.alphaArg2 = location("alphaArg2");
    u.alphaTest = location("alphaTest");
    u.alphaFunc = location("alphaFunc");
    u.alphaRef = location("alphaRef");
}

GLint GlFixedFunction::location(const char* name) const
{
    return glGetUniformLocation(program.get(), name);
}

void GlFixedFunction::applyPipeline(const gfx::DeviceState& state)
{
    // The device measures the viewport from the top, GL from the bottom row.
    const gfx::Viewport& v = state.viewport;
    const GLint bottom = static_cast<GLint>(state.targetHeight) - static_cast<GLint>(v.y + v.height);
    glViewport(static_cast<GLint>(v.x), bottom, static_cast<GLsizei>(v.width), static_cast<GLsizei>(v.height));
    glDepthRange(v.minZ, v.maxZ);

    setEnabled(GL_BLEND, state.renderState(RenderState::AlphaBlendEnable) != 0);
    glBlendFunc(blendFactor(state.renderState(RenderState::SrcBlend)),
                blendFactor(state.renderState(RenderState::DestBlend)));

    setEnabled(GL_DEPTH_TEST, state.renderState(RenderState::ZEnable) != 0);
    glDepthMask(state.renderState(RenderState::ZWriteEnable) != 0 ? GL_TRUE : GL_FALSE);
    glDepthFunc(compareFunction(state.renderState(RenderState::ZFunc)));

    glFrontFace(GL_CW);
    switch (static_cast<gfx::CullMode>(state.renderState(RenderState::CullMode))) {
    case gfx::CullMode::None:
        glDisable(GL_CULL_FACE);
        break;
    case gfx::CullMode::Clockwise:
        glEnable(GL_CULL_FACE);
        glCullFace(GL_FRONT);
        break;
    case gfx::CullMode::CounterClockwise:
        glEnable(GL_CULL_FACE);
        glCullFace(GL_BACK);
        break;
    }

    switch (static_cast<gfx::FillMode>(state.renderState(RenderState::FillMode))) {
    case gfx::FillMode::Point:
        glPolygonMode(GL_FRONT_AND_BACK, GL_POINT);
        break;
    case gfx::FillMode::Wireframe:
        glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
        break;
    case gfx::FillMode::Solid:
        glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
        break;
    }

    glUniform1i(uniforms.alphaTest, state.renderState(RenderState::AlphaTestEnable) != 0);
    glUniform1i(uniforms.alphaFunc, static_cast<GLint>(state.renderState(RenderState::AlphaFunc)));
    glUniform1i(uniforms.alphaRef, static_cast<GLint>(state.renderState(RenderState::AlphaRef) & 0xFF));
    glUniform4f(uniforms.viewportRect, static_cast<float>(v.x), static_cast<float>(v.y), static_cast<float>(v.width),
                static_cast<float>(v.height));
}

void GlFixedFunction::applyStage(const gfx::DeviceState& state)
{
    using gfx::TextureStageState;
    glUniform1i(uniforms.colourOp, static_cast<GLint>(state.stageState(0, TextureStageState::ColorOp)));
    glUniform1i(uniforms.colourArg1, static_cast<GLint>(state.stageState(0, TextureStageState::ColorArg1)));
    glUniform1i(uniforms.colourArg2, static_cast<GLint>(state.stageState(0, TextureStageState::ColorArg2)));
    glUniform1i(uniforms.alphaOp, static_cast<GLint>(state.stageState(0, TextureStageState::AlphaOp)));
    glUniform1i(uniforms.alphaArg1, static_cast<GLint>(state.stageState(0, TextureStageState::AlphaArg1)));
    glUniform1i(uniforms.alphaArg2, static_cast<GLint>(state.stageState(0, TextureStageState::AlphaArg2)));

    const auto* texture = static_cast<const GlTexture*>(state.stages[0].texture);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture != nullptr ? texture->name() : 0);
    glUniform1i(uniforms.stageTexture, 0);
    glUniform1i(uniforms.textureBound, texture != nullptr);

    using gfx::SamplerState;
    const std::uint32_t mag = state.samplerState(0, SamplerState::MagFilter);
    const std::uint32_t min = state.samplerState(0, SamplerState::MinFilter);
    const std::uint32_t mip = state.samplerState(0, SamplerState::MipFilter);
    glSamplerParameteri(sampler.get(), GL_TEXTURE_MAG_FILTER,
                        static_cast<gfx::TextureFilter>(mag) == gfx::TextureFilter::Linear ? GL_LINEAR : GL_NEAREST);
    glSamplerParameteri(sampler.get(), GL_TEXTURE_MIN_FILTER, minifyFilter(min, mip));
    glSamplerParameteri(sampler.get(), GL_TEXTURE_WRAP_S, GL_REPEAT);
    glSamplerParameteri(sampler.get(), GL_TEXTURE_WRAP_T, GL_REPEAT);
    glBindSampler(0, sampler.get());
}

void GlFixedFunction::applyTransformAndLighting(const gfx::DeviceState& state)
{
    using gfx::TransformKind;
    const gfx::Matrix worldView = state.transform(TransformKind::World) * state.transform(TransformKind::View);
    const gfx::Matrix all = worldView * state.transform(TransformKind::Projection);
    glUniformMatrix4fv(uniforms.worldViewProjection, 1, GL_FALSE, &all.m[0][0]);

    // Normals go through the inverse transpose of world x view; in the shader's
    // column-major reading the device's inverse itself is that transpose.
    gfx::Matrix inverse = gfx::Matrix::identity();
    gfx::invert(worldView, inverse);
    float normalMatrix[9];
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column)
            normalMatrix[column * 3 + row] = inverse.m[column][row];
    glUniformMatrix3fv(uniforms.normalMatrix, 1, GL_TRUE, normalMatrix);

    const bool lighting = state.renderState(RenderState::Lighting) != 0;
    glUniform1i(uniforms.lighting, lighting);
    uploadColour(uniforms.materialDiffuse, state.material.diffuse);
    uploadColour(uniforms.materialAmbient, state.material.ambient);
    uploadColour(uniforms.materialEmissive, state.material.emissive);

    gfx::ColorValue ambient = gfx::colorFromArgb(state.renderState(RenderState::Ambient));
    float toward[MAX_SHADER_LIGHTS * 3] = {};
    float diffuse[MAX_SHADER_LIGHTS * 3] = {};
    int count = 0;
    for (const gfx::LightSlot& slot : state.lights) {
        if (!slot.enabled || count == MAX_SHADER_LIGHTS)
            continue;
        ambient.r += slot.light.ambient.r;
        ambient.g += slot.light.ambient.g;
        ambient.b += slot.light.ambient.b;
        if (slot.light.type != gfx::LightType::Directional)
            continue;
        const gfx::Vector3 direction =
            gfx::normalize(gfx::transformNormal(slot.light.direction, state.transform(TransformKind::View)));
        toward[count * 3 + 0] = -direction.x;
        toward[count * 3 + 1] = -direction.y;
        toward[count * 3 + 2] = -direction.z;
        diffuse[count * 3 + 0] = slot.light.diffuse.r;
        diffuse[count * 3 + 1] = slot.light.diffuse.g;
        diffuse[count * 3 + 2] = slot.light.diffuse.b;
        ++count;
    }
    glUniform3f(uniforms.ambientLight, ambient.r, ambient.g, ambient.b);
    glUniform1i(uniforms.lightCount, count);
    glUniform3fv(uniforms.towardLight, MAX_SHADER_LIGHTS, toward);
    glUniform3fv(uniforms.lightDiffuse, MAX_SHADER_LIGHTS, diffuse);
}

void GlFixedFunction::drawScreenStrip(const gfx::DeviceState& state, const gfx::ScreenVertex* vertices,
                                      std::uint32_t vertexCount)
{
    if (!program || vertices == nullptr || vertexCount < 3)
        return;
    glUseProgram(program.get());
    applyPipeline(state);
    applyStage(state);
    glUniform1i(uniforms.screenSpace, 1);
    glBindVertexArray(screenArray.get());
    glBindBuffer(GL_ARRAY_BUFFER, screenBuffer.get());
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(sizeof(gfx::ScreenVertex) * vertexCount), vertices,
                 GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, static_cast<GLsizei>(vertexCount));
    glBindVertexArray(0);
}

void GlFixedFunction::drawGeometry(const gfx::DeviceState& state, const gfx::Geometry& geometry,
                                   std::uint32_t firstIndex, std::uint32_t indexCount)
{
    const auto& gl = static_cast<const GlGeometry&>(geometry);
    if (!program || indexCount == 0 || firstIndex > gl.indexCount() || indexCount > gl.indexCount() - firstIndex)
        return;
    glUseProgram(program.get());
    applyPipeline(state);
    applyStage(state);
    applyTransformAndLighting(state);
    glUniform1i(uniforms.screenSpace, 0);
    glBindVertexArray(gl.vertexArray());
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(indexCount), GL_UNSIGNED_INT,
                   reinterpret_cast<const void*>(static_cast<std::uintptr_t>(firstIndex) * sizeof(std::uint32_t)));
    glBindVertexArray(0);
}

HResult GlFixedFunction::createTexture(std::uint32_t width, std::uint32_t height, std::uint32_t levels,
                                       std::uint32_t usage, gfx::Format format, gfx::Pool pool,
                                       com::Ref<gfx::Texture>& texture)
{
    texture.reset();
    if (!GlTexture::supports(format, width, height))
        return E_INVALIDARG;
    const std::uint32_t count = gfx::mipLevelCount(levels, width, height);
    texture = com::Ref<gfx::Texture>::adopt(new GlTexture(width, height, count, usage, format, pool));
    return S_OK;
}

std::unique_ptr<gfx::Geometry> GlFixedFunction::createGeometry(const gfx::MeshVertex* vertices,
                                                               std::uint32_t vertexCount,
                                                               const std::uint32_t* indices, std::uint32_t indexCount)
{
    if (vertices == nullptr || vertexCount == 0)
        return nullptr;
    for (std::uint32_t i = 0; i < indexCount; ++i)
        if (indices[i] >= vertexCount)
            return nullptr;
    return std::make_unique<GlGeometry>(vertices, vertexCount, indices, indexCount);
}

} // namespace platform::real
