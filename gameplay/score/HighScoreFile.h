// The high score's one persisted line, "HighScore=" and twelve digits, in the
// Media folder's "option.ini".
#pragma once

#include "gameplay/score/DigitString.h"

#include <string>

namespace highscore {

// Reads the first "HighScore" value into the counter; a missing file, key or
// empty value leaves it as it is.
void read(const std::string& path, DigitString& highScore);

// Replaces the file with the one line. The old file stays whole unless the new
// one was written completely; false when it was not.
bool write(const std::string& path, const DigitString& highScore);

} // namespace highscore
