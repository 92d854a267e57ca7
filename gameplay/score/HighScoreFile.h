// The high score's one persisted line, "HighScore=" and twelve digits, in the
// Media folder's "option.ini", which both editions in one folder share.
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

// At start-up: clears away what saves killed part way left beside the file, then reads it.
void load(const std::string& path, DigitString& highScore);

// At exit: writes the larger of the score the file holds now (another copy may have
// saved since this one started) and the counter, so a stored score is never lowered.
// A file there that cannot be read, or anything there that is not a file, is left as
// it is. Through a link the linked file gets the score. False when nothing was written.
bool save(const std::string& path, const DigitString& highScore);

} // namespace highscore
