// What the GL context holds of the pipeline state the fixed-function renderer sets:
// each setter reaches GL only when its value differs from the one last sent. After
// other code has touched GL, forget() makes the next setters send again.
#pragma once

#include <epoxy/gl.h>

#include <array>

namespace platform::real {

class GlStateCache {
public:
    // Nothing known: every setter sends its value next time.
    void forget();

    void useProgram(GLuint program);
    void bindVertexArray(GLuint array);
    // Unit 0's 2D texture and its one sampler (the renderer keeps unit 0 active).
    void bindTexture(GLuint texture);
    void bindSampler(GLuint sampler);
    void samplerFilters(GLint magnify, GLint minify);
    void blend(bool enabled, GLenum source, GLenum destination);
    void depth(bool test, bool write, GLenum function);
    // cullFace 0 culls nothing.
    void cull(GLenum cullFace);
    void polygonMode(GLenum mode);
    void viewport(GLint x, GLint y, GLsizei width, GLsizei height);
    void depthRange(float nearZ, float farZ);

private:
    // One cached state: its values and whether they are known to be in GL.
    template <class T, std::size_t N>
    struct Slot {
        std::array<T, N> values{};
        bool known = false;
        // True (and remembered) when the values differ from what GL holds.
        bool change(const std::array<T, N>& wanted)
        {
            if (known && values == wanted)
                return false;
            values = wanted;
            known = true;
            return true;
        }
    };

    Slot<GLuint, 1> program, vertexArray, texture, sampler;
    Slot<GLint, 1> magnifyFilter, minifyFilter;
    Slot<GLenum, 1> blendOn, depthOn, depthWrite, depthFunction, cullOn, cullWhich, fill;
    Slot<GLenum, 2> blendFactors;
    Slot<GLint, 4> viewportRect;
    Slot<float, 2> range;
};

} // namespace platform::real
