// Reading and writing UTF-8 one character at a time, for the conversions of the text module.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace platform::text {

// Appends the character (up to U+10FFFF) in UTF-8.
void appendUtf8(std::string& out, char32_t code);

// The next character of well-formed UTF-8 at `i` (moved past it); false for a
// malformed or overlong sequence, a surrogate, or a character beyond U+10FFFF,
// with `i` then where it was.
bool nextUtf8(std::string_view bytes, std::size_t& i, char32_t& code);

} // namespace platform::text
