// The fixed-function state applied to GL through the state cache. The device's front
// faces run clockwise on screen; clip-space y points up in both, so GL's front face is
// clockwise and the cull modes map onto back (counter-clockwise) and front faces.
#include "platform/gl/GlFixedFunction.h"

#include "platform/gfx/TextureLevels.h"
#include "platform/gl/GlGeometry.h"
#include "platform/gl/GlInstanceData.h"
#include "platform/gl/GlTexture.h"

#include <algorithm>
#include <cstddef>
#include <numeric>
#include <vector>

namespace platform::real {

namespace {

using gfx::RenderState;

// Turns device state into GL calls and draws with it. A draw derives a shader key from the state,
// takes the matching program from a map that builds it at first use, writes its data into one
// shared stream buffer, then applies pipeline, texture and, for models, lights before issuing a
// single GL call. Clears are held back in a pending clear, so that a later clear or screen strip
// can replace or absorb them; model draws send it first. The public single-draw paths call
// forgetGlState before they start, while drawScreenStrips and drawInstances rely on the state
// cache being right.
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
    // A value outside the enum gets here, as the switch has no default; it blends as One.
    return GL_ONE;
}

// A value outside the enum compares as LessEqual.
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

// GL packs both filters into one value: min Linear with mip Point gives GL_LINEAR_MIPMAP_NEAREST.
// With mip None the plain filters are used, which sample the base level only. A min filter other
// than Linear counts as nearest.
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

// The stream holds a batch's vertices and indices, or its instances, and is read whole
// as a buffer texture: no larger than the texels GL lets such a texture have.
std::size_t streamBytes()
{
    constexpr std::size_t WANTED = 4u << 20;
    constexpr GLint LEAST = 65536; // what GL 3.3 promises
    GLint texels = 0;
    glGetIntegerv(GL_MAX_TEXTURE_BUFFER_SIZE, &texels);
    // A GL_RGBA32F texel takes 16 bytes, so 65536 texels limit the stream to 1 MiB, and 262144 or
    // more allow the wanted 4 MiB. A query that yields nothing falls back to the promised least.
    const auto bytes = static_cast<std::size_t>(texels > 0 ? texels : LEAST) * TEXEL_FLOATS * sizeof(float);
    return std::min(WANTED, bytes);
}

// Maps one byte of the colour to 0..1. For 0x80FF4000, shift 16 gives red 255 / 255 = 1.0 and
// shift 24 gives alpha 128 / 255, about 0.5.
float channel(gfx::Color colour, int shift)
{
    return static_cast<float>((colour >> shift) & 0xFF) / 255.0f;
}

// Depth range is left out on purpose of the comparison: a clear covers the rectangle, whatever
// minZ and maxZ are.
bool sameRectangle(const gfx::Viewport& a, const gfx::Viewport& b)
{
    return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}

// Asks GL itself, as the framebuffer is bound outside this class; 0 is the window's own.
GLuint boundDrawFramebuffer()
{
    GLint bound = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &bound);
    return static_cast<GLuint>(bound);
}

// None gives 0, which is no GL face and so stands for culling switched off. A value outside the
// enum culls like CounterClockwise.
GLenum cullFace(std::uint32_t mode)
{
    switch (static_cast<gfx::CullMode>(mode)) {
    case gfx::CullMode::None: return 0;
    case gfx::CullMode::Clockwise: return GL_FRONT;
    case gfx::CullMode::CounterClockwise: return GL_BACK;
    }
    return GL_BACK;
}

GLenum polygonMode(std::uint32_t mode)
{
    switch (static_cast<gfx::FillMode>(mode)) {
    case gfx::FillMode::Point: return GL_POINT;
    case gfx::FillMode::Wireframe: return GL_LINE;
    case gfx::FillMode::Solid: return GL_FILL;
    }
    return GL_FILL;
}

} // namespace

