// The child's own mount namespace (as root directly, else through a user namespace)
// with a size-limited tmpfs.
#include "robustness/PrivateDisk.h"

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <vector>

namespace test {

namespace {

// Gives the calling process its own mounts and puts a small tmpfs there, whose failures stay
// within that process. open has to succeed first, since it sets the root that fill and
// makeReadOnly use. The process cannot simply step back afterwards, so this belongs in a forked
// child.
bool writeText(const std::string& path, const std::string& text)
{
    std::ofstream out(path);
    out << text;
    out.flush();
    return static_cast<bool>(out);
}

bool ownMountNamespace()
{
    if (unshare(CLONE_NEWNS) == 0) {
        return true;
    }
    // Read before unshare: inside a new user namespace the ids are unmapped and would come back as
    // the overflow id.
    const uid_t uid = getuid();
    const gid_t gid = getgid();
    if (unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) {
        return false;
    }
    // Without privileges, the kernel refuses the gid_map write until setgroups is denied.
    writeText("/proc/self/setgroups", "deny");
    // "0 1000 1" makes user 1000 outside appear as 0 inside, for a range of one id.
    return writeText("/proc/self/uid_map", "0 " + std::to_string(uid) + " 1") &&
           writeText("/proc/self/gid_map", "0 " + std::to_string(gid) + " 1");
}

} // namespace

bool PrivateDisk::open(std::size_t bytes)
{
    if (!ownMountNamespace()) {
        return false;
    }
    // Nothing mounted here may reach the parent's namespace.
    if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
        return false;
    }
    std::string pattern = "/tmp/valmoret-disk-XXXXXX";
    if (mkdtemp(pattern.data()) == nullptr) {
        return false;
    }
    const std::string options = "size=" + std::to_string(bytes) + ",mode=0700";
    if (mount("tmpfs", pattern.c_str(), "tmpfs", 0, options.c_str()) != 0) {
        rmdir(pattern.c_str());
        return false;
    }
    root = pattern;
    // Set after the mount, so that temporary folders placed by TMPDIR from here on land on this
    // disk.
    setenv("TMPDIR", root.c_str(), 1);
    return true;
}

void PrivateDisk::fill() const
{
    const int fd = ::open((root + "/filler").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (fd < 0) {
        return;
    }
    const std::vector<char> block(4096, 'x');
    while (::write(fd, block.data(), block.size()) > 0) {
    }
    // The last partial block too.
    while (::write(fd, block.data(), 1) > 0) {
    }
    ::close(fd);
}

bool PrivateDisk::makeReadOnly() const
{
    return mount(nullptr, root.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) == 0;
}

} // namespace test
