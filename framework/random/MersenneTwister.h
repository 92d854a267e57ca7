// The MT19937 generator, output for output the authors' reference mt19937ar
// (2002): seeding routines, tempering and output conversions.
#pragma once

#include <cstdint>
#include <string_view>

class MersenneTwister {
public:
    static constexpr int N = 624;

    // Never seeded: the first draw seeds with 5489.
    MersenneTwister() = default;

    void initGenrand(std::uint32_t seed);
    // The reference array seeding. An empty key seeds like the one-word key {0}.
    void initByArray(const std::uint32_t* key, int count);
    // Seeds from the key's bytes and its terminating zero read as little-endian
    // words, whole words only; a key too short for one whole word (under three
    // bytes) gives the one word of its bytes padded with zeros.
    void seedFromString(std::string_view key);

    std::uint32_t genrandInt32();
    std::int32_t genrandInt31();
    double genrandReal1(); // [0, 1]
    double genrandReal2(); // [0, 1)
    double genrandReal3(); // (0, 1)
    double genrandRes53(); // [0, 1), 53-bit resolution

    // The closed-interval conversion of one output word, as genrandReal1 uses it.
    static double toReal1(std::uint32_t word) { return word * (1.0 / 4294967295.0); }

private:
    void regenerate();

    std::uint32_t state[N] = {};
    std::int32_t index = N + 1;
};
