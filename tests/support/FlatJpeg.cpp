// The flat grey JPG: standard luminance Huffman tables, one DC difference of 0 (code
// 00) and an end of block (code 1010) per block, six bits a block.
#include "support/FlatJpeg.h"

#include <cstdint>
#include <initializer_list>
#include <string>

namespace test {

namespace {

// Builds the whole picture in one string, in the order a decoder reads it: start marker,
// quantization table, frame header, Huffman tables, scan header, block data, end marker. The
// segments go through addSegment, which puts marker and length in front, while the block data is
// appended raw, since it carries no length. As each block has the same six bits, the data is a
// repeated pattern and no encoder is needed.
void addWord(std::string& out, int value)
{
    out += static_cast<char>((value >> 8) & 0xFF);
    out += static_cast<char>(value & 0xFF);
}

void addSegment(std::string& out, int marker, const std::string& body)
{
    out += '\xFF';
    out += static_cast<char>(marker);
    // The length counts its own two bytes but not the marker: the quantization body of 65 bytes is
    // announced as 67.
    addWord(out, static_cast<int>(body.size()) + 2);
    out += body;
}

std::string bytes(std::initializer_list<int> values)
{
    std::string out;
    for (int v : values)
        out += static_cast<char>(v);
    return out;
}

// The standard luminance tables: DC, then AC.
std::string huffmanTables()
{
    const std::string dc = bytes({0x00, 0, 1, 5, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11});
    std::string ac = bytes({0x10, 0, 2, 1, 3, 3, 2, 4, 3, 5, 5, 4, 4, 0, 0, 1, 0x7D});
    static const char* const values =
        "01020300041105122131410613516107227114328191a1082342b1c11552d1f02433627282090a161718191a25262728292a"
        "3435363738393a434445464748494a535455565758595a636465666768696a737475767778797a838485868788898a9293949596"
        "9798999aa2a3a4a5a6a7a8a9aab2b3b4b5b6b7b8b9bac2c3c4c5c6c7c8c9cad2d3d4d5d6d7d8d9dae1e2e3e4e5e6e7e8e9eaf1f2"
        "f3f4f5f6f7f8f9fa";
    for (const char* p = values; p[0] != '\0'; p += 2)
        ac += static_cast<char>(std::stoi(std::string(p, 2), nullptr, 16));
    std::string out;
    addSegment(out, 0xC4, dc);
    addSegment(out, 0xC4, ac);
    return out;
}

} // namespace

std::string flatGreyJpeg(int width, int height)
{
    std::string out = bytes({0xFF, 0xD8});
    addSegment(out, 0xDB, std::string(1, '\0') + std::string(64, '\x01'));
    std::string frame = bytes({8});
    // A frame header gives the height before the width, each in 16 bits, so a side above 65535
    // does not fit.
    addWord(frame, height);
    addWord(frame, width);
    frame += bytes({1, 1, 0x11, 0});
    addSegment(out, 0xC0, frame);
    out += huffmanTables();
    addSegment(out, 0xDA, bytes({1, 1, 0x00, 0, 63, 0}));
    // Four blocks fill three bytes exactly (none of them 0xFF, so nothing is stuffed).
    const std::uint64_t blocks = static_cast<std::uint64_t>((width + 7) / 8) * static_cast<std::uint64_t>((height + 7) / 8);
    // 001010 four times is 00101000 10100010 10001010, the three bytes appended here; up to three
    // blocks remain for the code below.
    for (std::uint64_t i = 0; i < blocks / 4; ++i)
        out += bytes({0x28, 0xA2, 0x8A});
    std::uint32_t bits = 0;
    int count = 0;
    for (std::uint64_t i = 0; i < blocks % 4; ++i, count += 6)
        bits = (bits << 6) | 0x0A;
    if (count > 0) {
        const int padded = (count + 7) / 8 * 8;
        // Two blocks left make 12 bits, padded to 16: 001010001010 and then 1111, written as 0x28
        // and 0xAF.
        bits = (bits << (padded - count)) | ((1u << (padded - count)) - 1); // padded with ones
        for (int shift = padded - 8; shift >= 0; shift -= 8)
            out += static_cast<char>((bits >> shift) & 0xFF);
    }
    out += bytes({0xFF, 0xD9});
    return out;
}

} // namespace test
