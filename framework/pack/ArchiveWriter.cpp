// Pack building: entry offsets, the plain image, checksum and keystream.
#include "framework/pack/ArchiveWriter.h"

#include "platform/files/Files.h"

#include <cstring>
#include <limits>

namespace {
constexpr std::uint64_t HEADER_BYTES = 8;
constexpr std::uint64_t RECORD_NUMBERS = 8; // size and offset
constexpr std::uint64_t MAX_PACK = std::numeric_limits<std::uint32_t>::max();
} // namespace

void ArchiveWriter::addFile(const std::string& path)
{
    if (path.find('\0') != std::string::npos) {
        return; // the record's 0 byte would end the name early
    }
    auto bytes = platform::files::readWholeFile(path, MAX_PACK);
    if (!bytes) {
        return;
    }
    // Summed in 64 bits so the limit test cannot wrap. Adding "a.txt" with 10 bytes to an empty
    // pack gives 8 + 5 + 1 + 8 + 10 + 1 = 33. Passing the test is what makes the 32-bit casts of
    // sizes and offsets lossless.
    const std::uint64_t grown = packLength() + path.size() + 1 + RECORD_NUMBERS + bytes->size() + 1;
    if (grown > MAX_PACK) {
        return;
    }
    ArchiveEntry entry;
    entry.name = path;
    entry.size = static_cast<std::uint32_t>(bytes->size());
    // The size is read before this move empties the source; buffers and entries must grow
    // together, since index i pairs them.
    buffers.push_back(std::move(*bytes));
    entries.push_back(entry);
    // Moving the outer list keeps every inner buffer where it is.
    for (std::size_t i = 0; i < entries.size(); ++i) {
        entries[i].data = buffers[i].data();
    }
    placeEntries();
}

std::uint64_t ArchiveWriter::packLength() const
{
    std::uint64_t length = HEADER_BYTES;
    for (const ArchiveEntry& e : entries) {
        length += e.name.size() + 1 + RECORD_NUMBERS + e.size + 1;
    }
    return length;
}

// Every offset is recomputed because each new record lengthens the table and shifts all blocks. A
// 3-byte "a" alone lies at 18; with a 2-byte "b" added, "a" moves to 28 and "b" lands at 32.
void ArchiveWriter::placeEntries()
{
    std::uint64_t at = HEADER_BYTES;
    for (const ArchiveEntry& e : entries) {
        at += e.name.size() + 1 + RECORD_NUMBERS;
    }
    for (ArchiveEntry& e : entries) {
        e.offset = static_cast<std::uint32_t>(at);
        at += static_cast<std::uint64_t>(e.size) + 1;
    }
}

bool ArchiveWriter::save(const std::string& path)
{
    if (entries.empty()) {
        return false;
    }
    const ArchiveEntry& last = entries.back();
    // Blocks lie in entry order, so the last one ends the pack.
    const std::uint32_t length = last.offset + last.size + 1;
    // The zero fill supplies the 0 byte after each name and block, which the loops below merely
    // step over.
    std::vector<std::uint8_t> image(length, 0);
    writeWord(image.data() + 4, static_cast<std::uint32_t>(entries.size()));
    std::size_t at = 8;
    for (const ArchiveEntry& e : entries) {
        std::memcpy(image.data() + at, e.name.data(), e.name.size());
        at += e.name.size() + 1;
        writeWord(image.data() + at, e.size);
        writeWord(image.data() + at + 4, e.offset);
        at += 8;
    }
    for (const ArchiveEntry& e : entries) {
        // An empty file's data pointer may be null, which memcpy does not allow even for 0 bytes.
        if (e.size > 0) {
            std::memcpy(image.data() + e.offset, e.data, e.size);
        }
    }
    // Summed over the plain words and stored before scrambling, because the reader unscrambles
    // first and then compares.
    writeWord(image.data(), checksum(image.data(), length));
    applyKeystream(image.data(), length);
    return platform::files::writeWholeFile(path, image);
}
