// The file system as the program sees it: its own file, file search, whole-file
// reads and writes, and the text mode that keeps files byte-compatible with the
// Windows program's (CR LF on disk, LF in memory). Paths here are the game's (see
// platform/text/SystemPath.h); each call names the file in the file system's form.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace platform::files {

// The one folder separator of this platform; every path rule that splits
// folders uses it.
inline constexpr char SEPARATOR = '/';

// Full path of the running program file; "" when it cannot be read.
std::string programFilePath();

// Test backends only: programFilePath answers this path from now on ("" undoes it),
// so that a test can run the game from a data folder of its own.
void overrideProgramFilePath(const std::string& path);

// File search: true when at least one file or folder matches the pattern.
// "*" and "?" in the last path component match as in a file search; folders
// count; nothing is left open.
bool findFirst(const std::string& pattern);

// The path when it names a file or folder; otherwise the path on disk that differs
// from it only in the case of ASCII letters, in any of its components (the least by
// byte order when several do); nothing when none does. For names written on a
// system whose file names ignore case.
std::optional<std::string> findIgnoringCase(const std::string& path);

// A regular file opened for reading; closed by the destructor.
class InputFile {
public:
    InputFile() = default;
    ~InputFile();
    InputFile(const InputFile&) = delete;
    InputFile& operator=(const InputFile&) = delete;

    // Opens an existing regular file; folders, devices and FIFOs are refused, without
    // waiting for a FIFO's writer.
    bool open(const std::string& path);
    bool isOpen() const { return descriptor >= 0; }
    // Size in bytes at the time of opening.
    std::uint64_t size() const { return bytes; }
    // Reads up to count bytes from the current position; returns the bytes read.
    std::size_t read(void* buffer, std::size_t count);
    void close();

private:
    int descriptor = -1;
    std::uint64_t bytes = 0;
};

// The largest file read whole where its kind sets no lower limit: 256 MB, ten minutes
// (the longest sound any sound reader takes) of 48 kHz stereo in 32-bit samples.
inline constexpr std::uint64_t WHOLE_FILE_LIMIT = std::uint64_t{256} << 20;

// The whole file, or nothing when it cannot be opened as InputFile opens one or is
// larger than sizeLimit bytes: a kind of file read whole has a limit far above any
// real file of the kind, and a larger one is damaged, never given a buffer.
std::optional<std::vector<std::uint8_t>> readWholeFile(const std::string& path,
                                                       std::uint64_t sizeLimit = WHOLE_FILE_LIMIT);

// Creates or truncates the file and writes the bytes; false when it cannot be
// created or the write does not complete.
bool writeWholeFile(const std::string& path, std::span<const std::uint8_t> data);
bool writeWholeFile(const std::string& path, std::string_view data);

// Writes the bytes to a new file beside the old one and renames it over the old one:
// the old file stays whole unless the new one was written completely. False when it
// was not (the old file is then untouched). A symbolic link (or a chain of them) stays:
// the file it leads to is replaced, and made when missing; the old file's permission
// bits stay, a new file gets 0644. Anything there that is not a file (a folder, a
// pipe, a device) is never replaced: false.
bool replaceWholeFile(const std::string& path, std::span<const std::uint8_t> data);

// The temporary file of a replacement is named after the file its links lead to:
// the file's name, this mark and six random characters, beside it. It is locked
// (flock) while it is written.
inline constexpr std::string_view REPLACEMENT_MARK = ".saving-";

// Removes what killed replacements of the file left beside it (their temporary files),
// leaving alone those that another running program is still writing (locked).
void removeLeftOverReplacements(const std::string& path);

// True when something is at the path (links followed) that cannot be read as a file:
// no permission to open it, or not a regular file (a folder, a pipe, a device). False
// when it can, or when nothing is there.
bool isUnreadable(const std::string& path);

// Text mode on reading: CR directly before LF is dropped, a 0x1A byte ends the
// text as the file's end would; every other byte stays.
std::string textFromDisk(std::string_view raw);

// Text mode on writing: every LF goes to disk as CR LF.
std::string textToDisk(std::string_view text);

// The file read in text mode, or nothing when readWholeFile gives nothing.
std::optional<std::string> readTextFile(const std::string& path, std::uint64_t sizeLimit = WHOLE_FILE_LIMIT);

// The text written in text mode; false when the file cannot be created.
bool writeTextFile(const std::string& path, std::string_view text);

// The text replaced in text mode, as replaceWholeFile does.
bool replaceTextFile(const std::string& path, std::string_view text);

} // namespace platform::files
