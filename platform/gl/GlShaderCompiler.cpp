// GLSL compilation and the info logs, read at their full length.
#include "platform/gl/GlShaderCompiler.h"

#include <algorithm>
#include <vector>

namespace platform::real {

namespace {

// A shader's or program's info log, read with that object's two query functions.
template <typename GetParameter, typename GetLog>
std::string infoLog(GLuint object, GetParameter getParameter, GetLog getLog)
{
    GLint length = 0;
    getParameter(object, GL_INFO_LOG_LENGTH, &length);
    std::vector<char> text(static_cast<std::size_t>(std::max(length, 1)), '\0');
    getLog(object, length, nullptr, text.data());
    return text.data();
}

} // namespace

std::string shaderInfoLog(GLuint shader)
{
    return infoLog(shader, glGetShaderiv, glGetShaderInfoLog);
}

std::string programInfoLog(GLuint program)
{
    return infoLog(program, glGetProgramiv, glGetProgramInfoLog);
}

GlShaderName compileShader(GLenum kind, const std::string& source, const std::string& label, std::string& errors)
{
    GlShaderName shader(glCreateShader(kind));
    const char* text = source.c_str();
    glShaderSource(shader.get(), 1, &text, nullptr);
    glCompileShader(shader.get());
    GLint ok = GL_FALSE;
    glGetShaderiv(shader.get(), GL_COMPILE_STATUS, &ok);
    if (ok != GL_TRUE) {
        errors += (label.empty() ? "" : label + ": ") + shaderInfoLog(shader.get());
        shader.reset();
    }
    return shader;
}

} // namespace platform::real
