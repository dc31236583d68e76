#include "foundation/data_folder_claim.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/support/temp_dir.h"

namespace fs = std::filesystem;

namespace {

// A main program asked for the folder it holds, in another spelling (the
// command line's, the setting's, a link), holds it already: a claim made again
// would find the folder taken, by itself, and refuse its own folder.
TEST(DataFolderClaim, CoversItsFolderInEverySpellingAndNoOther)
{
    testsupport::TempDir temp;
    const std::string folder = temp.File("data");
    fs::create_directories(temp.Path() / "data/prices");
    fs::create_directories(temp.Path() / "other");
    fs::create_directory_symlink(temp.Path() / "data", temp.Path() / "link");
    auto claim = DataFolderClaim::Claim(folder, "Kelvane-test");
    ASSERT_NE(claim, nullptr);

    const struct {
        std::string spelling;
        bool covered;
    } cases[] = {
        { folder, true },
        { folder + "/", true },
        { folder + "/./", true },
        { folder + "/prices/..", true },
        { temp.File("other/../data"), true },
        { temp.File("link"), true },
        { temp.File("other"), false },
        { folder + "/prices", false },
        { folder + "2", false },
    };
    for (const auto& c : cases)
        EXPECT_EQ(claim->Covers(c.spelling), c.covered) << c.spelling;
}

} // namespace
