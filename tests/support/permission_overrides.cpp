/*
 * Takes from root the capabilities that pass file permission checks, in this thread by system
 * calls or in a started program by a command prefix.
 */
#include "tests/support/permission_overrides.h"

#include <sys/syscall.h>
#include <unistd.h>

namespace testsupport {

WithoutPermissionOverrides::WithoutPermissionOverrides(Scope scope)
{
    if (syscall(SYS_capget, &m_header, m_saved) != 0)
        return;
    constexpr unsigned overrides = (1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH) | (1u << CAP_FOWNER);
    __user_cap_data_struct lowered[2] = { m_saved[0], m_saved[1] };
    // All three capability numbers lie below 32, so the first of the two words holds them.
    lowered[0].effective &= ~overrides;
    if (scope == Scope::Process)
        lowered[0].permitted &= ~overrides;
    // Process scope has nothing to restore: dropped permitted capabilities cannot be raised again.
    m_restore = syscall(SYS_capset, &m_header, lowered) == 0 && scope == Scope::Thread;
}

WithoutPermissionOverrides::~WithoutPermissionOverrides()
{
    if (m_restore)
        syscall(SYS_capset, &m_header, m_saved);
}

std::vector<std::string> WithoutPermissionOverridesCommand()
{
    if (geteuid() != 0)
        return {};
    return { "setpriv", "--bounding-set", "-dac_override,-dac_read_search,-fowner", "--" };
}

} // namespace testsupport
