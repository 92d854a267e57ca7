// Compiling and linking effect programs.
#include "platform/gl/GlEffect.h"

#include "platform/gfx/EffectSource.h"
#include "platform/gl/GlShaderCompiler.h"

namespace platform::real {

std::unique_ptr<GlEffect> GlEffect::build(const std::string& text, std::string& errors)
{
    gfx::EffectSource source;
    if (!gfx::parseEffectSource(text, source, errors)) {
        return nullptr;
    }
    // Drops anything the parser left, so that from here on the text holds only build messages.
    errors.clear();
    const GlShaderName vertex = compileShader(GL_VERTEX_SHADER, source.vertex, "[vertex]", errors);
    const GlShaderName fragment = compileShader(GL_FRAGMENT_SHADER, source.fragment, "[fragment]", errors);
    // Checked only after both sections have been through the compiler, so a broken vertex section
    // does not keep the fragment section from being compiled.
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
        // Replaces the text instead of adding to it: after a failed link only the linker's log
        // remains.
        errors = "link: " + programInfoLog(program);
        return nullptr;
    }
    return effect;
}

} // namespace platform::real
