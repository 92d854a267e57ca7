// The program's own file, file search and whether a file can be read, on POSIX.
#include "platform/files/Files.h"

#include "platform/text/SystemPath.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <memory>

namespace platform::files {

namespace {

// "*" matches any run of bytes, "?" exactly one; every other byte matches
// itself. No character classes and no escapes, as in a file search.
bool wildcardMatch(std::string_view pattern, std::string_view name)
{
    std::size_t p = 0;
    std::size_t n = 0;
    std::size_t starAt = std::string_view::npos;
    std::size_t resumeAt = 0;
    while (n < name.size()) {
        if (p < pattern.size() && (pattern[p] == '?' || pattern[p] == name[n])) {
            ++p;
            ++n;
        } else if (p < pattern.size() && pattern[p] == '*') {
            starAt = p++;
            resumeAt = n;
        } else if (starAt != std::string_view::npos) {
            p = starAt + 1;
            n = ++resumeAt;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*') {
        ++p;
    }
    return p == pattern.size();
}

struct DirectoryCloser {
    void operator()(DIR* dir) const { closedir(dir); }
};

// True when any entry of the folder (including "." and "..") matches, each name
// taken in the game's path form as the pattern is.
bool anyEntryMatches(const std::string& folder, std::string_view namePattern)
{
    std::unique_ptr<DIR, DirectoryCloser> dir(opendir(text::systemPath(folder).c_str()));
    if (!dir) {
        return false;
    }
    while (const dirent* entry = readdir(dir.get())) {
        if (wildcardMatch(namePattern, text::gamePath(entry->d_name))) {
            return true;
        }
    }
    return false;
}

} // namespace

namespace {

// Set by tests that run the game as if it were installed elsewhere.
std::string& programFileOverride()
{
    static std::string path;
    return path;
}

} // namespace

void overrideProgramFilePath(const std::string& path)
{
    programFileOverride() = path;
}

std::string programFilePath()
{
    if (!programFileOverride().empty()) {
        return programFileOverride();
    }
    std::string path(256, '\0');
    for (;;) {
        const ssize_t got = readlink("/proc/self/exe", path.data(), path.size());
        if (got < 0) {
            return "";
        }
        if (static_cast<std::size_t>(got) < path.size()) {
            path.resize(static_cast<std::size_t>(got));
            return text::gamePath(path);
        }
        // The link may have been cut off: try again with more room.
        path.resize(path.size() * 2);
    }
}

bool findFirst(const std::string& pattern)
{
    const std::size_t cut = pattern.rfind(SEPARATOR);
    const std::string folder = cut == std::string::npos ? "." : pattern.substr(0, cut + 1);
    const std::string_view name = cut == std::string::npos
        ? std::string_view(pattern)
        : std::string_view(pattern).substr(cut + 1);
    // A search needs a name to look for: "" and "folder/" find nothing.
    if (name.empty()) {
        return false;
    }
    if (name.find_first_of("*?") == std::string_view::npos) {
        struct stat info {};
        return stat(text::systemPath(pattern).c_str(), &info) == 0;
    }
    // Wildcards apply to the last component only; the folder part is literal.
    if (folder.find_first_of("*?") != std::string::npos) {
        return false;
    }
    return anyEntryMatches(folder, name);
}

// Opened rather than asked: the permission checks are then exactly a read's. Without
// blocking, so that a pipe does not wait for a writer.
bool isUnreadable(const std::string& path)
{
    const int fd = ::open(text::systemPath(path).c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        return errno != ENOENT && errno != ENOTDIR;
    }
    struct stat info {};
    const bool regular = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
    ::close(fd);
    return !regular;
}

} // namespace platform::files