// Needs a current GL context, since the member initialisers already create GL objects and query
// limits.
GlFixedFunction::GlFixedFunction()
    : stream(streamBytes()), screenArray(makeVertexArray()), instanceTexture(makeTexture()), sampler(makeSampler())
{
    buildScreenArray();
    attachInstanceBuffer();
    // Wrapping is set once here; applyTexture later changes only the filters.
    glSamplerParameteri(sampler.get(), GL_TEXTURE_WRAP_S, GL_REPEAT);
    glSamplerParameteri(sampler.get(), GL_TEXTURE_WRAP_T, GL_REPEAT);
    // Constant for the renderer's life: strips part at the restart index, the device's
    // front faces are clockwise, and unit 0 is the active one.
    glEnable(GL_PRIMITIVE_RESTART);
    glPrimitiveRestartIndex(RESTART_INDEX);
    glFrontFace(GL_CW);
    glActiveTexture(GL_TEXTURE0);
    // A lit model and a screen strip in the default states: the shader sources build.
    const gfx::DeviceState defaults = gfx::DeviceState::defaults(1, 1, false);
    // The second program is tried only if the first one builds. Both stay in the map, so the first
    // draws with these keys find them ready.
    built = use(ShaderKey::of(defaults, false, 1)) != nullptr && use(ShaderKey::of(defaults, true, 0)) != nullptr;
}

void GlFixedFunction::buildScreenArray()
{
    // Screen strips are drawn from the stream, laid out as ScreenVertex; each draw
    // starts at its own base vertex.
    GLint previous = 0;
    // The vertex array bound by the caller is put back at the end.
    glGetIntegerv(GL_VERTEX_ARRAY_BINDING, &previous);
    glBindVertexArray(screenArray.get());
    glBindBuffer(GL_ARRAY_BUFFER, stream.name());
    // The element buffer binding is part of the vertex array's state, so it must be made while
    // screenArray is bound. The array buffer is not, but each glVertexAttribPointer below records
    // the one bound at that moment.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, stream.name());
    const auto stride = static_cast<GLsizei>(sizeof(gfx::ScreenVertex));
    glEnableVertexAttribArray(attribute::POSITION);
    glVertexAttribPointer(attribute::POSITION, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(gfx::ScreenVertex, x)));
    glEnableVertexAttribArray(attribute::RHW);
    glVertexAttribPointer(attribute::RHW, 1, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(gfx::ScreenVertex, rhw)));
    // 0xAARRGGBB words are B, G, R, A bytes.
    glEnableVertexAttribArray(attribute::COLOUR);
    // GL accepts GL_BGRA as a size only with normalised values. The word 0xFF804020 reaches the
    // shader as red 0.5, green 0.25, blue 0.125 and alpha 1, roughly.
    glVertexAttribPointer(attribute::COLOUR, GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          reinterpret_cast<const void*>(offsetof(gfx::ScreenVertex, colour)));
    glEnableVertexAttribArray(attribute::TEXCOORD);
    glVertexAttribPointer(attribute::TEXCOORD, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(gfx::ScreenVertex, u)));
    glBindVertexArray(static_cast<GLuint>(previous));
}

// Makes the stream readable as a buffer texture on a unit of its own, then returns to unit 0,
// which the rest of the renderer expects to be active.
void GlFixedFunction::attachInstanceBuffer()
{
    glActiveTexture(GL_TEXTURE0 + INSTANCE_UNIT);
    glBindTexture(GL_TEXTURE_BUFFER, instanceTexture.get());
    glTexBuffer(GL_TEXTURE_BUFFER, GL_RGBA32F, stream.name());
    glActiveTexture(GL_TEXTURE0);
    // Remembered so that drawInstances can tell when the stream has moved on to another generation
    // and the texture must be attached again.
    attachedGeneration = stream.generation();
}

GlFixedFunctionProgram* GlFixedFunction::use(const ShaderKey& key)
{
    // A new key inserts an empty slot, which is filled at once. A program that failed to build
    // keeps its slot too, so later draws with that key return null without compiling again.
    std::unique_ptr<GlFixedFunctionProgram>& variant = programs[key.packed()];
    if (!variant)
        variant = std::make_unique<GlFixedFunctionProgram>(key, log);
    if (!variant->ready())
        return nullptr;
    gl.useProgram(variant->name());
    return variant.get();
}

