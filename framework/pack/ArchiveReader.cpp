// Pack loading with the bounds rule: every record and block must lie inside
// the image, whatever the file holds.
#include "framework/pack/ArchiveReader.h"

#include "platform/files/Files.h"

#include <cstring>
#include <limits>

namespace {
constexpr std::uint32_t HEADER_BYTES = 8;
} // namespace

bool ArchiveReader::load(const std::string& path)
{
    platform::files::InputFile file;
    if (!file.open(path)) {
        return false;
    }
    entries.clear();
    const std::uint64_t size = file.size();
    if (size > std::numeric_limits<std::uint32_t>::max()) {
        return false;
    }
    const auto length = static_cast<std::uint32_t>(size);
    if (imageCapacity < length) {
        image.reset();
        imageCapacity = 0;
        image = std::make_unique<std::uint8_t[]>(length);
        imageCapacity = length;
    }
    // A file that delivers less than its size is not the pack it claimed to be.
    if (file.read(image.get(), length) != length) {
        return false;
    }
    file.close();
    if (length < HEADER_BYTES) {
        return false;
    }
    applyKeystream(image.get(), length);
    if (checksum(image.get(), length) != readWord(image.get())) {
        return false;
    }
    if (!indexEntries(length)) {
        entries.clear();
        return false;
    }
    return true;
}

bool ArchiveReader::indexEntries(std::uint32_t length)
{
    const std::uint8_t* base = image.get();
    const std::uint32_t count = readWord(base + 4);
    std::uint64_t at = HEADER_BYTES;
    for (std::uint32_t i = 0; i < count; ++i) {
        const void* nul = std::memchr(base + at, 0, length - at);
        if (nul == nullptr) {
            return false;
        }
        const auto nameEnd = static_cast<std::uint64_t>(static_cast<const std::uint8_t*>(nul) - base);
        if (nameEnd + 1 + 8 > length) {
            return false;
        }
        ArchiveEntry entry;
        entry.name.assign(reinterpret_cast<const char*>(base + at), nameEnd - at);
        entry.size = readWord(base + nameEnd + 1);
        entry.offset = readWord(base + nameEnd + 5);
        // The block with its 0 byte must end inside the image.
        if (static_cast<std::uint64_t>(entry.offset) + entry.size + 1 > length) {
            return false;
        }
        entry.data = base + entry.offset;
        entries.push_back(std::move(entry));
        at = nameEnd + 1 + 8;
    }
    return true;
}

const ArchiveEntry* ArchiveReader::find(const std::string& name) const
{
    for (const ArchiveEntry& e : entries) {
        if (e.name == name) {
            return &e;
        }
    }
    return nullptr;
}
