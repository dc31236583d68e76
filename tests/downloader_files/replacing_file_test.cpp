/*
 * Checks that new content reaches the target only at Commit, and that a dropped write leaves
 * neither a change nor a stray file beside it.
 */
#include "downloader/files/replacing_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>

#include "tests/support/temp_dir.h"

TEST(ReplacingFile, ReplacesOnlyOnCommitWithTheUsualMode)
{
    testsupport::TempDir dir;
    std::string path = dir.Write("list.bin", "old");
    {
        ReplacingFile file(path);
        ASSERT_TRUE(file.Open());
        ASSERT_TRUE(file.Write("new", 3));
        EXPECT_EQ(dir.Read("list.bin"), "old");
    } // dropped without Commit
    EXPECT_EQ(dir.Read("list.bin"), "old");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 1);

    ASSERT_TRUE(WriteFileReplacing(path.c_str(), "new"));
    EXPECT_EQ(dir.Read("list.bin"), "new");
    // The mask can only be read by setting it, so it is put back at once. With a mask of 022 the
    // file must end up as 0644.
    mode_t mask = umask(0);
    umask(mask);
    struct stat st { };
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0666 & ~mask);

    EXPECT_FALSE(WriteFileReplacing(dir.File("no/such/folder/x").c_str(), "x"));
    EXPECT_FALSE(WriteFileReplacing(nullptr, "x"));
}
