// A file type registered for a program the XDG way: a shared-mime-info
// package that gives "*.<extension>" its type, and a desktop entry that opens
// that type with the program.
#pragma once

#include <string>

namespace platform::system {

struct FileTypeRegistration {
    std::string extension;   // without the dot
    std::string className;   // names the type, the package and the desktop entry
    std::string description; // UTF-8
    std::string programPath; // as the file system spells it
};

// Writes the package and the desktop entry under the user's data folder.
// False when the extension is unusable as a name, a folder or file cannot be
// written, or the package exists already and overwrite is false (then nothing
// is written). The databases are not rebuilt.
bool registerFileTypeEntry(const FileTypeRegistration& registration, bool overwrite);

// Where registerFileTypeEntry writes, for the given class name.
std::string mimePackagePath(const std::string& className);
std::string desktopEntryPath(const std::string& className);

} // namespace platform::system
