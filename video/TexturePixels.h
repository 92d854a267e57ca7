// The texture renderer's pixel paths: one row of 24-bit frame pixels (blue, green,
// red bytes) into the texture's format. Plain functions, so each can be tested alone.
#pragma once

#include <cstdint>

// How a row of the 32-bit path splits: groups of four pixels, then the pixels left over.
struct RowSplit {
    int groups = 0;
    int singles = 0;
};

RowSplit splitRow(int width);

// Every pixel becomes the opaque word 0xFFRRGGBB; four pixels per step from three
// 32-bit loads and four 32-bit stores, then the remaining pixels one by one.
void convertRowX8R8G8B8(const std::uint8_t* source, std::uint32_t* target, int width);

// Every pixel becomes 0x8000 | red 5 bits << 10 | green 5 bits << 5 | blue 5 bits.
void convertRowA1R5G5B5(const std::uint8_t* source, std::uint16_t* target, int width);
