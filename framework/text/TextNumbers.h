// Numbers read from text by stream extraction: 0 when nothing can be read.
#pragma once

#include <cstdint>
#include <string_view>

// Optional sign and decimal digits after leading white space; 0 when no number
// is there or it does not fit 32 bits.
std::int32_t toInt(std::string_view text);
// A decimal number with optional fraction and exponent, read in double
// precision and narrowed (beyond the float range, the double range included, it is
// infinite); 0 when no number is there.
float toFloat(std::string_view text);
