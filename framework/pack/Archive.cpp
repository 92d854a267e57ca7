// Keystream, checksum and word access shared by the writer and the reader.
#include "framework/pack/Archive.h"

// Encodes and decodes an image by XOR with generator words and sums its words, reading each low
// byte first on any host; reseeding from the key on every call makes a second pass restore the
// data.
void Archive::applyKeystream(std::uint8_t* image, std::uint32_t length)
{
    keystream.seedFromString(key);
    // The 64-bit offset keeps p + 4 from wrapping near the 32-bit limit; one to three trailing
    // bytes stay unchanged.
    for (std::uint64_t p = 0; p + 4 <= length; p += 4) {
        writeWord(image + p, readWord(image + p) ^ keystream.genrandInt32());
    }
}

std::uint32_t Archive::checksum(const std::uint8_t* image, std::uint32_t length)
{
    std::uint32_t sum = 0;
    // The first word is left out, and the sum wraps modulo 2^32.
    for (std::uint64_t p = 4; p + 4 <= length; p += 4) {
        sum += readWord(image + p);
    }
    return sum;
}

std::uint32_t Archive::readWord(const std::uint8_t* at)
{
    return static_cast<std::uint32_t>(at[0]) | static_cast<std::uint32_t>(at[1]) << 8
        | static_cast<std::uint32_t>(at[2]) << 16 | static_cast<std::uint32_t>(at[3]) << 24;
}

void Archive::writeWord(std::uint8_t* at, std::uint32_t value)
{
    at[0] = static_cast<std::uint8_t>(value);
    at[1] = static_cast<std::uint8_t>(value >> 8);
    at[2] = static_cast<std::uint8_t>(value >> 16);
    at[3] = static_cast<std::uint8_t>(value >> 24);
}
