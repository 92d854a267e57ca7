// The code page 932 character table, read once from iconv.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <unordered_map>

namespace platform::text {

class Cp932Table {
public:
    static constexpr char16_t NONE = 0xFFFF; // no character (U+FFFF is never one)

    static const Cp932Table& get();

    // The character of one byte, or NONE.
    char16_t single(std::uint8_t byte) const { return singles[byte]; }
    // The character of a lead byte and the byte after it, or NONE.
    char16_t pair(std::uint8_t lead, std::uint8_t trail) const;
    // The character at `i` of the bytes, moved past it (a lead byte and the byte after
    // it, or one byte), or NONE for a byte that forms none, moved past that byte alone.
    char16_t next(std::string_view bytes, std::size_t& i) const;
    // The bytes of a character (one byte: 0x00XX with `twoBytes` false), or false.
    bool encode(char16_t unit, std::uint16_t& bytes, bool& twoBytes) const;

    static bool isLeadByte(std::uint8_t byte)
    {
        return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
    }

private:
    Cp932Table();
    static int leadIndex(std::uint8_t lead) { return lead <= 0x9F ? lead - 0x81 : lead - 0xE0 + 31; }

    static constexpr int LEAD_COUNT = 31 + 29;
    char16_t singles[256] = {};
    char16_t pairs[LEAD_COUNT][256] = {};
    // Character to its bytes; bit 16 set for a double-byte character.
    std::unordered_map<char16_t, std::uint32_t> encoding;
};

} // namespace platform::text
