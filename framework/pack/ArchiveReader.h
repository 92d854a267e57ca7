// Loads a resource pack into memory and hands out its entries by name.
#pragma once

#include "framework/pack/Archive.h"

#include <cstdint>
#include <memory>
#include <string>

class ArchiveReader : public Archive {
public:
    ArchiveReader() = default;

    // Reads, unscrambles, verifies and indexes the pack. A file that cannot be
    // opened gives false and keeps the previous pack; any other failure gives
    // false with no entries. Nothing outside the image is ever read.
    bool load(const std::string& path);
    // The first entry of exactly this name, or null; valid until the next load.
    const ArchiveEntry* find(const std::string& name) const;

private:
    bool indexEntries(std::uint32_t length);

    std::unique_ptr<std::uint8_t[]> image;
    std::uint32_t imageCapacity = 0;
};
