// UTF-8 characters in and out.
#include "platform/text/Utf8.h"

#include <cstdint>

namespace platform::text {

// Writes and reads single UTF-8 characters. appendUtf8 takes the length from the size of the code,
// so U+3042 goes out as E3 81 82. nextUtf8 takes it from the lead byte, gathers six bits from each
// continuation byte and moves the index only on success.
void appendUtf8(std::string& out, char32_t code)
{
    if (code < 0x80) {
        out.push_back(static_cast<char>(code));
    } else if (code < 0x800) {
        out.push_back(static_cast<char>(0xC0 | code >> 6));
        out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    } else if (code < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | code >> 12));
        out.push_back(static_cast<char>(0x80 | (code >> 6 & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | code >> 18));
        out.push_back(static_cast<char>(0x80 | (code >> 12 & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (code >> 6 & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    }
}

bool nextUtf8(std::string_view bytes, std::size_t& i, char32_t& code)
{
    const auto lead = static_cast<std::uint8_t>(bytes[i]);
    int extra = 0;
    char32_t least = 0;
    if (lead < 0x80) {
        code = lead;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
        code = lead & 0x1F;
        extra = 1;
        least = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        code = lead & 0x0F;
        extra = 2;
        least = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        code = lead & 0x07;
        extra = 3;
        least = 0x10000;
    } else {
        return false;
    }
    // The caller passes i below bytes.size(); at the end of the text this subtraction would wrap.
    // A character cut off by the end fails here, before any byte past it is read.
    if (bytes.size() - i - 1 < static_cast<std::size_t>(extra)) {
        return false;
    }
    for (int k = 1; k <= extra; ++k) {
        const auto next = static_cast<std::uint8_t>(bytes[i + static_cast<std::size_t>(k)]);
        if ((next & 0xC0) != 0x80) {
            return false;
        }
        code = code << 6 | (next & 0x3F);
    }
    // least catches overlong forms that the lead byte lets through: E0 80 80 decodes to 0, below
    // 0x800. On failure code may hold a partial value.
    if (code < least || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
        return false;
    }
    i += static_cast<std::size_t>(extra) + 1;
    return true;
}

} // namespace platform::text
