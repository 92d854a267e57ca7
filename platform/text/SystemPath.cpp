// Converting paths between the game's Shift-JIS with escapes and the file system's UTF-8.
#include "platform/text/SystemPath.h"

#include "platform/text/Cp932Table.h"
#include "platform/text/Utf8.h"

#include <cstdint>

namespace platform::text {

namespace {

// The digit count is fixed because an escape has no end mark: a name may go on with a character
// that is itself a hex digit.
struct EscapeForm {
    std::uint8_t introducer;
    std::size_t digits;
};

constexpr EscapeForm BMP_CHARACTER{0xFD, 4};
constexpr EscapeForm WIDE_CHARACTER{0xFE, 6};
constexpr EscapeForm RAW_BYTE{0xFF, 2};

constexpr char HEX_DIGITS[] = "0123456789ABCDEF";

// Writes the highest digit first, padded with zeros: 0xE9 in four digits gives "00E9". Bits beyond
// the form's digits would be lost, so the caller picks a form wide enough.
void appendEscape(std::string& out, EscapeForm form, std::uint32_t value)
{
    out.push_back(static_cast<char>(form.introducer));
    for (std::size_t k = form.digits; k-- > 0;) {
        out.push_back(HEX_DIGITS[value >> (4 * k) & 0xF]);
    }
}

// The value of an escape of `form` at `i` (moved past it); false when the bytes
// there are not one, in its one spelling.
bool readEscape(std::string_view bytes, std::size_t& i, EscapeForm form, std::uint32_t& value)
{
    if (static_cast<std::uint8_t>(bytes[i]) != form.introducer || bytes.size() - i - 1 < form.digits) {
        return false;
    }
    value = 0;
    for (std::size_t k = 1; k <= form.digits; ++k) {
        const char digit = bytes[i + k];
        const bool decimal = digit >= '0' && digit <= '9';
        // Lower-case digits are refused, or "00e9" would be a second spelling of "00E9".
        if (!decimal && !(digit >= 'A' && digit <= 'F')) {
            return false;
        }
        value = value << 4 | static_cast<std::uint32_t>(decimal ? digit - '0' : digit - 'A' + 10);
    }
    i += form.digits + 1;
    return true;
}

// True when the escape at `i` (moved past it) stood for a character or byte and
// went to `out`. Only what gamePath writes counts, so each name has one game path.
bool unescape(std::string_view bytes, std::size_t& i, std::string& out)
{
    const Cp932Table& table = Cp932Table::get();
    // Works on a copy, so a refused escape leaves i on the introducer and systemPath can treat
    // that byte as ordinary text.
    std::size_t at = i;
    std::uint32_t value = 0;
    std::uint16_t unused = 0;
    bool twoBytes = false;
    if (readEscape(bytes, at, BMP_CHARACTER, value)) {
        const bool surrogate = value >= 0xD800 && value <= 0xDFFF;
        // Refuses what gamePath writes another way: U+3042 goes out as 0x82 0xA0 when the table
        // has it, so 0xFD "3042" is then no escape.
        if (value < 0x80 || surrogate || table.encode(static_cast<char16_t>(value), unused, twoBytes)) {
            return false;
        }
        appendUtf8(out, value);
    } else if (readEscape(bytes, at, WIDE_CHARACTER, value)) {
        if (value < 0x10000 || value > 0x10FFFF) {
            return false;
        }
        appendUtf8(out, value);
    } else if (readEscape(bytes, at, RAW_BYTE, value)) {
        // ASCII is never escaped; 0xFF "2F" therefore does not turn into a slash.
        if (value < 0x80) {
            return false;
        }
        out.push_back(static_cast<char>(value));
    } else {
        return false;
    }
    i = at;
    return true;
}

} // namespace

std::string systemPath(std::string_view gamePath)
{
    const Cp932Table& table = Cp932Table::get();
    std::string out;
    // Two Shift-JIS bytes often become three in UTF-8. This is only a first guess, and the string
    // grows if needed.
    out.reserve(gamePath.size() * 3 / 2);
    std::size_t i = 0;
    while (i < gamePath.size()) {
        const auto b = static_cast<std::uint8_t>(gamePath[i]);
        // Only the start of a character is tested here. A trail byte can also be below 0x80, as in
        // 0x83 0x5C, but table.next takes it together with its lead byte.
        if (b < 0x80) {
            out.push_back(gamePath[i++]);
            continue;
        }
        if (unescape(gamePath, i, out)) {
            continue;
        }
        const std::size_t from = i;
        const char16_t unit = table.next(gamePath, i);
        if (unit != Cp932Table::NONE) {
            appendUtf8(out, unit);
        } else {
            // NONE means next moved one byte, so exactly that byte is copied.
            out.append(gamePath.substr(from, i - from));
        }
    }
    return out;
}

// Also reversible with the ASCII-only table: encode then fails for U+3042, so it is written as
// 0xFD "3042", and unescape accepts it for the same reason.
std::string gamePath(std::string_view systemName)
{
    const Cp932Table& table = Cp932Table::get();
    std::string out;
    out.reserve(systemName.size());
    std::size_t i = 0;
    while (i < systemName.size()) {
        const auto b = static_cast<std::uint8_t>(systemName[i]);
        char32_t code = 0;
        std::uint16_t bytes = 0;
        bool twoBytes = false;
        if (b < 0x80) {
            out.push_back(systemName[i++]);
        } else if (!nextUtf8(systemName, i, code)) {
            appendEscape(out, RAW_BYTE, b);
            ++i;
        } else if (code > 0xFFFF) {
            appendEscape(out, WIDE_CHARACTER, code);
        } else if (!table.encode(static_cast<char16_t>(code), bytes, twoBytes)) {
            appendEscape(out, BMP_CHARACTER, code);
        } else {
            // The lead byte goes first. For a single-byte character the upper half is 0 and would
            // put a NUL into the path.
            if (twoBytes) {
                out.push_back(static_cast<char>(bytes >> 8));
            }
            out.push_back(static_cast<char>(bytes & 0xFF));
        }
    }
    return out;
}

} // namespace platform::text
