// Drops the two capabilities that override file permission checks, from every set.
#include "robustness/PlainPermissions.h"

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace test {

bool usePlainFilePermissions()
{
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct sets[_LINUX_CAPABILITY_U32S_3] = {};
    if (syscall(SYS_capget, &header, sets) != 0) {
        return false;
    }
    constexpr unsigned overrides = 1u << CAP_DAC_OVERRIDE | 1u << CAP_DAC_READ_SEARCH;
    sets[0].effective &= ~overrides;
    sets[0].permitted &= ~overrides;
    sets[0].inheritable &= ~overrides;
    return syscall(SYS_capset, &header, sets) == 0;
}

} // namespace test
