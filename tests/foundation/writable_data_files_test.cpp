/*
 * Checks how a program's writable data files reach the user's folder, either extracted from an
 * archive in the program folder or copied from a file an older version left there. Each fixture
 * test works in a temporary tree with its own archive, and notices to the user are caught in
 * globals. The rule running through the tests is that a file the user already has is kept unless
 * the caller asks to overwrite it. The last test checks the real places of the main program and
 * the downloader.
 */
#include "foundation/writable_data_files.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "foundation/error_message_sink.h"
#include "tests/foundation/zip_builder.h"
#include "tests/support/temp_dir.h"

namespace fs = std::filesystem;

namespace {

// The message sink is a plain function pointer that carries no context, so the notice is recorded
// in globals. SetUp clears them for each test.
std::string g_noticeTitle;
std::string g_noticeText;
void RecordNotice(const char* title, const char* text)
{
    g_noticeTitle = title;
    g_noticeText = text;
}

struct WritableFixture : ::testing::Test {
    void SetUp() override
    {
        // Only the program folder is created below. The user folder is left for the tested code to
        // make.
        places = { dir.File("prog"), dir.File("user"), "1_0_5_2" };
        fs::create_directories(places.programFolder);
        // The entry named after the version tag is empty because only its presence counts.
        ASSERT_TRUE(testsupport::WriteZip(dir.File("prog/Kelvane.izf"),
            { { "1_0_5_2", "" }, { "msl.snt", "new list" }, { "notes.txt", "notes" } }));
        g_noticeTitle.clear();
        g_noticeText.clear();
        SetErrorMessageSink(RecordNotice);
    }
    // The sink is shared by the process, so it is removed before other tests run.
    void TearDown() override { SetErrorMessageSink(nullptr); }

    // Built from the places as they are now, so a test changes them before calling this.
    CWritableDataFiles Files(const std::string& archive = "Kelvane.izf") const { return { archive, places }; }

