// File permissions as a user meets them, for a child run by root: root's power to open
// any file whatever its permission bits goes, so a file without read permission is
// unreadable there too.
#pragma once

namespace test {

// Only in a child: for the rest of the process the permission bits count. True when
// they do now (also when there was no such power to drop).
bool usePlainFilePermissions();

} // namespace test
