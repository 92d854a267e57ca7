// Shift-JIS to UTF-8 and UTF-16 and back, through the code page 932 table.
#include "platform/text/Text.h"

#include "platform/text/Cp932Table.h"
#include "platform/text/Utf8.h"

#include <cstdint>

namespace platform::text {

namespace {

// A byte that forms no character travels as a lone low surrogate.
constexpr char16_t ESCAPE_BASE = 0xDC00;

// Decodes the bytes into UTF-16 units, escaping bytes that form no character.
std::u16string decode(std::string_view bytes)
{
    const Cp932Table& table = Cp932Table::get();
    std::u16string wide;
    wide.reserve(bytes.size());
    std::size_t i = 0;
    while (i < bytes.size()) {
        const auto b = static_cast<std::uint8_t>(bytes[i]);
        const char16_t unit = table.next(bytes, i);
        wide.push_back(unit != Cp932Table::NONE ? unit : static_cast<char16_t>(ESCAPE_BASE + b));
    }
    return wide;
}

bool isEscapedByte(char16_t unit)
{
    return unit >= ESCAPE_BASE + 0x80 && unit <= ESCAPE_BASE + 0xFF;
}

} // namespace

std::string sjisToUtf8(std::string_view sjis)
{
    std::string out;
    out.reserve(sjis.size() * 3 / 2);
    for (const char16_t unit : decode(sjis)) {
        // Code page 932 has only BMP characters, so a surrogate is an escaped byte.
        const bool surrogate = unit >= 0xD800 && unit <= 0xDFFF;
        appendUtf8(out, surrogate ? U'\uFFFD' : static_cast<char32_t>(unit));
    }
    return out;
}

std::optional<std::u16string> toUtf16(std::string_view ansi, std::size_t capacity)
{
    const std::size_t end = ansi.find('\0');
    std::u16string wide = decode(ansi.substr(0, end));
    if (wide.size() + 1 > capacity) {
        return std::nullopt;
    }
    return wide;
}

std::string fromUtf16(std::u16string_view wide)
{
    const Cp932Table& table = Cp932Table::get();
    std::string out;
    out.reserve(wide.size() * 2);
    for (std::size_t i = 0; i < wide.size(); ++i) {
        const char16_t unit = wide[i];
        std::uint16_t bytes = 0;
        bool twoBytes = false;
        const bool pairStart = unit >= 0xD800 && unit <= 0xDBFF && i + 1 < wide.size()
            && wide[i + 1] >= 0xDC00 && wide[i + 1] <= 0xDFFF;
        if (pairStart) {
            // A character beyond the BMP has no Shift-JIS form.
            out.push_back('?');
            ++i;
        } else if (isEscapedByte(unit)) {
            out.push_back(static_cast<char>(unit - ESCAPE_BASE));
        } else if (table.encode(unit, bytes, twoBytes)) {
            if (twoBytes) {
                out.push_back(static_cast<char>(bytes >> 8));
            }
            out.push_back(static_cast<char>(bytes & 0xFF));
        } else {
            out.push_back('?');
        }
    }
    return out;
}

} // namespace platform::text
