/*
 * Answers questions about the running system from uname, the password database and errno. The
 * version functions share one record, filled on the first call and only read afterwards; the user
 * name and the error text are looked up afresh on each call.
 */
#include "foundation/system_info.h"

#include <pwd.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <vector>

#include "foundation/text_copy.h"

namespace {

constexpr int kLayoutMajorVersion = 10;

struct OsVersion {
    int major = 0;
    int minor = 0;
    int build = 0;
    bool answered = false;
};

OsVersion AskSystem()
{
    OsVersion version { kLayoutMajorVersion, 0, 0, false };
    utsname names;
    if (uname(&names) != 0)
        return version;
    int kernelMajor = 0, kernelMinor = 0, patch = 0;
    // Two numbers are enough; without a third, patch stays 0, so "6.8.12" gives 60812 and "6.8"
    // gives 60800.
    if (std::sscanf(names.release, "%d.%d.%d", &kernelMajor, &kernelMinor, &patch) < 2)
        return version;
    version.build = kernelMajor * 10000 + (kernelMinor % 100) * 100 + patch % 100;
    version.answered = true;
    return version;
}

const OsVersion& KeptVersion()
{
    // A failed answer is kept too, so uname is not asked again.
    static const OsVersion kept = AskSystem();
    return kept;
}

} // namespace

bool GetOSVersion(int* major, int* minor, int* build)
{
    const OsVersion& version = KeptVersion();
    if (major != nullptr)
        *major = version.major;
    if (minor != nullptr)
        *minor = version.minor;
    if (build != nullptr)
        *build = version.build;
    return version.answered;
}

int GetOSVersionMajor()
{
    return KeptVersion().major;
}

bool GetCurrentThreadUserName(char* buffer, unsigned long size)
{
    if (buffer == nullptr || size == 0)
        return false;
    long suggested = sysconf(_SC_GETPW_R_SIZE_MAX);
    // sysconf gives -1 when it knows no limit. The name found points into scratch, which must live
    // until the copy is made.
    std::vector<char> scratch(suggested > 0 ? suggested : 16384);
    passwd entry;
    passwd* found = nullptr;
    if (getpwuid_r(geteuid(), &entry, scratch.data(), scratch.size(), &found) != 0 || found == nullptr)
        return false;
    return CopyTextIfFits(found->pw_name, buffer, size);
}

int GetLastErrorText(char* buffer, int size)
{
    // Taken first, before another call can change errno.
    int code = errno;
    if (buffer == nullptr || size <= 0)
        return code;
    buffer[0] = '\0';
    if (code != 0) {
        char scratch[256];
        // This form of strerror_r returns the text, which need not lie in scratch.
        std::snprintf(buffer, size, "%s", strerror_r(code, scratch, sizeof scratch));
    }
    return code;
}
