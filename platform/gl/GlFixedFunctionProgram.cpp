// Building a variant: compile both stages, link, find the uniforms, bind the samplers.
#include "platform/gl/GlFixedFunctionProgram.h"

#include "platform/gl/GlShaderCompiler.h"

namespace platform::real {

GlFixedFunctionProgram::GlFixedFunctionProgram(const ShaderKey& key, std::string& log)
{
    const GlShaderName vertex = compileShader(GL_VERTEX_SHADER, fixedFunctionVertexSource(key), "", log);
    const GlShaderName fragment = compileShader(GL_FRAGMENT_SHADER, fixedFunctionFragmentSource(key), "", log);
    if (!vertex || !fragment)
        return;
    GlProgramName linked(glCreateProgram());
    glAttachShader(linked.get(), vertex.get());
    glAttachShader(linked.get(), fragment.get());
    glLinkProgram(linked.get());
    GLint ok = GL_FALSE;
    glGetProgramiv(linked.get(), GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) {
        log += programInfoLog(linked.get());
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
