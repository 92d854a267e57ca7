// Deterministic stand-ins for damaged files: the same garbage bytes every run.
#pragma once

#include <cstddef>
#include <random>
#include <string>

namespace test {

inline std::string garbageBytes(std::size_t size, unsigned seed = 16)
{
    std::mt19937 random(seed);
    std::string bytes(size, '\0');
    for (char& c : bytes) {
        c = static_cast<char>(random() & 0xFF);
    }
    return bytes;
}

} // namespace test
