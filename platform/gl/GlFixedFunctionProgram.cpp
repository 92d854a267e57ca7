// Building a variant: compile both stages, link, find the uniforms, bind the samplers.
#include "platform/gl/GlFixedFunctionProgram.h"

namespace platform::real {

namespace {

GlShaderName compile(GLenum kind, const std::string& source, std::string& log)
{
    GlShaderName shader(glCreateShader(kind));
    const char* text = source.c_str();
    glShaderSource(shader.get(), 1, &text, nullptr);
    glCompileShader(shader.get());
    GLint ok = GL_FALSE;
    glGetShaderiv(shader.get(), GL_COMPILE_STATUS, &ok);
    if (ok != GL_TRUE) {
        char message[2048] = {};
        glGetShaderInfoLog(shader.get(), sizeof message, nullptr, message);
        log += message;
        shader.reset();
    }
    return shader;
}

} // namespace

GlFixedFunctionProgram::GlFixedFunctionProgram(const ShaderKey& key, std::string& log)
{
    const GlShaderName vertex = compile(GL_VERTEX_SHADER, fixedFunctionVertexSource(key), log);
    const GlShaderName fragment = compile(GL_FRAGMENT_SHADER, fixedFunctionFragmentSource(key), log);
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
    const auto at = [this](const char* uniform) { return glGetUniformLocation(program.get(), uniform); };
    where = {at("viewportRect"), at("instanceBase"), at("instanceStride"), at("partCount"), at("partStart"),
             at("ambientLight"), at("towardLight"), at("lightDiffuse"), at("alphaRef")};
    // The samplers' units never change: set them once, leaving the program in use as it was.
    GLint previous = 0;
    glGetIntegerv(GL_CURRENT_PROGRAM, &previous);
    glUseProgram(program.get());
    glUniform1i(at("stageTexture"), 0);
    glUniform1i(at("instances"), INSTANCE_UNIT);
    glUseProgram(static_cast<GLuint>(previous));
}

} // namespace platform::real
