// Conversions of the program's Shift-JIS byte strings (code page 932, the
// program's ANSI code page) at the platform boundary: UTF-8 for the display,
// UTF-16 for the media paths.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace platform::text {

// Room of the wide-character path buffers: 260 units, terminating zero included.
inline constexpr std::size_t PATH_UNITS = 260;

// Shift-JIS to UTF-8 for captions, message boxes and other shown text; a byte
// that forms no character shows as U+FFFD.
std::string sjisToUtf8(std::string_view sjis);

// ANSI (Shift-JIS) to UTF-16: the text up to its first NUL, converted into a
// buffer of `capacity` units that also holds the terminating zero; nothing when
// it does not fit. A byte that forms no character becomes U+DC00 + byte, so
// that fromUtf16 gives the same bytes back.
std::optional<std::u16string> toUtf16(std::string_view ansi, std::size_t capacity = PATH_UNITS);

// UTF-16 back to ANSI (Shift-JIS) bytes, the inverse of toUtf16; a unit with no
// Shift-JIS form becomes "?".
std::string fromUtf16(std::u16string_view wide);

} // namespace platform::text
