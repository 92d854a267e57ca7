// Shift-JIS to UTF-8 and UTF-16 and back, through the code page 932 table.
#include "platform/text/Text.h"

#include "platform/text/Cp932Table.h"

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
        if (Cp932Table::isLeadByte(b) && i + 1 < bytes.size()) {
            const char16_t unit = table.pair(b, static_cast<std::uint8_t>(bytes[i + 1]));
            if (unit != Cp932Table::NONE) {
                wide.push_back(unit);
                i += 2;
                continue;
            }
        }
        const char16_t unit = table.single(b);
        wide.push_back(unit != Cp932Table::NONE ? unit : static_cast<char16_t>(ESCAPE_BASE + b));
        ++i;
    }
    return wide;
}

bool isEscapedByte(char16_t unit)
{
    return unit >= ESCAPE_BASE + 0x80 && unit <= ESCAPE_BASE + 0xFF;
}

void appendUtf8(std::string& out, char32_t code)
{
    if (code < 0x80) {
        out.push_back(static_cast<char>(code));
    } else if (code < 0x800) {
        out.push_back(static_cast<char>(0xC0 | code >> 6));
        out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xE0 | code >> 12));
        out.push_back(static_cast<char>(0x80 | (code >> 6 & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    }
}

// The next character of well-formed UTF-8 at `i` (moved past it); false for a
// malformed or overlong sequence, a surrogate, or a character beyond U+10FFFF.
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
    i += static_cast<std::size_t>(extra) + 1;
    return code >= least && code <= 0x10FFFF && !(code >= 0xD800 && code <= 0xDFFF);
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

std::optional<std::string> utf8ToSjis(std::string_view utf8)
{
    const Cp932Table& table = Cp932Table::get();
    std::string out;
    out.reserve(utf8.size());
    std::size_t i = 0;
    while (i < utf8.size()) {
        char32_t code = 0;
        std::uint16_t bytes = 0;
        bool twoBytes = false;
        // Code page 932 holds only BMP characters, and the table only those that
        // read back as themselves.
        if (!nextUtf8(utf8, i, code) || code > 0xFFFF || !table.encode(static_cast<char16_t>(code), bytes, twoBytes)) {
            return std::nullopt;
        }
        if (twoBytes) {
            out.push_back(static_cast<char>(bytes >> 8));
        }
        out.push_back(static_cast<char>(bytes & 0xFF));
    }
    return out;
}

} // namespace platform::text
