// What the easy edition changes, each value beside the normal edition's, so both
// editions read in one place.
#pragma once

#ifndef VALMORET_EASY_EDITION
#define VALMORET_EASY_EDITION 0
#endif

namespace edition {

inline constexpr bool EASY = VALMORET_EASY_EDITION != 0;

// Option pods the ship starts every play with.
inline constexpr int STARTING_OPTIONS = EASY ? 2 : 0;
// The stage script under the Media folder.
inline constexpr const char* SCRIPT_FILE = EASY ? "script_easy.txt" : "script.txt";
// Hit points of the chain formation's carrier.
inline constexpr float CHAIN_CARRIER_HIT_POINTS = EASY ? 30.0f : 100.0f;
// The last line of the ending credits.
inline constexpr const char* CREDITS_LAST_LINE = EASY ? "PLEASE CHALLENGE NORMALLY." : "           THE END.";

} // namespace edition
