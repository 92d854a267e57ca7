// Compiling GLSL stages, shared by the effect programs and the fixed-function shaders.
#pragma once

#include "platform/gl/GlObjects.h"

#include <string>

namespace platform::real {

// A shader's or program's info log.
std::string shaderInfoLog(GLuint shader);
std::string programInfoLog(GLuint program);

// The compiled stage, or an empty name with the compiler's log added to `errors`
// (after "label: " when a label is given).
GlShaderName compileShader(GLenum kind, const std::string& source, const std::string& label, std::string& errors);

} // namespace platform::real