// The program must already be in use, because uniforms are set here as well; both callers go
// through use first.
void GlFixedFunction::applyPipeline(const gfx::DeviceState& state, GlFixedFunctionProgram& program,
                                    const RedundantStates& redundant)
{
    // The device measures the viewport from the top, GL from the bottom row.
    const gfx::Viewport& v = state.viewport;
    // With a target 480 rows high and a viewport at y 20 that is 400 high, the bottom edge is 480
    // - 420 = 60 rows up. The casts come before the subtraction so that a viewport reaching below
    // the target gives a negative number and does not wrap.
    const GLint bottom = static_cast<GLint>(state.targetHeight) - static_cast<GLint>(v.y + v.height);
    gl.viewport(static_cast<GLint>(v.x), bottom, static_cast<GLsizei>(v.width), static_cast<GLsizei>(v.height));
    gl.depthRange(v.minZ, v.maxZ);
    gl.blend(state.renderState(RenderState::AlphaBlendEnable) != 0 && !redundant.blend,
             blendFactor(state.renderState(RenderState::SrcBlend)),
             blendFactor(state.renderState(RenderState::DestBlend)));
    // With the depth test off GL writes no depth either, so marking the test redundant also stops
    // the draw's depth writes, whatever ZWriteEnable says.
    gl.depth(state.renderState(RenderState::ZEnable) != 0 && !redundant.depthTest,
             state.renderState(RenderState::ZWriteEnable) != 0,
             compareFunction(state.renderState(RenderState::ZFunc)));
    gl.cull(cullFace(state.renderState(RenderState::CullMode)));
    gl.polygonMode(polygonMode(state.renderState(RenderState::FillMode)));
    const GlFixedFunctionProgram::Uniforms& u = program.uniforms();
    program.values().setInt(u.alphaRef, static_cast<GLint>(state.renderState(RenderState::AlphaRef) & 0xFF));
    program.values().setFloat4(u.viewportRect, static_cast<float>(v.x), static_cast<float>(v.y),
                               static_cast<float>(v.width), static_cast<float>(v.height));
}

void GlFixedFunction::applyTexture(const gfx::DeviceState& state)
{
    // Only stage 0 is drawn. The cast holds because createTexture makes nothing but GlTexture
    // objects.
    const auto* texture = static_cast<const GlTexture*>(state.stages[0].texture);
    gl.bindTexture(texture != nullptr ? texture->name() : 0);
    using gfx::SamplerState;
    const std::uint32_t mag = state.samplerState(0, SamplerState::MagFilter);
    const std::uint32_t min = state.samplerState(0, SamplerState::MinFilter);
    const std::uint32_t mip = state.samplerState(0, SamplerState::MipFilter);
    // A bound sampler object overrides the texture's own parameters, so this one sampler serves
    // every texture and its filters follow the device state.
    gl.bindSampler(sampler.get());
    gl.samplerFilters(static_cast<gfx::TextureFilter>(mag) == gfx::TextureFilter::Linear ? GL_LINEAR : GL_NEAREST,
                      minifyFilter(min, mip));
}

// Gathers the lights in the form the shader takes. An enabled light adds its ambient part to the
// global ambient, but only a directional one takes a slot. Once MAX_SHADER_LIGHTS slots are taken,
// the remaining lights are passed over, their ambient part included.
GlFixedFunction::Lights GlFixedFunction::lightsOf(const gfx::DeviceState& state)
{
    Lights lights;
    lights.ambient = gfx::colorFromArgb(state.renderState(RenderState::Ambient));
    for (const gfx::LightSlot& slot : state.lights) {
        if (!slot.enabled || lights.count == MAX_SHADER_LIGHTS)
            continue;
        lights.ambient.r += slot.light.ambient.r;
        lights.ambient.g += slot.light.ambient.g;
        lights.ambient.b += slot.light.ambient.b;
        if (slot.light.type != gfx::LightType::Directional)
            continue;
        // The direction is brought into view space and normalised there. The shader wants the way
        // back to the light, hence the minus signs below: with an identity view, a light shining
        // along (0, 0, 1) is stored as (0, 0, -1).
        const gfx::Vector3 direction =
            gfx::normalize(gfx::transformNormal(slot.light.direction, state.transform(gfx::TransformKind::View)));
        // Slots are packed three floats apart, so the light in slot 2 fills elements 6 to 8.
        float* toward = &lights.toward[lights.count * 3];
        float* diffuse = &lights.diffuse[lights.count * 3];
        toward[0] = -direction.x;
        toward[1] = -direction.y;
        toward[2] = -direction.z;
        diffuse[0] = slot.light.diffuse.r;
        diffuse[1] = slot.light.diffuse.g;
        diffuse[2] = slot.light.diffuse.b;
        ++lights.count;
    }
    return lights;
}

