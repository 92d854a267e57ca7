// "option.ini" as the game reads it at start-up: the high score's line into the
// twelve-digit counter; then the counter written and read back unchanged.
#include "gameplay/score/DigitString.h"
#include "gameplay/score/HighScoreFile.h"
#include "tests/fuzz/FuzzScratch.h"

#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    DigitString highScore(12);
    highscore::read(fuzz::writeScratch(data, size, "option.ini"), highScore);
    if (std::strlen(highScore.text()) != 12 || std::strspn(highScore.text(), "0123456789") != 12)
        __builtin_trap();
    const std::string saved = fuzz::scratchFolder() + "saved.ini";
    DigitString back(12);
    if (!highscore::write(saved, highScore))
        __builtin_trap();
    highscore::read(saved, back);
    if (back.compare(highScore) != 0)
        __builtin_trap();
    return 0;
}
