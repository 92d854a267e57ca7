// The folder and name parts of a path, Shift-JIS aware, with the platform's
// separator; the program's own folder; whether a file exists.
#pragma once

#include "platform/files/Files.h"

#include <string>
#include <string_view>

// The folder part with its trailing separator; "" when there is none.
std::string directoryOf(std::string_view path, char separator = platform::files::SEPARATOR);
// The part after the last separator; the whole path when there is none.
std::string fileNameOf(std::string_view path, char separator = platform::files::SEPARATOR);
// The folder of the running program file, with its trailing separator.
std::string exeDirectory();
// A file search on the path: folders count and wildcards match.
bool fileExists(const std::string& path);
