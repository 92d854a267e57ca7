// Each chunk: a 32-bit big-endian length, a 4-byte type, the data, a 4-byte check.
#include "platform/gfx/PngChunks.h"

#include <cstring>

namespace platform::gfx {

namespace {

constexpr std::uint8_t SIGNATURE[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
constexpr std::size_t CHUNK_FRAME = 12; // length, type, check

} // namespace

bool isDamagedPng(std::span<const std::uint8_t> bytes)
{
    if (bytes.size() < sizeof SIGNATURE || std::memcmp(bytes.data(), SIGNATURE, sizeof SIGNATURE) != 0)
        return false;
    std::size_t at = sizeof SIGNATURE;
    while (bytes.size() - at >= CHUNK_FRAME) {
        const std::uint64_t length = (std::uint64_t{bytes[at]} << 24) | (std::uint64_t{bytes[at + 1]} << 16) |
                                     (std::uint64_t{bytes[at + 2]} << 8) | bytes[at + 3];
        if (length > bytes.size() - at - CHUNK_FRAME)
            return true;
        if (std::memcmp(bytes.data() + at + 4, "IEND", 4) == 0)
            return false;
        at += CHUNK_FRAME + static_cast<std::size_t>(length);
    }
    return true;
}

} // namespace platform::gfx
