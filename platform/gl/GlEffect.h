// An effect file's program built with GL: the vertex and fragment sections linked.
#pragma once

#include "platform/gfx/Effect.h"
#include "platform/gl/GlObjects.h"

#include <memory>
#include <string>

namespace platform::real {

class GlEffect final : public gfx::Effect {
public:
    explicit GlEffect(GLuint linked) : program(linked) {}

    GLuint name() const { return program.get(); }

    // Builds the program from an effect file's text; null with the compiler's and
    // linker's messages in `errors` when it does not build.
    static std::unique_ptr<GlEffect> build(const std::string& text, std::string& errors);

private:
    GlProgramName program;
};

} // namespace platform::real
