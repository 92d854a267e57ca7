// The arithmetic JIS X 0208 mappings between the three encodings.
#include "framework/text/TextEncodings.h"

namespace {

// Rewrites JIS and EUC-JP bytes as Shift-JIS by arithmetic alone, without tables. jisToSjis
// carries a mode that escape sequences switch between single and double bytes, while eucToSjis
// decides from each byte's value. toSjis looks only for bytes typical of Shift-JIS and otherwise
// hands the text to eucToSjis, so JIS input has to be sent to jisToSjis by the caller.
constexpr unsigned char ESCAPE = 0x1B;

unsigned byteAt(std::string_view text, std::size_t i)
{
    return static_cast<unsigned char>(text[i]);
}

void appendPair(std::string& out, unsigned first, unsigned second)
{
    out.push_back(static_cast<char>(first & 0xFF));
    out.push_back(static_cast<char>(second & 0xFF));
}

} // namespace

std::string jisToSjis(std::string_view jis)
{
    std::string out;
    out.reserve(jis.size());
    bool doubleByte = false;
    std::size_t i = 0;
    while (i < jis.size()) {
        if (byteAt(jis, i) == ESCAPE) {
            // A sequence cut short by the end ends the conversion.
            if (jis.size() - i < 3) {
                break;
            }
            // Only the byte after the escape selects the mode. Other sequences leave it unchanged,
            // and all are skipped as three bytes.
            if (jis[i + 1] == '$') {
                doubleByte = true;
            } else if (jis[i + 1] == '(') {
                doubleByte = false;
            }
            i += 3;
        } else if (!doubleByte) {
            out.push_back(jis[i++]);
        } else {
            if (i + 1 >= jis.size()) {
                break; // a lone last byte is dropped
            }
            const unsigned j1 = byteAt(jis, i);
            const unsigned j2 = byteAt(jis, i + 1);
            // Two JIS rows share one lead byte, and the jump at 0x5F skips 0xA0 to 0xDF, the
            // single-byte katakana area. For 0x24 0x22 this gives 0x12 + 0x70 = 0x82.
            const unsigned first = (j1 + 1) / 2 + (j1 < 0x5F ? 0x70 : 0xB0);
            // Odd rows take the lower half of the trail bytes, stepping over 0x7F; even rows start
            // at 0x9F, so 0x22 becomes 0xA0.
            const unsigned second = (j1 % 2 == 1) ? (j2 <= 0x5F ? j2 + 0x1F : j2 + 0x20) : j2 + 0x7E;
            appendPair(out, first, second);
            i += 2;
        }
    }
    return out;
}

std::string eucToSjis(std::string_view euc)
{
    std::string out;
    out.reserve(euc.size());
    std::size_t i = 0;
    while (i < euc.size()) {
        const unsigned e1 = byteAt(euc, i);
        // ASCII, other bytes outside the lead range and a last byte without a partner are copied
        // unchanged.
        if (e1 <= 0xA0 || e1 == 0xFF || i + 1 == euc.size()) {
            out.push_back(euc[i++]);
            continue;
        }
        const unsigned e2 = byteAt(euc, i + 1);
        const unsigned first = (e1 + 1) / 2 + (e1 < 0xDF ? 0x30 : 0x70);
        unsigned second = 0;
        if (e1 % 2 == 1) {
            // 0xA1 maps to 0x40; from 0xE0 on the result moves up by one so that 0x7F is never
            // produced.
            second = (e2 - 0x61) & 0xFF;
            if (second > 0x7E) {
                second += 1;
            }
        } else {
            second = e2 - 2;
        }
        appendPair(out, first, second);
        i += 2;
    }
    return out;
}

std::string toSjis(std::string_view text)
{
    for (const char c : text) {
        const auto b = static_cast<unsigned char>(c);
        if (b >= 0x81 && b <= 0x9F) {
            return std::string(text);
        }
    }
    // Plain ASCII also arrives here and comes out unchanged.
    return eucToSjis(text);
}
