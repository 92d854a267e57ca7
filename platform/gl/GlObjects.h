// Owners of GL object names: each deletes its name when it goes, so no GL object leaks
// on any path. They need the context current when destroyed, as every GL call does.
#pragma once

#include <epoxy/gl.h>

#include <utility>

namespace platform::real {

// One GL name with the function that deletes it.
template <void (*Delete)(GLuint)>
class GlName {
public:
    GlName() = default;
    explicit GlName(GLuint name) : value(name) {}
    GlName(const GlName&) = delete;
    GlName& operator=(const GlName&) = delete;
    GlName(GlName&& other) noexcept : value(std::exchange(other.value, 0)) {}
    GlName& operator=(GlName&& other) noexcept
    {
        if (this != &other) {
            reset();
            value = std::exchange(other.value, 0);
        }
        return *this;
    }
    ~GlName() { reset(); }

    GLuint get() const { return value; }
    explicit operator bool() const { return value != 0; }

    void reset()
    {
        if (value != 0)
            Delete(std::exchange(value, 0));
    }

private:
    GLuint value = 0;
};

namespace gldelete {
inline void texture(GLuint name) { glDeleteTextures(1, &name); }
inline void buffer(GLuint name) { glDeleteBuffers(1, &name); }
inline void vertexArray(GLuint name) { glDeleteVertexArrays(1, &name); }
inline void sampler(GLuint name) { glDeleteSamplers(1, &name); }
inline void program(GLuint name) { glDeleteProgram(name); }
inline void shader(GLuint name) { glDeleteShader(name); }
} // namespace gldelete

using GlTextureName = GlName<gldelete::texture>;
using GlBufferName = GlName<gldelete::buffer>;
using GlVertexArrayName = GlName<gldelete::vertexArray>;
using GlSamplerName = GlName<gldelete::sampler>;
using GlProgramName = GlName<gldelete::program>;
using GlShaderName = GlName<gldelete::shader>;

GLuint makeTexture();
GLuint makeBuffer();
GLuint makeVertexArray();
GLuint makeSampler();

} // namespace platform::real
