// Base64 in groups of three bytes and four characters.
#include "framework/text/Base64.h"

namespace {

// Converts bytes to base64 text and back, keeping no state between calls. Encoding packs up to
// three bytes into a 24-bit number and uses each 6-bit piece as an index into this table; decoding
// turns characters back into those indices through valueOf. The order here and the ranges in
// valueOf must therefore stay in step.
constexpr char ALPHABET[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// The value of one base64 character, or -1 outside the alphabet.
int valueOf(char c)
{
    if (c >= 'A' && c <= 'Z') {
        return c - 'A';
    }
    if (c >= 'a' && c <= 'z') {
        return c - 'a' + 26;
    }
    if (c >= '0' && c <= '9') {
        return c - '0' + 52;
    }
    if (c == '+') {
        return 62;
    }
    return c == '/' ? 63 : -1;
}

} // namespace

std::string base64Encode(std::string_view bytes)
{
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
        const std::size_t left = bytes.size() - i;
        // The unsigned cast stops bytes from 0x80 up from spreading sign bits over the group. A
        // lone "M" (0x4D) gives 0x4D0000, so indices 19 and 16, then padding: "TQ==".
        unsigned group = static_cast<unsigned char>(bytes[i]) << 16;
        if (left > 1) {
            group |= static_cast<unsigned char>(bytes[i + 1]) << 8;
        }
        if (left > 2) {
            group |= static_cast<unsigned char>(bytes[i + 2]);
        }
        out.push_back(ALPHABET[group >> 18 & 63]);
        out.push_back(ALPHABET[group >> 12 & 63]);
        out.push_back(left > 1 ? ALPHABET[group >> 6 & 63] : '=');
        out.push_back(left > 2 ? ALPHABET[group & 63] : '=');
    }
    return out;
}

std::string base64Decode(std::string_view text)
{
    std::string out;
    out.reserve(text.size() / 4 * 3);
    for (std::size_t start = 0; start < text.size(); start += 4) {
        int values[4] = {};
        int k = 0;
        while (k < 4 && start + k < text.size()) {
            const int v = valueOf(text[start + k]);
            if (v < 0) {
                break;
            }
            values[k++] = v;
        }
        // One character carries only 6 bits, so a group needs two for its first byte. "TQ==" stops
        // at k = 2 with 19 and 16: 19 * 4 + 16 / 16 = 77, "M".
        if (k >= 2) {
            out.push_back(static_cast<char>(values[0] * 4 + values[1] / 16));
        }
        if (k >= 3) {
            // The mask drops the high bits of values[1], which already went into the byte before.
            out.push_back(static_cast<char>((values[1] * 16 + values[2] / 4) & 0xFF));
        }
        if (k == 4) {
            out.push_back(static_cast<char>((values[2] * 64 + values[3]) & 0xFF));
        }
    }
    return out;
}