// The light count is not sent as a uniform: it went into the shader key, so the program in use was
// chosen for it.
void GlFixedFunction::applyLights(const Lights& lights, GlFixedFunctionProgram& program)
{
    const GlFixedFunctionProgram::Uniforms& u = program.uniforms();
    GlUniformCache& values = program.values();
    values.setFloat3(u.ambientLight, lights.ambient.r, lights.ambient.g, lights.ambient.b);
    values.setFloat3s(u.towardLight, MAX_SHADER_LIGHTS, lights.toward);
    values.setFloat3s(u.lightDiffuse, MAX_SHADER_LIGHTS, lights.diffuse);
}

// Draws one strip at once, without the queue. The indices simply count up, 0, 1, 2, 3 for four
// vertices, so that it can share the indexed path; fewer than three vertices make no triangle.
void GlFixedFunction::drawScreenStrip(const gfx::DeviceState& state, const gfx::ScreenVertex* vertices,
                                      std::uint32_t vertexCount)
{
    if (vertices == nullptr || vertexCount < 3)
        return;
    forgetGlState();
    stripIndices.resize(vertexCount);
    std::iota(stripIndices.begin(), stripIndices.end(), 0u);
    drawScreenStrips(state, vertices, vertexCount, stripIndices.data(), vertexCount);
}

// Draws one or more strips, parted by RESTART_INDEX in the index list, with a single GL call. The
// state cache must match GL on entry, as it is not forgotten here.
void GlFixedFunction::drawScreenStrips(const gfx::DeviceState& state, const gfx::ScreenVertex* vertices,
                                       std::uint32_t vertexCount, const std::uint32_t* indices,
                                       std::uint32_t indexCount)
{
    if (vertexCount == 0 || indexCount == 0)
        return;
    RedundantStates redundant = redundantStatesOf(state, vertices, vertexCount, indices, indexCount);
    ShaderKey key = ShaderKey::of(state, true, 0);
    // An alpha test that changes nothing is taken out of the key. The function is zeroed with it,
    // or keys differing only in an unused function would each build a program.
    if (redundant.alphaTest) {
        key.alphaTest = false;
        key.alphaFunc = 0;
    }
    key.whiteDiffuse = redundant.whiteDiffuse;
    // Comes after the redundancy check, whose result it reads and may change, and before use,
    // since sending a clear makes the cache forget the program.
    settlePendingClear(state, redundant);
    GlFixedFunctionProgram* program = use(key);
    if (program == nullptr)
        return;
    // Vertices and indices go into the same storage: room for both is made first.
    const std::size_t vertexBytes = sizeof(gfx::ScreenVertex) * vertexCount;
    const std::size_t indexBytes = sizeof(std::uint32_t) * indexCount;
    // The extra vertex and index leave room for the gap that aligning each block may need. Without
    // the joint reserve, the second write could move to new storage and leave the first block
    // behind.
    stream.reserve(vertexBytes + sizeof(gfx::ScreenVertex) + indexBytes + sizeof(std::uint32_t));
    const std::size_t vertexAt = stream.write(vertices, vertexBytes, sizeof(gfx::ScreenVertex));
    const std::size_t indexAt = stream.write(indices, indexBytes, sizeof(std::uint32_t));
    if (vertexAt == GlStreamBuffer::npos || indexAt == GlStreamBuffer::npos)
        return;
    // The draw's depth writes are replaced by a clear of the viewport to 0. This has to precede
    // applyPipeline, because a clear changes the depth mask and forgets the cached state.
    if (redundant.depthWritesAsClear) {
        clearLater(boundDrawFramebuffer(), state.viewport, state.targetHeight, GL_DEPTH_BUFFER_BIT, 0, 0.0f);
        sendPendingClear(GL_DEPTH_BUFFER_BIT);
    }
    applyPipeline(state, *program, redundant);
    applyTexture(state);
    gl.bindVertexArray(screenArray.get());
    ++draws;
    // GL compares with the restart index before adding the base vertex, so merged strips still
    // part correctly. A block that starts 10 vertices into the stream has base 10, and its index 3
    // reads vertex 13; the division is exact only because the block was aligned to the vertex
    // size.
    glDrawElementsBaseVertex(GL_TRIANGLE_STRIP, static_cast<GLsizei>(indexCount), GL_UNSIGNED_INT,
                             reinterpret_cast<const void*>(indexAt),
                             static_cast<GLint>(vertexAt / sizeof(gfx::ScreenVertex)));
}

