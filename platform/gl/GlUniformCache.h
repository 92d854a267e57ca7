// The values last sent to one program's uniforms: a uniform is set only when its new
// value differs. Uniforms belong to the program, so no other code changes them.
#pragma once

#include <epoxy/gl.h>

#include <cstdint>
#include <vector>

namespace platform::real {

class GlUniformCache {
public:
    // Each takes a location of the program in use; -1 (a uniform the compiler dropped) is ignored.
    void setInt(GLint location, GLint value);
    void setInts(GLint location, GLsizei count, const GLint* values);
    void setFloat3(GLint location, float x, float y, float z);
    void setFloat4(GLint location, float x, float y, float z, float w);
    void setFloat3s(GLint location, GLsizei count, const float* values);

private:
    // True (and remembered) when the bytes differ from those last sent to the location.
    bool changed(GLint location, const void* data, std::size_t bytes);

    std::vector<std::vector<std::uint8_t>> sent;
};

} // namespace platform::real
