// Small services of the system: a seconds clock, opening a document with its
// program, special-folder paths, file-type registration and URL download.
#pragma once

#include <cstdint>
#include <string>

// Special-folder identifiers, with the platform's usual numbers.
inline constexpr int CSIDL_DESKTOP = 0x0000;
inline constexpr int CSIDL_PERSONAL = 0x0005;
inline constexpr int CSIDL_MYMUSIC = 0x000D;
inline constexpr int CSIDL_MYVIDEO = 0x000E;
inline constexpr int CSIDL_DESKTOPDIRECTORY = 0x0010;
inline constexpr int CSIDL_FONTS = 0x0014;
inline constexpr int CSIDL_TEMPLATES = 0x0015;
inline constexpr int CSIDL_APPDATA = 0x001A;
inline constexpr int CSIDL_LOCAL_APPDATA = 0x001C;
inline constexpr int CSIDL_INTERNET_CACHE = 0x0020;
inline constexpr int CSIDL_MYPICTURES = 0x0027;
inline constexpr int CSIDL_PROFILE = 0x0028;

// Seconds since an arbitrary start.
double secondsNow();
// Opens the document or URL with its associated program; reports nothing.
void shellOpen(const std::string& path);
// The folder's path; "" when it cannot be resolved.
std::string specialFolderPath(int folder);
std::string desktopPath();
// Associates files ending in "." + extension with the program; false when the
// association cannot be written, or exists and overwrite is false.
bool registerFileType(const std::string& extension, const std::string& description,
                      const std::string& programPath, bool overwrite);
// Downloads the URL into a new buffer of count + 1 bytes (a 0 byte after the
// data) stored through `buffer`; the caller frees it with free(). 0 and null
// when the URL cannot be opened.
std::uint32_t downloadUrl(const std::string& url, char** buffer, const std::string& agent);