// With dropping switched off nothing is reported as redundant. Without a texture, the opaque flag
// passed on is false.
RedundantStates GlFixedFunction::redundantStatesOf(const gfx::DeviceState& state, const gfx::ScreenVertex* vertices,
                                                   std::uint32_t vertexCount, const std::uint32_t* indices,
                                                   std::uint32_t indexCount) const
{
    if (!droppingRedundantStates)
        return {};
    const auto* texture = static_cast<const GlTexture*>(state.stages[0].texture);
    return redundantStates(state, vertices, vertexCount, indices, indexCount, texture != nullptr && texture->opaque());
}

// Records a clear instead of issuing it. Colour and depth clears of one rectangle gather into a
// single glClear, and of two colour clears only the later value survives. One pending clear is
// held at a time, so a different framebuffer, target height or rectangle sends the earlier one
// first.
void GlFixedFunction::clearLater(GLuint framebuffer, const gfx::Viewport& viewport, std::uint32_t targetHeight,
                                 GLbitfield buffers, gfx::Color colour, float depth)
{
    // A clear of the same rectangle takes the place of what it clears again.
    if (pendingClear && (pendingClear->framebuffer != framebuffer || pendingClear->targetHeight != targetHeight ||
                         !sameRectangle(pendingClear->viewport, viewport)))
        sendPendingClear();
    if (!pendingClear)
        pendingClear = PendingClear{framebuffer, viewport, targetHeight};
    if ((buffers & GL_COLOR_BUFFER_BIT) != 0) {
        pendingClear->colour = true;
        pendingClear->colourValue = colour;
    }
    if ((buffers & GL_DEPTH_BUFFER_BIT) != 0) {
        pendingClear->depth = true;
        pendingClear->depthValue = depth;
    }
}

// Before a screen draw: the colour goes unless the draw paints over it; the depth waits
// if the draw leaves it as the clear would have it, and becomes 0 when the draw writes
// 0 over the whole viewport. What is still held back then is sent.
void GlFixedFunction::settlePendingClear(const gfx::DeviceState& state, RedundantStates& redundant)
{
    if (!pendingClear)
        return;
    PendingClear& clear = *pendingClear;
    const bool sameViewport = sameRectangle(clear.viewport, state.viewport);
    // The rectangles must match: a draw that fills a smaller viewport would leave the cleared
    // colour visible around it.
    if (clear.colour && redundant.paintsViewport && sameViewport)
        clear.colour = false;
    // Colour is always asked for; sendPendingClear skips it if it was dropped just above.
    GLbitfield now = GL_COLOR_BUFFER_BIT;
    const bool depthTested = state.renderState(RenderState::ZEnable) != 0;
    const bool writesZero = redundant.passesAtDepthZero && state.renderState(RenderState::ZWriteEnable) != 0;
    if (!clear.depth || !depthTested) {
        // Nothing of the depth is read or written.
    } else if (redundant.depthWritesAsClear && sameViewport) {
        // A clear to 1 followed by a draw that writes 0 everywhere ends as depth 0, so the waiting
        // clear takes that value. Resetting the flag keeps drawScreenStrips from adding a clear of
        // its own.
        clear.depthValue = 0.0f;
        redundant.depthWritesAsClear = false;
    } else if (redundant.passesAtDepthZero && (!writesZero || (clear.depthValue == 0.0f && sameViewport))) {
        // The draw passes whatever the depth is, and either writes none or writes 0 where the
        // clear already leaves 0. Its depth test can go, and the clear can go on waiting.
        redundant.depthTest = true;
    } else {
        // The draw's result or its depth writes depend on the cleared values, so the depth must be
        // in place first.
        now |= GL_DEPTH_BUFFER_BIT;
    }
    sendPendingClear(now);
}

