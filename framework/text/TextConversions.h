// Byte-string transformations: trims and token strips, prefix and suffix
// tests, ASCII case and character tests that step over Shift-JIS double-byte
// characters, integer text, backslash escapes and full-width to ASCII.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// Trims remove blanks, tabs, line feeds and carriage returns.
std::string trimLeft(std::string_view text);
std::string trimRight(std::string_view text);
std::string trim(std::string_view text);

// Every leading / trailing repetition of the token removed; an empty token
// changes nothing.
std::string stripLeading(std::string_view text, std::string_view token);
std::string stripTrailing(std::string_view text, std::string_view token);
std::string stripBoth(std::string_view text, std::string_view token);

bool startsWith(std::string_view text, std::string_view prefix);
// The suffix must also start on a character boundary.
bool endsWith(std::string_view text, std::string_view suffix);

std::string toUpperSjis(std::string_view text);
std::string toLowerSjis(std::string_view text);
bool isAsciiLetter(char byte);
bool isAsciiDigit(char byte);

std::string intToString(std::int32_t value);

// Decodes \n, \t, a backslash before a line break (both vanish) and any other
// escaped byte as itself; double-byte characters are copied whole.
std::string unescape(std::string_view text);

// Every double-byte character from `first` to `last` (two-byte texts, Shift-JIS
// code order) becomes the one byte base + its distance from `first`.
std::string fullWidthRangeToAscii(std::string_view text, std::string_view first, std::string_view last, char base);
std::string fullWidthDigitsToAscii(std::string_view text);
std::string fullWidthLettersToAscii(std::string_view text);
