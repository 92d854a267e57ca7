// A reversible text scrambler: bytes XORed with a linear congruential stream,
// carried as base64. It hides text from a casual look; it protects nothing.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// The stream's constants: the starting state, multiplier and increment.
struct ScramblerKey {
    std::uint8_t initial;
    std::uint32_t multiplier;
    std::uint32_t increment;
};

// The program's setting of the constants, shared by both directions.
inline constexpr ScramblerKey DEFAULT_SCRAMBLER_KEY = {0x5A, 1103515245U, 12345U};

std::string scrambleText(std::string_view text, const ScramblerKey& key = DEFAULT_SCRAMBLER_KEY);
std::string unscrambleText(std::string_view scrambled, const ScramblerKey& key = DEFAULT_SCRAMBLER_KEY);
