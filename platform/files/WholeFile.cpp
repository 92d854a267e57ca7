// Whole-file reads through plain descriptors.
#include "platform/files/Files.h"

#include "platform/text/SystemPath.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

namespace platform::files {

namespace {

// Reads of a regular file ignore O_NONBLOCK; the flag goes all the same, so that the
// descriptor reads as a plain open's would.
bool dropNonBlocking(int fd)
{
    const int flags = ::fcntl(fd, F_GETFL);
    return flags >= 0 && ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) == 0;
}

} // namespace

InputFile::~InputFile()
{
    close();
}

bool InputFile::open(const std::string& path)
{
    close();
    // Not blocking: a plain open of a FIFO waits for a writer that may never come.
    const int fd = ::open(text::systemPath(path).c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    struct stat info {};
    // Only regular files: a folder cannot be read, and a device or FIFO may never end.
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || !dropNonBlocking(fd)) {
        ::close(fd);
        return false;
    }
    descriptor = fd;
    bytes = static_cast<std::uint64_t>(info.st_size);
    return true;
}

std::size_t InputFile::read(void* buffer, std::size_t count)
{
    auto* out = static_cast<std::uint8_t*>(buffer);
    std::size_t done = 0;
    while (descriptor >= 0 && done < count) {
        const ssize_t got = ::read(descriptor, out + done, count - done);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got <= 0) {
            break;
        }
        done += static_cast<std::size_t>(got);
    }
    return done;
}

void InputFile::close()
{
    if (descriptor >= 0) {
        ::close(descriptor);
        descriptor = -1;
    }
    bytes = 0;
}

std::optional<std::vector<std::uint8_t>> readWholeFile(const std::string& path, std::uint64_t sizeLimit)
{
    InputFile file;
    if (!file.open(path) || file.size() > sizeLimit) {
        return std::nullopt;
    }
    std::vector<std::uint8_t> data(static_cast<std::size_t>(file.size()));
    const std::size_t got = file.read(data.data(), data.size());
    // A file that shrank meanwhile gives what was there.
    data.resize(got);
    return data;
}

} // namespace platform::files
