// Resource packs as the game opens them. The first input byte picks the form: odd, the
// file exactly as given (which must pass the keystream and the checksum); even, the
// first bytes up to a 0 byte are the key and the rest an unscrambled pack that gets a
// valid checksum and is scrambled before the load, so that the record parser is reached.
#include "framework/pack/ArchiveReader.h"
#include "framework/random/MersenneTwister.h"
#include "tests/fuzz/FuzzScratch.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace {

std::uint32_t wordAt(const std::string& s, std::size_t p)
{
    std::uint32_t value = 0;
    for (std::size_t b = 0; b < 4; ++b)
        value |= static_cast<std::uint32_t>(static_cast<unsigned char>(s[p + b])) << (8 * b);
    return value;
}

void putWord(std::string& s, std::size_t p, std::uint32_t v)
{
    for (std::size_t b = 0; b < 4; ++b)
        s[p + b] = static_cast<char>(v >> (8 * b));
}

// Reads every entry's bytes, so that a pointer outside the image shows.
void touchEntries(const ArchiveReader& reader)
{
    volatile std::uint32_t sum = 0;
    for (const ArchiveEntry& e : reader.getEntries()) {
        for (std::uint32_t i = 0; i < e.size; ++i)
            sum = sum + e.data[i];
        if (reader.find(e.name) == nullptr)
            __builtin_trap();
    }
}

std::string scrambled(std::string image, const std::string& key)
{
    if (image.size() < 8)
        image.resize(8, '\0');
    std::uint32_t sum = 0;
    for (std::size_t p = 4; p + 4 <= image.size(); p += 4)
        sum += wordAt(image, p);
    putWord(image, 0, sum);
    MersenneTwister mt;
    mt.seedFromString(key);
    for (std::size_t p = 0; p + 4 <= image.size(); p += 4)
        putWord(image, p, wordAt(image, p) ^ mt.genrandInt32());
    return image;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const std::string_view input(reinterpret_cast<const char*>(data + 1), size - 1);
    std::string key;
    std::string file(input);
    if ((data[0] & 1) == 0) {
        const std::size_t end = input.find('\0');
        key = std::string(input.substr(0, end == std::string_view::npos ? 0 : end));
        file = scrambled(std::string(end == std::string_view::npos ? input : input.substr(end + 1)), key);
    }
    const std::string path = fuzz::writeScratch(reinterpret_cast<const std::uint8_t*>(file.data()), file.size(), "pack");
    // One reader for the whole run, as the game keeps one: its image is reused and grows.
    static ArchiveReader reader;
    reader.setKey(key);
    if (!reader.load(path) && !reader.getEntries().empty())
        __builtin_trap();
    touchEntries(reader);
    return 0;
}
