// Text .x to binary .x, for fixtures: tokens as the binary encoding lays them out.
#include "support/BinaryXFile.h"

#include <cctype>
#include <cstdint>
#include <cstring>
#include <vector>

namespace testsupport {

namespace {

// Rewrites a text .x model in binary form in one pass from left to right. binaryXFromText picks a
// branch by the character at `at` and hands each piece to a Writer, which appends little-endian
// codes, lengths and raw text to `out`. Numbers wait in `pending` until a brace, string or name
// arrives, because a list token carries its count before its values. So flush has to run before
// any other token is written, and once more at the end.
enum Token : std::uint16_t {
    NAME = 0x01,
    STRING = 0x02,
    INTEGER_LIST = 0x06,
    FLOAT_LIST = 0x07,
    OPEN_BRACE = 0x0a,
    CLOSE_BRACE = 0x0b,
    SEMICOLON = 0x14,
};

class Writer {
public:
    void word(std::uint16_t value)
    {
        out.push_back(static_cast<char>(value & 0xFF));
        out.push_back(static_cast<char>(value >> 8));
    }

    void dword(std::uint32_t value)
    {
        for (int shift = 0; shift < 32; shift += 8)
            out.push_back(static_cast<char>((value >> shift) & 0xFF));
    }

    void bytes(const std::string& text) { out += text; }

    void number(const std::string& text)
    {
        const bool isFloat = text.find_first_of(".eE") != std::string::npos;
        // A list holds one kind of number, so a change of kind closes the run: "1 2 0.5" gives an
        // integer list of two, then a float list of one.
        if (pending.empty() || pendingFloat != isFloat) {
            flush();
            pendingFloat = isFloat;
        }
        pending.push_back(text);
    }

    // Ends a run of numbers: writes it as one list.
    void flush()
    {
        if (pending.empty())
            return;
        word(pendingFloat ? FLOAT_LIST : INTEGER_LIST);
        dword(static_cast<std::uint32_t>(pending.size()));
        for (const std::string& text : pending) {
            if (pendingFloat) {
                const float value = std::stof(text);
                std::uint32_t bits = 0;
                // Copies the float's bit pattern, not a converted value: 1.0 is 0x3F800000 and
                // goes out as 00 00 80 3F.
                std::memcpy(&bits, &value, 4);
                dword(bits);
            } else {
                // A negative integer wraps to two's complement: -1 is stored as FF FF FF FF.
                dword(static_cast<std::uint32_t>(std::stol(text)));
            }
        }
        pending.clear();
    }

    std::string out;

private:
    std::vector<std::string> pending;
    bool pendingFloat = false;
};

bool isNumberStart(const std::string& text, std::size_t at)
{
    const char c = text[at];
    if (std::isdigit(static_cast<unsigned char>(c)))
        return true;
    // A sign or point starts a number only with a digit right behind it.
    return (c == '-' || c == '.') && at + 1 < text.size() && std::isdigit(static_cast<unsigned char>(text[at + 1]));
}

} // namespace

std::string binaryXFromText(const std::string& text)
{
    Writer writer;
    writer.bytes("xof 0303bin 0032");
    std::size_t at = text.find('\n') + 1; // past the text header line
    while (at < text.size()) {
        const char c = text[at];
        // Separators do not flush, so "3;0,1,2;" becomes a single integer list of four: 3, 0, 1,
        // 2.
        if (std::isspace(static_cast<unsigned char>(c)) || c == ',' || c == ';') {
            ++at;
        } else if (c == '/' && at + 1 < text.size() && text[at + 1] == '/') {
            // Without a further newline this is npos, which ends the loop.
            at = text.find('\n', at);
        } else if (c == '{' || c == '}') {
            writer.flush();
            writer.word(c == '{' ? OPEN_BRACE : CLOSE_BRACE);
            ++at;
        } else if (c == '"') {
            writer.flush();
            const std::size_t end = text.find('"', at + 1);
            const std::string value = text.substr(at + 1, end - at - 1);
            writer.word(STRING);
            writer.dword(static_cast<std::uint32_t>(value.size()));
            writer.bytes(value);
            writer.word(SEMICOLON);
            at = end + 1;
        } else if (isNumberStart(text, at)) {
            std::size_t end = at + 1;
            // Letters and signs are taken too, so that 1.5e-3 stays one number.
            while (end < text.size() && (std::isalnum(static_cast<unsigned char>(text[end])) || text[end] == '.' ||
                                         text[end] == '-' || text[end] == '+'))
                ++end;
            writer.number(text.substr(at, end - at));
            at = end;
        } else {
            writer.flush();
            std::size_t end = at;
            while (end < text.size() && (std::isalnum(static_cast<unsigned char>(text[end])) || text[end] == '_'))
                ++end;
            if (end == at)
                end = at + 1; // a character the fixtures do not use: skipped
            else {
                writer.word(NAME);
                writer.dword(static_cast<std::uint32_t>(end - at));
                writer.bytes(text.substr(at, end - at));
            }
            at = end;
        }
    }
    writer.flush();
    return writer.out;
}

} // namespace testsupport
