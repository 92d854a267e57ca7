// Trims, strips, case, escapes and width conversions.
#include "framework/text/TextConversions.h"

#include "framework/text/TextSearch.h"

namespace {

// Builds changed copies of byte strings, leaving the input as it was. The strips loop over
// startsWith and endsWith, case mapping runs through mapSingleBytes, and the full-width
// conversions share one range routine. Where a Shift-JIS trail byte could pass for an ASCII
// character, the code moves by whole characters or checks the boundary first. This blank test
// needs neither, because its four values all lie below the trail byte range.
bool isTrimmed(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// Walks characters, converting single bytes with `convert`; a lead byte and
// the byte after it are copied unchanged.
template <class Convert>
std::string mapSingleBytes(std::string_view text, Convert convert)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Copying the pair whole protects trail bytes that look like letters: in 0x83 0x41 the
        // second byte equals "A", and lower-casing it would make another character. A lead byte
        // that ends the text has no partner and goes through convert.
        if (isSjisLeadByte(text[i]) && i + 1 < text.size()) {
            out.append(text.substr(i, 2));
            ++i;
        } else {
            out.push_back(convert(text[i]));
        }
    }
    return out;
}

} // namespace

std::string trimLeft(std::string_view text)
{
    std::size_t i = 0;
    while (i < text.size() && isTrimmed(text[i])) {
        ++i;
    }
    return std::string(text.substr(i));
}

std::string trimRight(std::string_view text)
{
    std::size_t end = text.size();
    while (end > 0 && isTrimmed(text[end - 1])) {
        --end;
    }
    return std::string(text.substr(0, end));
}

std::string trim(std::string_view text)
{
    return trimRight(trimLeft(text));
}

std::string stripLeading(std::string_view text, std::string_view token)
{
    // An empty token matches any text and removes nothing, so the loop below would never end.
    if (token.empty()) {
        return std::string(text);
    }
    while (startsWith(text, token)) {
        text.remove_prefix(token.size());
    }
    return std::string(text);
}

std::string stripTrailing(std::string_view text, std::string_view token)
{
    if (token.empty()) {
        return std::string(text);
    }
    // The boundary test in endsWith keeps a token from cutting a character in half: a text ending
    // in 0x83 0x5C does not lose its last byte to the token "\".
    while (endsWith(text, token)) {
        text.remove_suffix(token.size());
    }
    return std::string(text);
}

std::string stripBoth(std::string_view text, std::string_view token)
{
    // The leading side goes first, which matters when matches overlap: "ababa" with the token
    // "aba" becomes "ba", while the other order would leave "ab".
    return stripTrailing(stripLeading(text, token), token);
}

bool startsWith(std::string_view text, std::string_view prefix)
{
    return text.size() >= prefix.size() && text.compare(0, prefix.size(), prefix) == 0;
}

bool endsWith(std::string_view text, std::string_view suffix)
{
    // Must come before the subtraction below, which is unsigned and would wrap for a suffix longer
    // than the text.
    if (suffix.size() > text.size()) {
        return false;
    }
    const std::size_t d = text.size() - suffix.size();
    return text.compare(d, suffix.size(), suffix) == 0 && !isTrailByteAt(text, static_cast<int>(d));
}

std::string toUpperSjis(std::string_view text)
{
    return mapSingleBytes(text, [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; });
}

std::string toLowerSjis(std::string_view text)
{
    return mapSingleBytes(text, [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
}

bool isAsciiLetter(char byte)
{
    // As signed char, bytes from 0x80 up are negative and fail both ranges, whether or not plain
    // char is signed on the platform.
    const auto b = static_cast<signed char>(byte);
    return (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z');
}

bool isAsciiDigit(char byte)
{
    const auto b = static_cast<signed char>(byte);
    return b >= '0' && b <= '9';
}

std::string intToString(std::int32_t value)
{
    return std::to_string(value);
}

std::string unescape(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // A backslash that ends the text has nothing to escape, so it is copied as it is.
        const bool hasNext = i + 1 < text.size();
        // Tested before the backslash because a trail byte may be 0x5C: in 0x83 0x5C the second
        // byte belongs to the character and starts no escape.
        if (isSjisLeadByte(text[i]) && hasNext) {
            out.append(text.substr(i, 2));
            ++i;
        } else if (text[i] == '\\' && hasNext) {
            const char escaped = text[++i];
            if (escaped == 'n') {
                out.push_back('\n');
            } else if (escaped == 't') {
                out.push_back('\t');
            } else if (escaped != '\n') {
                out.push_back(escaped);
            }
        } else {
            out.push_back(text[i]);
        }
    }
    return out;
}

std::string fullWidthRangeToAscii(std::string_view text, std::string_view first, std::string_view last, char base)
{
    // A range bound that is no two-byte text names no range.
    if (first.size() < 2 || last.size() < 2) {
        return std::string(text);
    }
    const auto code = [](std::string_view two) {
        // Joins the bytes with the lead byte high, so comparing numbers follows Shift-JIS code
        // order: 0x82 0x4F becomes 0x824F. The unsigned casts keep high bytes from turning
        // negative.
        return static_cast<unsigned char>(two[0]) * 256U + static_cast<unsigned char>(two[1]);
    };
    const unsigned lo = code(first);
    const unsigned hi = code(last);
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        if (isSjisLeadByte(text[i]) && text.size() - i >= 2) {
            const unsigned c = code(text.substr(i, 2));
            if (c >= lo && c <= hi) {
                // With digits, 0x8252 lies 3 after 0x824F, so base "0" gives "3". The distance is
                // not limited here; the range and base must be chosen so the sum fits one byte.
                out.push_back(static_cast<char>(static_cast<unsigned char>(base) + (c - lo)));
            } else {
                out.append(text.substr(i, 2));
            }
            i += 2;
        } else {
            out.push_back(text[i++]);
        }
    }
    return out;
}

std::string fullWidthDigitsToAscii(std::string_view text)
{
    return fullWidthRangeToAscii(text, "\x82\x4F", "\x82\x58", '0'); // "０" to "９"
}

std::string fullWidthLettersToAscii(std::string_view text)
{
    // Small and capital letters are separate code ranges, each with its own base, hence two
    // passes. The first leaves full-width capitals untouched for the second.
    const std::string small = fullWidthRangeToAscii(text, "\x82\x81", "\x82\x9A", 'a'); // "ａ" to "ｚ"
    return fullWidthRangeToAscii(small, "\x82\x60", "\x82\x79", 'A');                   // "Ａ" to "Ｚ"
}
