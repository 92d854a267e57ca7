// The effect file format: GLSL text in two sections, each begun by a line that is
// exactly "[vertex]" or "[fragment]"; text before the first section is a comment.
#pragma once

#include <string>

namespace platform::gfx {

struct EffectSource {
    std::string vertex;
    std::string fragment;
};

// Splits an effect file's text; false with a message in `errors` when a section is
// missing, repeated or empty.
bool parseEffectSource(const std::string& text, EffectSource& source, std::string& errors);

} // namespace platform::gfx
