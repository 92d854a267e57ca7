// Japanese character sets to Shift-JIS: JIS (ISO-2022-JP), EUC-JP, and a
// detector that picks the conversion.
#pragma once

#include <string>
#include <string_view>

std::string jisToSjis(std::string_view jis);
std::string eucToSjis(std::string_view euc);
// Text with a byte in 0x81-0x9F is Shift-JIS already; anything else goes
// through eucToSjis.
std::string toSjis(std::string_view text);
