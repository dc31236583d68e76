/*
 * Checks which folder the program picks for its runtime files, with XDG_RUNTIME_DIR pointed at a
 * temporary directory while a test runs. The first test takes the plain case and reads the
 * folder's mode from disk. The second puts something unfit at the expected path and requires
 * another folder to be chosen.
 */
#include "platform/runtime_folder.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>

#include "tests/support/scoped_env.h"
#include "tests/support/temp_dir.h"

namespace fs = std::filesystem;

namespace {

// Each test plants its own things in a runtime folder of its own.
class RuntimeFolder : public ::testing::Test {
protected:
    // Must stay above m_env: members are built in this order, and m_env reads this path while it
    // is built.
    testsupport::TempDir m_runtime;
    testsupport::ScopedEnv m_env { "XDG_RUNTIME_DIR", m_runtime.Path().c_str() };
};

} // namespace

TEST_F(RuntimeFolder, IsAPrivateFolderUnderTheRuntimeDirectory)
{
    std::string expected = std::string(std::getenv("XDG_RUNTIME_DIR")) + "/kelvane";
    ASSERT_EQ(platform::RuntimeFolder(), expected);
    struct stat info { };
    ASSERT_EQ(stat(expected.c_str(), &info), 0);
    EXPECT_TRUE(S_ISDIR(info.st_mode));
    EXPECT_EQ(info.st_mode & 0777, 0700u);
}

TEST_F(RuntimeFolder, AFolderOthersCouldReachIsNeverUsed)
{
    fs::path runtime = std::getenv("XDG_RUNTIME_DIR");
    fs::path target = runtime / "elsewhere";
    fs::create_directories(target);
    // Owner-only rights let the target itself pass a check of its mode, so the link case turns on
    // the link alone.
    fs::permissions(target, fs::perms::owner_all);

    struct Case {
        const char* name;
        void (*plant)(const fs::path& folder, const fs::path& target);
    };
    const Case cases[] = {
        { "symbolic link",
            [](const fs::path& folder, const fs::path& target) {
                fs::create_directory_symlink(target, folder);
            } },
        { "open to the group",
            [](const fs::path& folder, const fs::path&) {
                fs::create_directory(folder);
                // Set explicitly, because the mode that create_directory gives is cut by the
                // umask.
                fs::permissions(folder, fs::perms::owner_all | fs::perms::group_all);
            } },
        { "a plain file",
            [](const fs::path& folder, const fs::path&) { std::fclose(std::fopen(folder.c_str(), "w")); } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::path folder = runtime / "kelvane";
        // On a symbolic link this removes the link and leaves its target, which later cases still
        // compare with.
        fs::remove_all(folder);
        c.plant(folder, target);
        std::string chosen = platform::RuntimeFolder();
        EXPECT_NE(chosen, folder.string());
        // Comparing names would miss another path that leads to the same target, so links are
        // resolved first.
        EXPECT_NE(fs::weakly_canonical(chosen), fs::weakly_canonical(target));
    }
}
