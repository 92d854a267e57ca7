// The user's folders after the XDG base and user-directory conventions.
#pragma once

#include <string>

namespace platform::system {

// $HOME, else the password entry's folder; "" when neither is known.
std::string homeDirectory();
// $XDG_DATA_HOME, else ~/.local/share; "" without a home.
std::string dataHome();
// $XDG_CONFIG_HOME, else ~/.config; "" without a home.
std::string configHome();
// $XDG_CACHE_HOME, else ~/.cache; "" without a home.
std::string cacheHome();
// A user directory by its XDG name ("DESKTOP", "DOCUMENTS", "MUSIC", ...):
// user-dirs.dirs first, then the XDG_<name>_DIR variable; "" when unset
// (the desktop then defaults to ~/Desktop).
std::string userDirectory(const std::string& name);

} // namespace platform::system
