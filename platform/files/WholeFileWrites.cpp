// Whole-file writes: in place, or replacing the file whole through a temporary file
// beside the file its links lead to, locked while it is written so that a later start
// can tell a killed write's leftover from another copy's write in progress.
#include "platform/files/Files.h"

#include "platform/text/SystemPath.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <memory>

namespace platform::files {

namespace {

// The kernel follows at most 40 links in a row too.
constexpr int MOST_LINKS_IN_A_ROW = 40;
constexpr std::string_view RANDOM_PART = "XXXXXX";

// One open descriptor, closed with its owner.
class Descriptor {
public:
    explicit Descriptor(int opened) : fd(opened) {}
    ~Descriptor() { close(); }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;

    int get() const { return fd; }
    bool isOpen() const { return fd >= 0; }
    // False when the close reports an error (a write that did not reach the file).
    bool close()
    {
        const bool closed = fd < 0 || ::close(fd) == 0;
        fd = -1;
        return closed;
    }

private:
    int fd;
};

// Writes every byte to the descriptor; false when the write stops short.
bool writeAll(int fd, std::span<const std::uint8_t> data)
{
    std::size_t done = 0;
    while (done < data.size()) {
        const ssize_t put = ::write(fd, data.data() + done, data.size() - done);
        if (put < 0 && errno == EINTR) {
            continue;
        }
        if (put <= 0) {
            return false;
        }
        done += static_cast<std::size_t>(put);
    }
    return true;
}

std::string folderOf(const std::string& path)
{
    const std::size_t cut = path.rfind(SEPARATOR);
    return cut == std::string::npos ? "" : path.substr(0, cut + 1);
}

// The file the path leads to through a chain of symbolic links; it need not exist (a
// dangling link names the file to make). Nothing for a loop or a link that cannot be read.
std::optional<std::string> fileBehindLinks(std::string path)
{
    for (int followed = 0; followed <= MOST_LINKS_IN_A_ROW; ++followed) {
        struct stat info {};
        if (::lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) {
            return path;
        }
        std::string target(PATH_MAX, '\0');
        const ssize_t got = ::readlink(path.c_str(), target.data(), target.size());
        if (got <= 0 || static_cast<std::size_t>(got) >= target.size()) {
            return std::nullopt;
        }
        target.resize(static_cast<std::size_t>(got));
        path = target.front() == SEPARATOR ? target : folderOf(path) + target;
    }
    return std::nullopt;
}

// Whether the name still leads to the open file (a cleaner may have removed it).
bool namesThisFile(const std::string& path, int fd)
{
    struct stat named {};
    struct stat opened {};
    return ::lstat(path.c_str(), &named) == 0 && ::fstat(fd, &opened) == 0 && named.st_dev == opened.st_dev &&
           named.st_ino == opened.st_ino;
}

// A new temporary file beside the file, locked and still under its name. A start that
// took it for a leftover before the lock came may have removed it: then another is made.
// Where the file system has no locks the file goes unlocked (and no start removes it).
int lockedTemporaryFile(const std::string& file, std::string& temporary)
{
    for (int attempt = 0; attempt < 3; ++attempt) {
        temporary = file + std::string(REPLACEMENT_MARK) + std::string(RANDOM_PART);
        const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
        if (fd < 0) {
            return -1;
        }
        while (::flock(fd, LOCK_EX) != 0 && errno == EINTR) {
        }
        if (namesThisFile(temporary, fd)) {
            return fd;
        }
        ::close(fd);
    }
    return -1;
}

// Removes the temporary file unless a write holds its lock.
void removeIfLeftOver(const std::string& temporary)
{
    const Descriptor file(::open(temporary.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    struct stat info {};
    if (file.isOpen() && ::fstat(file.get(), &info) == 0 && S_ISREG(info.st_mode) &&
        ::flock(file.get(), LOCK_EX | LOCK_NB) == 0 && namesThisFile(temporary, file.get())) {
        ::unlink(temporary.c_str());
    }
}

struct DirectoryCloser {
    void operator()(DIR* dir) const { closedir(dir); }
};

} // namespace

bool writeWholeFile(const std::string& path, std::span<const std::uint8_t> data)
{
    Descriptor file(::open(text::systemPath(path).c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
    if (!file.isOpen()) {
        return false;
    }
    const bool written = writeAll(file.get(), data);
    return file.close() && written;
}

bool writeWholeFile(const std::string& path, std::string_view data)
{
    return writeWholeFile(path, std::span<const std::uint8_t>(
        reinterpret_cast<const std::uint8_t*>(data.data()), data.size()));
}

// The new bytes go to a temporary file beside the old one, reach the disk, and only
// then take the old one's name, so a full disk or a crash leaves the old file whole.
// Through links the file they lead to is replaced, keeping its permission bits.
bool replaceWholeFile(const std::string& path, std::span<const std::uint8_t> data)
{
    // From here on every name is the file system's own, as the links' targets are.
    const std::optional<std::string> file = fileBehindLinks(text::systemPath(path));
    if (!file) {
        return false;
    }
    mode_t mode = 0644;
    struct stat old {};
    if (::stat(file->c_str(), &old) == 0) {
        // Only a file is replaced: never a folder, a device or a pipe.
        if (!S_ISREG(old.st_mode)) {
            return false;
        }
        mode = old.st_mode & 07777;
    }
    std::string temporary;
    Descriptor written(lockedTemporaryFile(*file, temporary));
    if (!written.isOpen()) {
        return false;
    }
    const bool complete = writeAll(written.get(), data) && ::fchmod(written.get(), mode) == 0 &&
                          ::fsync(written.get()) == 0;
    // Renamed while still locked: a start never takes a finished write for a leftover.
    if (!complete || ::rename(temporary.c_str(), file->c_str()) != 0) {
        ::unlink(temporary.c_str());
        return false;
    }
    return true;
}

void removeLeftOverReplacements(const std::string& path)
{
    const std::optional<std::string> file = fileBehindLinks(text::systemPath(path));
    if (!file) {
        return;
    }
    const std::string folder = folderOf(*file);
    const std::string prefix = file->substr(folder.size()) + std::string(REPLACEMENT_MARK);
    std::unique_ptr<DIR, DirectoryCloser> dir(::opendir(folder.empty() ? "." : folder.c_str()));
    if (!dir) {
        return;
    }
    while (const dirent* entry = ::readdir(dir.get())) {
        const std::string_view name = entry->d_name;
        if (name.size() == prefix.size() + RANDOM_PART.size() && name.starts_with(prefix)) {
            removeIfLeftOver(folder + std::string(name));
        }
    }
}

} // namespace platform::files
