// One variant of the fixed-function shader pair, built for the state values of its key,
// with the locations of its uniforms and the values last sent to them.
#pragma once

#include "platform/gl/GlFixedFunctionShader.h"
#include "platform/gl/GlObjects.h"
#include "platform/gl/GlUniformCache.h"

#include <string>

namespace platform::real {

class GlFixedFunctionProgram {
public:
    // Compiles and links the variant; false from ready() with the messages in `log` when
    // that fails. Needs a current context.
    GlFixedFunctionProgram(const ShaderKey& key, std::string& log);

    bool ready() const { return static_cast<bool>(program); }
    GLuint name() const { return program.get(); }

    // Where each uniform of the pair lives (-1 for those this variant does not use).
    struct Uniforms {
        GLint viewportRect = -1, instanceBase = -1, instanceStride = -1, partCount = -1, partStart = -1;
        GLint ambientLight = -1, towardLight = -1, lightDiffuse = -1, alphaRef = -1;
    };
    const Uniforms& uniforms() const { return where; }
    // Sets this program's uniforms; the program must be in use.
    GlUniformCache& values() { return sent; }

private:
    GlProgramName program;
    Uniforms where;
    GlUniformCache sent;
};

} // namespace platform::real
