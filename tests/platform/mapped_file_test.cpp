#include "platform/mapped_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/support/temp_dir.h"

namespace {

std::string Bytes(const platform::MappedFile& file)
{
    return std::string(static_cast<const char*>(file.Data()), file.Size());
}

TEST(MappedFile, GivesTheBytesOrSaysWhyNot)
{
    testsupport::TempDir dir;
    const std::string bytes("cache\0with\xff"
                            "bytes",
        16);
    struct Case {
        const char* what;
        std::string path;
        platform::MappedFile::Result result;
        std::string bytes;
    };
    const Case cases[] = {
        { "a file", dir.Write("data.bin", bytes), platform::MappedFile::Result::Ok, bytes },
        { "an empty file", dir.Write("empty.bin", ""), platform::MappedFile::Result::Ok, "" },
        { "no file", dir.File("missing.bin"), platform::MappedFile::Result::Missing, "" },
        { "a folder", dir.Path().string(), platform::MappedFile::Result::Unreadable, "" },
    };
    platform::MappedFile file;
    for (const Case& c : cases) {
        // One object reused: each open lets the earlier mapping go.
        EXPECT_EQ(file.Open(c.path), c.result) << c.what;
        EXPECT_EQ(Bytes(file), c.bytes) << c.what;
    }
}

// The programs replace a file by renaming a new one over it: a mapping made
// before keeps the contents it was made with.
TEST(MappedFile, KeepsItsContentsWhenTheFileIsReplaced)
{
    testsupport::TempDir dir;
    const std::string path = dir.Write("kvprices.cache", "old contents");
    platform::MappedFile file;
    ASSERT_EQ(file.Open(path), platform::MappedFile::Result::Ok);
    std::filesystem::rename(dir.Write("kvprices.cache.tmp", "new and longer contents"), path);
    EXPECT_EQ(Bytes(file), "old contents");
    ASSERT_EQ(file.Open(path), platform::MappedFile::Result::Ok);
    EXPECT_EQ(Bytes(file), "new and longer contents");
}

} // namespace
