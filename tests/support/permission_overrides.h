#pragma once
// The superuser passes permission checks through its override capabilities,
// so a read-only file or folder binds it only once these are given up. Tests
// that check refusals use this to run as root (as CI does) too.

#include <linux/capability.h>

#include <string>
#include <vector>

namespace testsupport {

class WithoutPermissionOverrides {
public:
    // Thread: this thread lowers its effective overrides until destruction.
    // Process: the permitted ones go too, for good (access() checks root with
    // the permitted set); only for a child process that ends after the check.
    enum class Scope { Thread, Process };

    explicit WithoutPermissionOverrides(Scope scope = Scope::Thread);
    ~WithoutPermissionOverrides();
    WithoutPermissionOverrides(const WithoutPermissionOverrides&) = delete;
    WithoutPermissionOverrides& operator=(const WithoutPermissionOverrides&) = delete;

private:
    __user_cap_header_struct m_header { _LINUX_CAPABILITY_VERSION_3, 0 };
    __user_cap_data_struct m_saved[2] {};
    bool m_restore = false;
};

// The words that start a program without the overrides, put before its path:
// for a test run as the superuser, util-linux's setpriv, which takes them out
// of all the program may ever hold (a program the superuser starts would get
// them back); none for anyone else.
std::vector<std::string> WithoutPermissionOverridesCommand();

} // namespace testsupport
