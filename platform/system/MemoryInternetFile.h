// An opened URL whose whole body is already in memory: availability queries
// report at most one piece, reads hand out the bytes in order.
#pragma once

#include "platform/system/Internet.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace platform::system {

class MemoryInternetFile : public InternetFile {
public:
    MemoryInternetFile(std::string body, std::uint32_t piece);

    // The bytes left, but no more than one piece.
    bool queryDataAvailable(std::uint32_t& bytes) override;
    bool read(void* buffer, std::uint32_t bytes, std::uint32_t& got) override;

private:
    std::string body;
    std::size_t at = 0;
    std::uint32_t piece;
};

} // namespace platform::system
