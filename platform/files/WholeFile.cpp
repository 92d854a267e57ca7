// Whole-file reads and writes through plain descriptors.
#include "platform/files/Files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

namespace platform::files {

InputFile::~InputFile()
{
    close();
}

bool InputFile::open(const std::string& path)
{
    close();
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    struct stat info {};
    // Only regular files: a folder cannot be read and a device could never end.
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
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

std::optional<std::vector<std::uint8_t>> readWholeFile(const std::string& path)
{
    InputFile file;
    if (!file.open(path)) {
        return std::nullopt;
    }
    std::vector<std::uint8_t> data(static_cast<std::size_t>(file.size()));
    const std::size_t got = file.read(data.data(), data.size());
    // A file that shrank meanwhile gives what was there.
    data.resize(got);
    return data;
}

namespace {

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

} // namespace

bool writeWholeFile(const std::string& path, std::span<const std::uint8_t> data)
{
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        return false;
    }
    const bool written = writeAll(fd, data);
    const bool closed = ::close(fd) == 0;
    return written && closed;
}

// The new bytes go to a temporary file beside the old one, reach the disk, and only
// then take the old one's name, so a full disk or a crash leaves the old file whole.
bool replaceWholeFile(const std::string& path, std::span<const std::uint8_t> data)
{
    std::string temporary = path + ".XXXXXX";
    const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    const bool written = writeAll(fd, data) && ::fchmod(fd, 0644) == 0 && ::fsync(fd) == 0;
    const bool closed = ::close(fd) == 0;
    if (!written || !closed || ::rename(temporary.c_str(), path.c_str()) != 0) {
        ::unlink(temporary.c_str());
        return false;
    }
    return true;
}

bool writeWholeFile(const std::string& path, std::string_view data)
{
    return writeWholeFile(path, std::span<const std::uint8_t>(
        reinterpret_cast<const std::uint8_t*>(data.data()), data.size()));
}

} // namespace platform::files
