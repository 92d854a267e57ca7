// The scrambler's byte stream and its base64 carriage.
#include "framework/text/TextScrambler.h"

#include "framework/text/Base64.h"

namespace {

// XORs each byte with the low byte of the state, then steps the state.
std::string applyStream(std::string_view bytes, const ScramblerKey& key)
{
    std::uint32_t state = key.initial;
    std::string out(bytes);
    for (char& c : out) {
        c = static_cast<char>(static_cast<unsigned char>(c) ^ (state & 0xFF));
        state = state * key.multiplier + key.increment;
    }
    return out;
}

} // namespace

std::string scrambleText(std::string_view text, const ScramblerKey& key)
{
    return base64Encode(applyStream(text, key));
}

std::string unscrambleText(std::string_view scrambled, const ScramblerKey& key)
{
    return applyStream(base64Decode(scrambled), key);
}
