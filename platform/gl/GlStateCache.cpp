// The cached setters: one comparison each, GL calls only for what changed.
#include "platform/gl/GlStateCache.h"

namespace platform::real {

// Assigning a fresh object clears the known flag of every slot, so even a value equal to the old
// one is sent again. The remembered sampler name goes too, so bindSampler() must come before the
// next samplerFilters().
void GlStateCache::forget()
{
    *this = GlStateCache();
}

void GlStateCache::useProgram(GLuint name)
{
    if (program.change({name}))
        glUseProgram(name);
}

void GlStateCache::bindVertexArray(GLuint name)
{
    if (vertexArray.change({name}))
        glBindVertexArray(name);
}

void GlStateCache::bindTexture(GLuint name)
{
    if (texture.change({name}))
        glBindTexture(GL_TEXTURE_2D, name);
}

void GlStateCache::bindSampler(GLuint name)
{
    if (sampler.change({name}))
        glBindSampler(0, name);
}

void GlStateCache::samplerFilters(GLint magnify, GLint minify)
{
    // The name is the one last given to bindSampler(). The two filter slots are not kept per
    // sampler, so they hold true only while the same sampler stays in use.
    const GLuint name = sampler.values[0];
    if (magnifyFilter.change({magnify}))
        glSamplerParameteri(name, GL_TEXTURE_MAG_FILTER, magnify);
    if (minifyFilter.change({minify}))
        glSamplerParameteri(name, GL_TEXTURE_MIN_FILTER, minify);
}

namespace {

void setEnabled(GLenum capability, bool on)
{
    if (on)
        glEnable(capability);
    else
        glDisable(capability);
}

} // namespace

// Factors passed with blending off are neither sent nor remembered. After on with (A, B), off with
// (C, D) and on again with (A, B), only the enable is sent, because GL still holds (A, B).
void GlStateCache::blend(bool enabled, GLenum source, GLenum destination)
{
    if (blendOn.change({enabled}))
        setEnabled(GL_BLEND, enabled);
    // The factors matter only while blending is on.
    if (enabled && blendFactors.change({source, destination}))
        glBlendFunc(source, destination);
}

void GlStateCache::depth(bool test, bool write, GLenum function)
{
    if (depthOn.change({test}))
        setEnabled(GL_DEPTH_TEST, test);
    if (depthWrite.change({write}))
        glDepthMask(write ? GL_TRUE : GL_FALSE);
    if (depthFunction.change({function}))
        glDepthFunc(function);
}

void GlStateCache::cull(GLenum cullFace)
{
    // This slot holds 0 or 1, not the face, so a change from GL_BACK to GL_FRONT sends glCullFace
    // alone.
    if (cullOn.change({cullFace != 0}))
        setEnabled(GL_CULL_FACE, cullFace != 0);
    if (cullFace != 0 && cullWhich.change({cullFace}))
        glCullFace(cullFace);
}

void GlStateCache::polygonMode(GLenum mode)
{
    if (fill.change({mode}))
        glPolygonMode(GL_FRONT_AND_BACK, mode);
}

void GlStateCache::viewport(GLint x, GLint y, GLsizei width, GLsizei height)
{
    if (viewportRect.change({x, y, width, height}))
        glViewport(x, y, width, height);
}

void GlStateCache::depthRange(float nearZ, float farZ)
{
    if (range.change({nearZ, farZ}))
        glDepthRange(nearZ, farZ);
}

} // namespace platform::real