    testsupport::TempDir dir;
    WritableDataPlaces places;
};

TEST_F(WritableFixture, VersionEntryMarksTheArchive)
{
    EXPECT_TRUE(Files().ArchiveHasVersionEntry());
    places.versionTag = "1_0_5_3";
    EXPECT_FALSE(Files().ArchiveHasVersionEntry());
    // An empty tag must not match anything.
    places.versionTag = "";
    EXPECT_FALSE(Files().ArchiveHasVersionEntry());
    places.versionTag = "1_0_5_2";
    EXPECT_FALSE(Files("Missing.izf").ArchiveHasVersionEntry());
    // Starts with a zip signature but has no directory, so opening it fails and the answer is a
    // plain no.
    dir.Write("prog/Damaged.izf", "PK\x03\x04 not really a zip");
    EXPECT_FALSE(Files("Damaged.izf").ArchiveHasVersionEntry());
}

TEST_F(WritableFixture, ExtractsIntoTheWritableFolderKeepingTheUsersFile)
{
    const CWritableDataFiles files = Files();
    // Starts as true so that the check for false shows that the call really set it.
    bool existed = true;
    std::string path;
    // The second argument keeps a file that exists: true leaves the user's copy alone, false
    // overwrites it.
    EXPECT_TRUE(files.ExtractToWritableFolder("msl.snt", true, "lists", &existed, &path));
    EXPECT_FALSE(existed);
    EXPECT_EQ(path, dir.File("user/lists/msl.snt"));
    EXPECT_EQ(dir.Read("user/lists/msl.snt"), "new list");

    dir.Write("user/lists/msl.snt", "the user's list");
    // Cleared so that the check below shows that the path is left alone when the user's file is
    // kept.
    path.clear();
    EXPECT_FALSE(files.ExtractToWritableFolder("msl.snt", true, "lists", &existed, &path));
    EXPECT_TRUE(existed);
    EXPECT_EQ(path, "") << "no extraction was tried";
    EXPECT_EQ(dir.Read("user/lists/msl.snt"), "the user's list");

    EXPECT_TRUE(files.ExtractToWritableFolder("msl.snt", false, "lists"));
    EXPECT_EQ(dir.Read("user/lists/msl.snt"), "new list");

    EXPECT_FALSE(files.ExtractToWritableFolder("absent.snt", false));
    // A failed extraction must not leave an empty file behind.
    EXPECT_FALSE(fs::exists(dir.File("user/absent.snt")));
}

TEST_F(WritableFixture, MigratesAnOlderVersionsFileAndTellsTheUser)
{
    // The archive holds "notes" under the same name, so the content shows which source was used.
    dir.Write("prog/notes.txt", "old notes");
    const CWritableDataFiles files = Files();
    // The third argument asks for the notice checked below.
    EXPECT_TRUE(files.MigrateFromProgramFolder("notes.txt", true, true));
    EXPECT_EQ(dir.Read("user/notes.txt"), "old notes");
    EXPECT_EQ(g_noticeTitle, "Information");
    const std::string oldPath = dir.File("prog/notes.txt"), newPath = dir.File("user/notes.txt");
    EXPECT_EQ(g_noticeText,
        "Existing writable data file " + oldPath + " has been copied to " + newPath
            + " and this software will use the one at " + newPath
            + " from now on (since writable data files should not exist under the 'program files' "
              "directory in Windows Vista and above).");

    // Stands for a user's later changes, which neither call below may overwrite.
    dir.Write("user/notes.txt", "edited notes");
    EXPECT_FALSE(files.MigrateFromProgramFolder("notes.txt", true, false));
    EXPECT_FALSE(files.MigrateFromProgramFolder("notes.txt", false, false)) << "a copy never overwrites";
    EXPECT_EQ(dir.Read("user/notes.txt"), "edited notes");
    EXPECT_FALSE(files.MigrateFromProgramFolder("msl.snt", false, false)) << "not in the program folder";
}

TEST_F(WritableFixture, ProvideIsTrueOnlyForAFileFromTheArchive)
{
    dir.Write("prog/notes.txt", "old notes");
    const CWritableDataFiles files = Files();
    // The older version's file wins over the archive's entry. The user now has the file, yet the
    // result is false because true means only that it came from the archive.
    EXPECT_FALSE(files.ProvideWritableFile("notes.txt", true, false));
    EXPECT_EQ(dir.Read("user/notes.txt"), "old notes");
    EXPECT_TRUE(files.ProvideWritableFile("msl.snt", true, false));
    EXPECT_EQ(dir.Read("user/msl.snt"), "new list");
    // The file exists since the call above, so nothing is extracted.
    EXPECT_FALSE(files.ProvideWritableFile("msl.snt", true, false));
    EXPECT_EQ(g_noticeText, "");
}

TEST_F(WritableFixture, CopiesAProgramFileIntoTheDataFolderOnce)
{
    dir.Write("prog/updatesInfo.bin", "info");
    const CWritableDataFiles files = Files();
    const std::string data = dir.File("data");
    // The data folder does not exist yet, so the copy must create it.
    EXPECT_TRUE(files.CopyProgramFolderFile("updatesInfo.bin", nullptr, data));
    EXPECT_EQ(dir.Read("data/updatesInfo.bin"), "info");
    dir.Write("prog/updatesInfo.bin", "newer");
    // A newer program file does not replace the copy made earlier.
    EXPECT_FALSE(files.CopyProgramFolderFile("updatesInfo.bin", nullptr, data));
    EXPECT_EQ(dir.Read("data/updatesInfo.bin"), "info");
    EXPECT_FALSE(files.CopyProgramFolderFile("none.bin", nullptr, data));
    EXPECT_FALSE(files.CopyProgramFolderFile("updatesInfo.bin", nullptr, ""));
    // Counts the folder's entries: the copied file must be the only one.
    EXPECT_EQ(std::distance(fs::directory_iterator(data), fs::directory_iterator()), 1)
        << "no temporary left";
}

TEST(WritableDataPlacesTest, DownloaderUsesItsOwnSubfolder)
{
    const WritableDataPlaces main = MainProgramDataPlaces("1_0_5_2");
    const WritableDataPlaces downloader = DownloaderDataPlaces("1_0_5_2");
    ASSERT_FALSE(main.writableFolder.empty());
    EXPECT_EQ(downloader.writableFolder, main.writableFolder + "/Pulldock");
    // The downloader's folder must exist once its places have been asked for.
    EXPECT_TRUE(fs::is_directory(downloader.writableFolder));
    EXPECT_EQ(main.programFolder, downloader.programFolder);
    EXPECT_FALSE(main.programFolder.empty());
}

} // namespace
