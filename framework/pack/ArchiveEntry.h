// One file held in a resource pack: its path name, size, place and bytes.
#pragma once

#include <cstdint>
#include <string>

struct ArchiveEntry {
    std::string name;            // the path exactly as it was added
    std::uint32_t size = 0;      // bytes of the file
    std::uint32_t offset = 0;    // first byte, from the start of the pack file
    const std::uint8_t* data = nullptr; // the bytes; owned by the pack object
};
