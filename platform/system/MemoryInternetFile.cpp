// A URL body handed out from memory.
#include "platform/system/MemoryInternetFile.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace platform::system {

MemoryInternetFile::MemoryInternetFile(std::string body_, std::uint32_t piece_) : body(std::move(body_)), piece(piece_) {}

bool MemoryInternetFile::queryDataAvailable(std::uint32_t& bytes)
{
    // With 10 bytes left and a piece of 4, this reports 4, and after reads of that size 4, then 2,
    // then 0 at the end.
    bytes = static_cast<std::uint32_t>(std::min<std::size_t>(body.size() - at, piece));
    return true;
}

bool MemoryInternetFile::read(void* buffer, std::uint32_t bytes, std::uint32_t& got)
{
    const std::size_t n = std::min<std::size_t>(bytes, body.size() - at);
    if (n > 0) {
        std::memcpy(buffer, body.data() + at, n);
    }
    // n never exceeds what is left, so the position stays within the body and the subtractions
    // cannot wrap.
    at += n;
    got = static_cast<std::uint32_t>(n);
    return true;
}

} // namespace platform::system
