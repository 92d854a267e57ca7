// Compiling and linking effect programs.
#include "platform/gl/GlEffect.h"

#include "platform/gfx/EffectSource.h"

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

GlShaderName compile(GLenum kind, const std::string& source, const char* label, std::string& errors)
{
    GlShaderName shader(glCreateShader(kind));
    const char* text = source.c_str();
    glShaderSource(shader.get(), 1, &text, nullptr);
    glCompileShader(shader.get());
    GLint ok = GL_FALSE;
    glGetShaderiv(shader.get(), GL_COMPILE_STATUS, &ok);
    if (ok != GL_TRUE) {
        errors += std::string(label) + ": " + infoLog(shader.get(), glGetShaderiv, glGetShaderInfoLog);
        shader.reset();
    }
    return shader;
}

} // namespace

std::unique_ptr<GlEffect> GlEffect::build(const std::string& text, std::string& errors)
{
    gfx::EffectSource source;
    if (!gfx::parseEffectSource(text, source, errors)) {
        return nullptr;
    }
    errors.clear();
    const GlShaderName vertex = compile(GL_VERTEX_SHADER, source.vertex, "[vertex]", errors);
    const GlShaderName fragment = compile(GL_FRAGMENT_SHADER, source.fragment, "[fragment]", errors);
    if (!vertex || !fragment) {
        return nullptr;
    }
    auto effect = std::make_unique<GlEffect>(glCreateProgram());
    const GLuint program = effect->name();
    glAttachShader(program, vertex.get());
    glAttachShader(program, fragment.get());
    glLinkProgram(program);
    GLint linked = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    if (linked != GL_TRUE) {
        errors = "link: " + infoLog(program, glGetProgramiv, glGetProgramInfoLog);
        return nullptr;
    }
    return effect;
}

} // namespace platform::real
