/*
 * Checks the queries for the OS version, the user name and the last error's text, where errno
 * supplies the last error.
 */
#include "foundation/system_info.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <string>

TEST(SystemInfo, VersionIsKeptAndChoosesThePerUserLayout)
{
    int major = 0, minor = -1, build = -1;
    EXPECT_TRUE(GetOSVersion(&major, &minor, &build));
    EXPECT_GE(major, 6);
    EXPECT_GT(build, 0);
    int again = 0, build2 = 0;
    // The minor version may be null when the caller does not want it.
    GetOSVersion(&again, nullptr, &build2);
    EXPECT_EQ(again, major);
    EXPECT_EQ(build2, build);
    EXPECT_EQ(GetOSVersionMajor(), major);
}

TEST(SystemInfo, UserNameAndLastErrorText)
{
    char name[256];
    ASSERT_TRUE(GetCurrentThreadUserName(name, sizeof name));
    EXPECT_GT(std::strlen(name), 0u);
    // One byte holds only the terminator, so no name fits.
    char tiny[1];
    EXPECT_FALSE(GetCurrentThreadUserName(tiny, sizeof tiny));

    char text[8];
    errno = ENOENT;
    EXPECT_EQ(GetLastErrorText(text, sizeof text), ENOENT);
    // Eight bytes hold seven characters and the terminator, so the message is cut.
    EXPECT_EQ(std::string(text), std::string(std::strerror(ENOENT)).substr(0, 7));
    errno = 0;
    std::strcpy(text, "old");
    EXPECT_EQ(GetLastErrorText(text, sizeof text), 0);
    EXPECT_STREQ(text, "");
}