// Sends the asked-for buffers that are still waiting, in one glClear, and keeps the rest. With
// nothing to send, GL is not touched.
void GlFixedFunction::sendPendingClear(GLbitfield buffers)
{
    if (!pendingClear)
        return;
    PendingClear& clear = *pendingClear;
    GLbitfield sent = 0;
    if ((buffers & GL_COLOR_BUFFER_BIT) != 0 && clear.colour) {
        // glClear obeys the write masks, so a mask left off by an earlier draw would suppress the
        // clear.
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        glClearColor(channel(clear.colourValue, 16), channel(clear.colourValue, 8), channel(clear.colourValue, 0),
                     channel(clear.colourValue, 24));
        sent |= GL_COLOR_BUFFER_BIT;
        clear.colour = false;
    }
    if ((buffers & GL_DEPTH_BUFFER_BIT) != 0 && clear.depth) {
        glDepthMask(GL_TRUE);
        glClearDepth(clear.depthValue);
        sent |= GL_DEPTH_BUFFER_BIT;
        clear.depth = false;
    }
    if (sent != 0) {
        // The clear goes to its own framebuffer, whichever is bound now, and only inside
        // its viewport (rows counted from the top, GL's from the bottom).
        const GLuint bound = boundDrawFramebuffer();
        if (bound != clear.framebuffer)
            glBindFramebuffer(GL_DRAW_FRAMEBUFFER, clear.framebuffer);
        const gfx::Viewport& v = clear.viewport;
        // glClear ignores the viewport but obeys the scissor, which is therefore on only for this
        // call; left on, it would cut off later draws.
        glEnable(GL_SCISSOR_TEST);
        glScissor(static_cast<GLint>(v.x), static_cast<GLint>(clear.targetHeight) - static_cast<GLint>(v.y + v.height),
                  static_cast<GLsizei>(v.width), static_cast<GLsizei>(v.height));
        glClear(sent);
        glDisable(GL_SCISSOR_TEST);
        if (bound != clear.framebuffer)
            glBindFramebuffer(GL_DRAW_FRAMEBUFFER, bound);
        forgetGlState(); // the depth mask, at least, is no longer what the cache holds
    }
    // The record lives on while either buffer waits, for example the depth after only the colour
    // was sent.
    if (!clear.colour && !clear.depth)
        pendingClear.reset();
}

// Draws a single model as a run of one instance, so that it takes the same shader path as merged
// draws. A range outside the geometry draws nothing.
void GlFixedFunction::drawGeometry(const gfx::DeviceState& state, const gfx::Geometry& geometry,
                                   std::uint32_t firstIndex, std::uint32_t indexCount)
{
    const auto& model = static_cast<const GlGeometry&>(geometry);
    if (!model.holdsRange(firstIndex, indexCount))
        return;
    forgetGlState();
    singleInstance.clear();
    using gfx::TransformKind;
    // The order matters: the matrices come first and the material follows, which is the layout
    // that drawInstances sizes and the stride below describes.
    appendInstanceMatrices(state.transform(TransformKind::World), state.transform(TransformKind::View),
                           state.transform(TransformKind::Projection), singleInstance);
    appendMaterial(state.material, singleInstance);
    GlInstanceRun run;
    run.geometry = &model;
    run.firstIndex = firstIndex;
    run.indexCount = indexCount;
    run.texels = singleInstance.data();
    run.instanceCount = 1;
    run.stride = INSTANCE_MATRIX_TEXELS + MATERIAL_TEXELS;
    drawInstances(state, run);
}

