// Gathers files from disk and saves them as one resource pack.
#pragma once

#include "framework/pack/Archive.h"

#include <cstdint>
#include <string>
#include <vector>

class ArchiveWriter : public Archive {
public:
    ArchiveWriter() = default;

    // Adds the whole file under its path as given. A file that cannot be read,
    // a path holding a 0 byte, or a file that would make the pack exceed 32-bit
    // sizes adds nothing. Adding a path twice gives two entries.
    void addFile(const std::string& path);
    // Builds, checksums and scrambles the pack and writes it; false when there
    // are no entries (no file is made) or the file cannot be written.
    bool save(const std::string& path);

private:
    void placeEntries();
    std::uint64_t packLength() const;

    // The entries' bytes, one buffer per entry, in entry order.
    std::vector<std::vector<std::uint8_t>> buffers;
};
