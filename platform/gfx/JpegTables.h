// The marker walk of a JPG file: whether each scan's Huffman tables were defined before
// it, checked before an image library decodes the scan with whatever its tables hold.
#pragma once

#include <cstdint>
#include <span>

namespace platform::gfx {

// True for bytes that start as a JPG with a scan that decodes with a Huffman table no
// table definition before it gave; false for one whose scans all have theirs, and for
// anything else (a walk cut short by the end of the bytes finds no fault).
bool usesUndefinedHuffmanTable(std::span<const std::uint8_t> bytes);

} // namespace platform::gfx
