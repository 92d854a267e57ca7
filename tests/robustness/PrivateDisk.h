// A small private disk for a child run: a tmpfs in a mount namespace of the child's
// own, which the child can fill up or make read-only (as root too), and which
// vanishes with the child. The child's temporary folder (TMPDIR) moves onto it.
#pragma once

#include <cstddef>
#include <string>

namespace test {

class PrivateDisk {
public:
    // Only in a single-threaded child: false when no mount namespace can be had.
    bool open(std::size_t bytes);
    // Writes a filler file until the disk has no room left.
    void fill() const;
    bool makeReadOnly() const;
    const std::string& path() const { return root; }

private:
    std::string root;
};

} // namespace test
