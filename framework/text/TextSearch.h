// Shift-JIS aware search on byte strings: the character rule, forward and
// backward search that never match inside a double-byte character, fields and
// replacements. Positions are byte offsets; -1 means nothing was found.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// A lead byte (0x81-0x9F, 0xE0-0xFC) and the byte after it form one character.
bool isSjisLeadByte(char byte);
// True when the byte at the position is the second byte of a double-byte character.
bool isTrailByteAt(std::string_view text, int position);

// First character start at which the pattern occurs, or -1.
int findText(std::string_view text, std::string_view pattern);
// Last character start at which the pattern occurs, or -1.
int findLastText(std::string_view text, std::string_view pattern);

// Field number `index` (from 0) of the text split at the delimiter; empty
// fields count, a negative index acts as 0, an empty delimiter gives "".
std::string getField(std::string_view text, int index, std::string_view delimiter);
// Number of fields; an empty delimiter never occurs, so the text is one field.
int countFields(std::string_view text, std::string_view delimiter);

// One entry of replaceEach's table.
struct TextReplacement {
    std::string from;
    std::string to;
};

// Every occurrence of `from` at a character start replaced by `to`, scanning
// from the left; an empty `from` never occurs.
std::string replaceAll(std::string_view text, std::string_view from, std::string_view to);
// At each character start the first table entry whose `from` begins there is
// applied; entries with an empty `from` never match.
std::string replaceEach(std::string_view text, int count, const TextReplacement* table);