void GlFixedFunction::drawInstances(const gfx::DeviceState& state, const GlInstanceRun& run)
{
    if (run.indexCount == 0 || run.instanceCount == 0)
        return;
    // Model draws are not examined for what they cover, so the whole pending clear goes out before
    // them.
    sendPendingClear();
    // The lights are gathered before the program is chosen, since their count is part of the key.
    const Lights lights = lightsOf(state);
    GlFixedFunctionProgram* program = use(ShaderKey::of(state, false, lights.count));
    if (program == nullptr)
        return;
    // Instances start one stride apart, but the last needs only its matrices and partCount
    // materials. Three instances thus take two strides plus that remainder. The zero check above
    // keeps instanceCount - 1 from wrapping.
    const std::size_t bytes = sizeof(float) * TEXEL_FLOATS *
                              ((run.instanceCount - 1) * static_cast<std::size_t>(run.stride) + INSTANCE_MATRIX_TEXELS +
                               MATERIAL_TEXELS * static_cast<std::size_t>(run.partCount));
    const std::size_t at = stream.write(run.texels, bytes, sizeof(float) * TEXEL_FLOATS);
    if (at == GlStreamBuffer::npos)
        return;
    // The write may have given the stream new storage, and the buffer texture must refer to the
    // storage that holds this run.
    if (attachedGeneration != stream.generation())
        attachInstanceBuffer();
    applyPipeline(state, *program);
    applyTexture(state);
    applyLights(lights, *program);
    const GlFixedFunctionProgram::Uniforms& u = program->uniforms();
    GlUniformCache& values = program->values();
    // The shader addresses whole texels, not bytes: with 16-byte texels, data at byte 1600 has
    // base 100. The write is aligned to the texel size to keep this exact.
    values.setInt(u.instanceBase, static_cast<GLint>(at / (sizeof(float) * TEXEL_FLOATS)));
    values.setInt(u.instanceStride, static_cast<GLint>(run.stride));
    values.setInt(u.partCount, static_cast<GLint>(run.partCount));
    values.setInts(u.partStart, MAX_PARTS, run.partStarts.data());
    gl.bindVertexArray(run.geometry->vertexArray());
    ++draws;
    // The index start is a byte offset into the geometry's own index buffer: firstIndex 300 means
    // byte 1200. Widening before the multiplication avoids 32-bit overflow where pointers are 64
    // bits wide.
    glDrawElementsInstanced(GL_TRIANGLES, static_cast<GLsizei>(run.indexCount), GL_UNSIGNED_INT,
                            reinterpret_cast<const void*>(static_cast<std::uintptr_t>(run.firstIndex) *
                                                          sizeof(std::uint32_t)),
                            static_cast<GLsizei>(run.instanceCount));
}

HResult GlFixedFunction::createTexture(std::uint32_t width, std::uint32_t height, std::uint32_t levels,
                                       std::uint32_t usage, gfx::Format format, gfx::Pool pool,
                                       com::Ref<gfx::Texture>& texture, std::weak_ptr<GlDrawQueue> queue)
{
    // Emptied first, so a refused format or size leaves the caller with no texture rather than the
    // old one.
    texture.reset();
    if (!GlTexture::supports(format, width, height))
        return E_INVALIDARG;
    const std::uint32_t count = gfx::mipLevelCount(levels, width, height);
    // The reference takes over the new object through adopt. The texture gets only a weak pointer
    // to the queue and so does not keep it alive.
    texture = com::Ref<gfx::Texture>::adopt(new GlTexture(width, height, count, usage, format, pool, std::move(queue)));
    return S_OK;
}

// Returns null for missing vertices or for an index past the last one; with 4 vertices, index 4 is
// refused. This check is made once here, as the draw paths test only the index range and not the
// values in it. An indexCount of zero passes without indices being read.
std::unique_ptr<gfx::Geometry> GlFixedFunction::createGeometry(const gfx::MeshVertex* vertices,
                                                               std::uint32_t vertexCount,
                                                               const std::uint32_t* indices, std::uint32_t indexCount,
                                                               std::weak_ptr<GlDrawQueue> queue)
{
    if (vertices == nullptr || vertexCount == 0)
        return nullptr;
    for (std::uint32_t i = 0; i < indexCount; ++i)
        if (indices[i] >= vertexCount)
            return nullptr;
    return std::make_unique<GlGeometry>(vertices, vertexCount, indices, indexCount, std::move(queue));
}

} // namespace platform::real
