// The one shader pair that reproduces the device's fixed-function pipeline: per-vertex
// directional lighting with the ambient state and material colours, stage-0 colour and
// alpha operations, the alpha test, and pre-transformed screen vertices.
#pragma once

#include <epoxy/gl.h>

#include <string>

namespace platform::real {

namespace attribute {
constexpr GLuint POSITION = 0;
constexpr GLuint NORMAL = 1;
constexpr GLuint TEXCOORD = 2;
constexpr GLuint COLOUR = 3;
constexpr GLuint RHW = 4;
} // namespace attribute

constexpr int MAX_SHADER_LIGHTS = 8;

std::string fixedFunctionVertexSource();
std::string fixedFunctionFragmentSource();

} // namespace platform::real
