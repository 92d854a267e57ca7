// Game paths and the file system's names. The game keeps a path as Shift-JIS bytes;
// the file system names files in UTF-8. A name Shift-JIS cannot spell travels in the
// game's bytes in an escape form of bytes that form no Shift-JIS character, so that
// every file a dialog shows has a game path that leads back to it.
#pragma once

#include <string>
#include <string_view>

namespace platform::text {

// The file system's name for a game path: Shift-JIS to UTF-8, escapes to what they
// stand for; ASCII and bytes that form no character stay as they are.
std::string systemPath(std::string_view gamePath);

// The game path for a file system name, which systemPath turns back into exactly
// that name: a character with a Shift-JIS form that reads back as itself goes in
// Shift-JIS, ASCII as it is, and any other character or byte in the escape form:
//   0xFD and 4 hex digits   a character of the BMP ("\xFD" "00E9" for U+00E9)
//   0xFE and 6 hex digits   a character beyond it ("\xFE" "01F3AC")
//   0xFF and 2 hex digits   a byte that is not part of well-formed UTF-8
// (upper-case digits; these three bytes are neither characters nor lead bytes).
std::string gamePath(std::string_view systemName);

} // namespace platform::text
