// Turns a text .x model into the same model in the binary .x encoding, so one fixture
// tests both readers.
#pragma once

#include <string>

namespace testsupport {

// Names, strings, braces and numbers of the text become binary tokens; runs of integers
// and of decimals become one list each; separators are dropped, as the binary form has none.
std::string binaryXFromText(const std::string& text);

} // namespace testsupport
