/*
 * Tries the file queries on real files in a temporary folder, setting their times and permission
 * bits directly. Dates are checked by pinning the platform clock and the process time zone, both
 * of which are shared by the whole process and are put back before the results are judged. The
 * write-protection check runs in a child process, whose exit value carries the findings to the
 * parent.
 */
#include "foundation/file_checks.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <ctime>

#include "platform/clock.h"
#include "tests/support/child_process.h"
#include "tests/support/permission_overrides.h"
#include "tests/support/temp_dir.h"

namespace {

void SetModified(const std::string& path, std::time_t when)
{
    // Whole seconds with zero nanoseconds let the time read back be compared exactly.
    timespec times[2] = { { when, 0 }, { when, 0 } };
    ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
}

} // namespace

TEST(FileChecks, ExistenceAndModificationTime)
{
    testsupport::TempDir dir;
    std::string file = dir.Write("prices.csv", "x");
    SetModified(file, 1'600'000'000);
    EXPECT_TRUE(FileExists(file.c_str()));
    EXPECT_TRUE(FileExists(dir.Path().c_str())); // folders too
    EXPECT_EQ(FileModTime(file.c_str()), 1'600'000'000);

    for (const char* absent : { (const char*)nullptr, "", "/no/such/file" }) {
        EXPECT_FALSE(FileExists(absent));
        EXPECT_EQ(FileModTime(absent), 0);
        EXPECT_FALSE(FileExistsAndModifiedToday(absent));
        EXPECT_FALSE(FileWriteProtected(absent));
    }
}

// Twelve hours east of UTC, where the UTC date of a morning's file is still yesterday.
TEST(FileChecks, ModifiedTodayComparesLocalDates)
{
    const char* oldZone = std::getenv("TZ");
    std::string saved = oldZone != nullptr ? oldZone : "";
    // POSIX zone strings count westward, so -12 means twelve hours ahead of UTC.
    setenv("TZ", "EAST-12", 1);
    tzset();

    std::tm local {};
    local.tm_year = 2024 - 1900;
    local.tm_mon = 2;
    local.tm_mday = 14;
    local.tm_hour = 0;
    local.tm_min = 30;
    local.tm_isdst = 0;
    std::time_t justAfterMidnight = std::mktime(&local);

    testsupport::TempDir dir;
    std::string file = dir.Write("day.csv", "x");
    SetModified(file, justAfterMidnight);
    // In UTC the file is dated 12:30 on the 13th and this moment is 10:30 on the 14th, so
    // comparing UTC dates would say another day.
    platform::SetFixedNow(justAfterMidnight + 22 * 3600); // 22:30 the same local day
    bool sameDay = FileExistsAndModifiedToday(file.c_str());
    platform::SetFixedNow(justAfterMidnight + 24 * 3600); // 00:30 the next day
    bool nextDay = FileExistsAndModifiedToday(file.c_str());
    // Here UTC would err the other way: 11:30 on the 13th shares the file's UTC date, though
    // locally the file belongs to the 14th.
    platform::SetFixedNow(justAfterMidnight - 3600); // 23:30 the day before
    bool dayBefore = FileExistsAndModifiedToday(file.c_str());
    platform::SetFixedNow(std::nullopt);
    if (oldZone != nullptr)
        setenv("TZ", saved.c_str(), 1);
    else
        unsetenv("TZ");
    tzset();

    EXPECT_TRUE(sameDay);
    EXPECT_FALSE(nextDay);
    EXPECT_FALSE(dayBefore);
}

TEST(FileChecks, WriteAccess)
{
    testsupport::TempDir dir;
    std::string file = dir.Write("portfolio.kvp", "x");
    bool performed = false;
    EXPECT_TRUE(UserCanWriteToFile(file.c_str(), &performed));
    EXPECT_TRUE(performed);
    EXPECT_FALSE(FileWriteProtected(file.c_str()));
    // The flag still holds true from the call above, so this also shows that a missing file resets
    // it.
    EXPECT_FALSE(UserCanWriteToFile(dir.File("missing").c_str(), &performed));
    EXPECT_FALSE(performed);
    EXPECT_TRUE(SetFileHidden(file.c_str(), true));
    EXPECT_FALSE(SetFileHidden(dir.File("missing").c_str(), true));

    chmod(file.c_str(), 0444);
    // In a child, so that the superuser can give up its overrides for good.
    testsupport::ChildProcess child([&](const testsupport::ChildProcess::Channel&) {
        testsupport::WithoutPermissionOverrides asAnyUser(testsupport::WithoutPermissionOverrides::Scope::Process);
        return (FileWriteProtected(file.c_str()) ? 0 : 1) | (UserCanWriteToFile(file.c_str(), &performed) ? 2 : 0);
    });
    EXPECT_EQ(child.Wait(), 0) << "1: not seen as write-protected, 2: seen as writable";
}
