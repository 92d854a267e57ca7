// Common part of the resource pack writer and reader: the key, the entries and
// the keystream that scrambles every whole 32-bit word of a pack.
//
// Pack layout (little-endian 32-bit numbers): checksum, entry count N, N
// records (name, 0 byte, size, offset), then N blocks (the bytes, 0 byte).
// The checksum is the sum of the words from position 4 on; every whole word
// from position 0 is XORed with the keystream seeded from the key.
#pragma once

#include "framework/pack/ArchiveEntry.h"
#include "framework/random/MersenneTwister.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class Archive {
public:
    // The key the keystream is seeded from at every save and load; empty at
    // first. Any key serves, also one shorter than three bytes.
    void setKey(std::string_view newKey) { key = newKey; }
    const std::string& getKey() const { return key; }
    const std::vector<ArchiveEntry>& getEntries() const { return entries; }

protected:
    Archive() = default;
    ~Archive() = default;
    Archive(const Archive&) = delete;
    Archive& operator=(const Archive&) = delete;

    // Seeds the keystream from the key and XORs every whole word of the image.
    void applyKeystream(std::uint8_t* image, std::uint32_t length);
    // Sum of the words at 4, 8, ... that lie whole inside the image.
    static std::uint32_t checksum(const std::uint8_t* image, std::uint32_t length);

    static std::uint32_t readWord(const std::uint8_t* at);
    static void writeWord(std::uint8_t* at, std::uint32_t value);

    std::string key;
    std::vector<ArchiveEntry> entries;
    MersenneTwister keystream;
};
