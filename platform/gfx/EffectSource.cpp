// Splitting of effect files into their vertex and fragment programs.
#include "platform/gfx/EffectSource.h"

#include <sstream>

namespace platform::gfx {

namespace {

// Strips a trailing carriage return so files written on either platform read alike.
std::string lineWithoutCr(std::string line)
{
    if (!line.empty() && line.back() == '\r') {
        line.pop_back();
    }
    return line;
}

bool hasCode(const std::string& text)
{
    // Text of only blanks and line ends counts as empty; a GLSL comment counts as code.
    return text.find_first_not_of(" \t\r\n") != std::string::npos;
}

} // namespace

bool parseEffectSource(const std::string& text, EffectSource& source, std::string& errors)
{
    // Clears the caller's old result first; after a failure, source may still hold the sections
    // read so far.
    source = EffectSource{};
    // Null until the first header, which is how text before it gets dropped.
    std::string* section = nullptr;
    bool seenVertex = false;
    bool seenFragment = false;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        const std::string bare = lineWithoutCr(line);
        // The whole line must match, so a header with a trailing space is ordinary text of the
        // current section.
        if (bare == "[vertex]" || bare == "[fragment]") {
            // A reference, so that setting it below marks the right flag for the rest of the loop.
            bool& seen = bare == "[vertex]" ? seenVertex : seenFragment;
            if (seen) {
                errors = "effect file: " + bare + " appears twice\n";
                return false;
            }
            seen = true;
            section = bare == "[vertex]" ? &source.vertex : &source.fragment;
            continue;
        }
        if (section != nullptr) {
            *section += bare;
            *section += '\n';
        }
    }
    // Checked after the loop because the sections may come in either order.
    if (!seenVertex || !hasCode(source.vertex)) {
        errors = "effect file: no [vertex] program\n";
        return false;
    }
    if (!seenFragment || !hasCode(source.fragment)) {
        errors = "effect file: no [fragment] program\n";
        return false;
    }
    errors.clear();
    return true;
}

} // namespace platform::gfx
