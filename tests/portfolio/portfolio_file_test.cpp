/*
 * Saves and loads portfolio files and checks them down to the byte, against fixtures copied into a
 * temporary folder so that the originals are never written. A file is a header, fixed-size records
 * and then the notes, and StableBytes blanks what differs from one save to the next before two
 * files are compared. Other tests cover damaged, older and newer files, a save that fails halfway,
 * and which portfolio a data folder reopens. That last part works through the registry and the
 * process-wide data directory, so the order of its calls matters.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "foundation/registry_helpers.h"
#include "portfolio/portfolio.h"
#include "portfolio/portfolio_recent_files.h"
#include "pricedata/price_data_library.h"
#include "shell/settings_table.h"
#include "tests/portfolio/portfolio_test_helpers.h"
#include "tests/support/permission_overrides.h"
#include "tests/support/temp_dir.h"

namespace {

// Four more bytes come after the records, ahead of the notes, so an empty portfolio takes 4060 + 4
// = 4064 bytes.
constexpr size_t kHeaderSize = 4060;
constexpr size_t kRecordSize = 1152;

// The file's bytes with those a writer fills at random blanked: the reserved
// values and the filler byte of each 16-bit text character (odd offsets).
std::string StableBytes(std::string bytes, size_t records)
{
    // Setting the lowest bit of the start gives the first odd offset at or after it: 88 becomes
    // 89, the high byte of the first character.
    auto blankOdd = [&](size_t from, size_t to) {
        for (size_t i = from | 1; i < to && i < bytes.size(); i += 2)
            bytes[i] = 0;
    };
    for (size_t i = 8; i < 88 && i < bytes.size(); ++i)
        bytes[i] = 0;
    blankOdd(88, 3016);
    for (size_t r = 0; r < records; ++r) {
        size_t at = kHeaderSize + r * kRecordSize;
        blankOdd(at, at + 264);
        blankOdd(at + 312, at + 952);
    }
    // Skips the four bytes between the records and the notes, which are compared as they are.
    blankOdd(kHeaderSize + records * kRecordSize + 4, bytes.size());
    return bytes;
}

class PortfolioFileTest : public ::testing::Test {
protected:
    // A copy of a fixture in the test's folder, under another name when asked.
    std::string Copy(const std::string& fixture, const std::string& as = {})
    {
        // copy_file throws if the target exists, so one name can be used once in a test unless the
        // file is removed.
        std::string path = dir.File(as.empty() ? fixture : as);
        std::filesystem::copy_file(PortfolioFixture(fixture), path);
        return path;
    }

    testsupport::TempDir dir;
};

} // namespace

TEST_F(PortfolioFileTest, EmptyPortfolioIs4064BytesAndTakesItsFilesName)
{
    CPortfolio p;
    // Save replaces this name with that of the file, without folder or extension. Load does the
    // same below.
    p.SetPortfolioName("Something else");
    std::string path = dir.File("My Fund.kvp");
    ASSERT_EQ(p.Save(path.c_str()), 0);
    EXPECT_STREQ(p.GetPortfolioName(), "My Fund");
    EXPECT_EQ(std::filesystem::file_size(path), 4064U);

    CPortfolio loaded;
    EXPECT_EQ(loaded.Load(PortfolioFixture("empty.kvp").c_str()), PortfolioLoad::Loaded);
    EXPECT_EQ(loaded.GetRecordCount(), 0);
    EXPECT_EQ(loaded.GetNotes(), nullptr);
    EXPECT_STREQ(loaded.GetPortfolioName(), "empty");
    // The two portfolios have different names, and so different name fields. The comparison starts
    // behind that field.
    EXPECT_EQ(StableBytes(FileBytes(path), 0).substr(488),
        StableBytes(FileBytes(PortfolioFixture("empty.kvp")), 0).substr(488));
}

TEST_F(PortfolioFileTest, LoadedFilesSaveBackByteForByte)
{
    for (auto [fixture, records] : { std::pair { "one_record.kvp", 1 }, { "with_notes.kvp", 3 } }) {
        SCOPED_TRACE(fixture);
        // Saved under the name its header holds, so the name field stays as it was.
        std::string path = Copy(fixture, "Household.kvp");
        // Read before the save, which writes over this same path.
        std::string original = FileBytes(path);
        CPortfolio p;
        ASSERT_EQ(p.Load(path.c_str()), PortfolioLoad::Loaded);
        EXPECT_EQ(p.GetRecordCount(), records);
        ASSERT_EQ(p.SaveToCurrentFile(), 0);
        std::string saved = FileBytes(path);
        EXPECT_EQ(saved.size(), original.size());
        EXPECT_TRUE(StableBytes(saved, records) == StableBytes(original, records));
        // The next fixture is copied to the same name, and the copy would fail if this one were
        // still there.
        std::filesystem::remove(path);
    }
}

TEST_F(PortfolioFileTest, FieldsReadAsTheLayoutPlacesThem)
{
    CPortfolio p;
    ASSERT_EQ(p.Load(PortfolioFixture("with_notes.kvp").c_str()), PortfolioLoad::Loaded);
    EXPECT_STREQ(p.GetBrokerName(), "Acme Brokers");
    EXPECT_STREQ(p.GetComments(), "Kept since 2001");
    EXPECT_STREQ(p.GetEmail(), "desk@acme.example");
    EXPECT_STREQ(p.GetAccountPassword(), "secret");
    EXPECT_STREQ(p.GetNotes(), "Long-term holdings.\r\nReview in spring.");
    // GetRecord takes a position counted from 0, while the links between records hold record IDs:
    // the cash record at position 1 and the sale at position 2 both point to ID 1.
    const CPMSRecord* buy = p.GetRecord(0);
    EXPECT_STREQ(buy->GetCode(), "AAA");
    EXPECT_STREQ(buy->GetTransactionTime(), "10:30");
    EXPECT_EQ(buy->GetNumberOfShares(), 1000);
    EXPECT_DOUBLE_EQ(buy->GetStopLossValue(), 225.0);
    EXPECT_TRUE(buy->GetHasRelatedCashRecords());
    EXPECT_EQ(p.GetRecord(1)->GetAutoCashRecordGroupRecordID(), 1);
    EXPECT_DOUBLE_EQ(p.GetRecord(1)->GetCashAmount(), -2500.0);
    EXPECT_EQ(p.GetRecord(2)->GetInitialBuyTransactionID(), 1);

    CPortfolio charges;
    ASSERT_EQ(charges.Load(PortfolioFixture("one_record.kvp").c_str()), PortfolioLoad::Loaded);
    EXPECT_DOUBLE_EQ(charges.GetPurchaseCharge(), 12.5);
    EXPECT_DOUBLE_EQ(charges.GetSellCharge(), 9.95);
}

TEST_F(PortfolioFileTest, VersionOneFilesLoadAndSaveAsVersionTwo)
{
    std::string path = Copy("version1.kvp");
    CPortfolio p;
    ASSERT_EQ(p.Load(path.c_str()), PortfolioLoad::Loaded);
    ASSERT_EQ(p.GetRecordCount(), 2);
    EXPECT_STREQ(p.GetRecord(0)->GetCode(), "ABCDEFG");
    EXPECT_STREQ(p.GetRecord(0)->GetName(), "Beta Mining");
    EXPECT_DOUBLE_EQ(p.GetRecord(1)->GetCashAmount(), 100.0);
    EXPECT_STREQ(p.GetNotes(), "old notes");
    EXPECT_STREQ(p.GetBrokerAddress(), "1 High Street, Anytown");

    ASSERT_EQ(p.SaveToCurrentFile(), 0);
    // Two records of the current size, and the nine characters of "old notes" at two bytes each:
    // 4064 + 2304 + 18 = 6386.
    EXPECT_EQ(std::filesystem::file_size(path), 4064U + 2 * 1152 + 2 * 9);
    CPortfolio again;
    ASSERT_EQ(again.Load(path.c_str()), PortfolioLoad::Loaded);
    EXPECT_STREQ(again.GetRecord(0)->GetCode(), "ABCDEFG");
    EXPECT_STREQ(again.GetNotes(), "old notes");
}

// Files turned down outright leave the portfolio empty and without a path. A truncated one keeps
// its whole records and its path, but is marked as loaded in part, and that mark blocks saving
// back until the user agrees or picks another name.
TEST_F(PortfolioFileTest, FilesThatCannotBeReadWholeSayWhyAndAreLeftAlone)
{
    struct Case {
        const char* fixture;
        PortfolioLoad result;
        int records;
    } cases[] = {
        { "wrong_magic.kvp", PortfolioLoad::NotAPortfolio, 0 },
        { "newer_version.kvp", PortfolioLoad::NewerVersion, 0 },
        { "ten_thousand.kvp", PortfolioLoad::TooManyRecords, 0 },
        { "truncated.kvp", PortfolioLoad::Truncated, 2 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fixture);
        std::string path = Copy(c.fixture);
        std::string original = FileBytes(path);
        CPortfolio p;
        EXPECT_EQ(p.Load(path.c_str()), c.result);
        EXPECT_EQ(p.GetRecordCount(), c.records);
        bool partial = c.result == PortfolioLoad::Truncated;
        EXPECT_EQ(p.LoadedInPart(), partial);
        EXPECT_EQ(p.GetFilePath()[0] != '\0', partial);
        // The two sides must differ. After a partial load the save is refused with a nonzero
        // result. After a rejected file there is no current path, and the call returns 0 without
        // touching the file.
        EXPECT_NE(p.SaveToCurrentFile() == 0, partial);
        EXPECT_EQ(FileBytes(path), original);
        if (partial) {
            // Saved under another name, it is that whole file's from then on.
            const std::string other = dir.File("elsewhere.kvp");
            EXPECT_EQ(p.Save(other.c_str()), 0);
            EXPECT_FALSE(p.LoadedInPart());
            EXPECT_EQ(p.SaveToCurrentFile(), 0);
            EXPECT_EQ(FileBytes(path), original);
            CPortfolio replaced;
            ASSERT_EQ(replaced.Load(path.c_str()), PortfolioLoad::Truncated);
            // With this consent the cut file is replaced by a whole one holding just the two
            // records that were read: 4064 + 2304 = 6368 bytes.
            replaced.AllowSaveOverPartialFile();
            EXPECT_EQ(replaced.SaveToCurrentFile(), 0);
            EXPECT_EQ(std::filesystem::file_size(path), 4064U + 2 * 1152);
        }
    }
    CPortfolio missing;
    EXPECT_EQ(missing.Load(dir.File("none.kvp").c_str()), PortfolioLoad::CannotOpen);
    EXPECT_EQ(missing.Load(nullptr), PortfolioLoad::CannotOpen);
}

// Sales and cash records refer to a purchase by its ID, so two purchases with one ID could not be
// told apart.
TEST_F(PortfolioFileTest, BuysSharingAnIdLoadOnlyTheFirst)
{
    CPortfolio p;
    ASSERT_EQ(p.Load(PortfolioFixture("duplicate_buy_ids.kvp").c_str()), PortfolioLoad::Loaded);
    ASSERT_EQ(p.GetRecordCount(), 1);
    EXPECT_EQ(p.GetRecord(0)->GetRecordID(), 1);
}

TEST_F(PortfolioFileTest, AFailedSaveLeavesTheOldFileWhole)
{
    std::string path = Copy("with_notes.kvp");
    std::string original = FileBytes(path);
    CPortfolio p;
    ASSERT_EQ(p.Load(path.c_str()), PortfolioLoad::Loaded);
    // Makes the portfolio in memory differ from the file, so a save that got through would show in
    // the bytes.
    p.DeleteRecord(0);
    // Without write permission on the folder no file can be created, renamed or replaced in it,
    // though the portfolio file itself could still be opened for writing. The save has to fail
    // before it touches the old file.
    std::filesystem::permissions(
        dir.Path(), std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    {
        testsupport::WithoutPermissionOverrides noOverrides;
        EXPECT_NE(p.SaveToCurrentFile(), 0);
    }
    // Given back before the checks, and so that the temporary folder can be removed at the end.
    std::filesystem::permissions(dir.Path(), std::filesystem::perms::owner_all);
    EXPECT_EQ(FileBytes(path), original);
    // One entry means that the failed save left no half-written file beside the old one.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 1);
}

TEST_F(PortfolioFileTest, LongNotesKeepEveryCharacter)
{
    std::string notes;
    // 70000 is more than a 16-bit length can hold (65535), and the repeating alphabet shows up a
    // lost or shifted character.
    for (int i = 0; i < 70000; ++i)
        notes += static_cast<char>('a' + i % 26);
    CPortfolio p;
    p.SetNotes(notes.c_str());
    std::string path = dir.File("notes.kvp");
    ASSERT_EQ(p.Save(path.c_str()), 0);
    CPortfolio loaded;
    ASSERT_EQ(loaded.Load(path.c_str()), PortfolioLoad::Loaded);
    EXPECT_EQ(std::string(loaded.GetNotes()), notes);
    // Empty notes are stored as none: the getter gives null, not an empty string.
    p.SetNotes("");
    EXPECT_EQ(p.GetNotes(), nullptr);
}

// Each data folder reopens its own last portfolio: a second main program on
// another folder must not open (and later save over) the first one's. The one
// setting of earlier versions counts only for the folder its file is of.
TEST_F(PortfolioFileTest, LastPortfolioFileIsTheOneOfThisDataFolderElseTheDefault)
{
    testsupport::TempDir other;
    const std::string a = dir.Path().string();
    const std::string b = other.Path().string();
    // Switches the data directory for the whole process and leaves it switched, so each call also
    // decides which folder later calls act for.
    const auto last = [](const std::string& folder) {
        EXPECT_TRUE(SetDataDirectory(folder.c_str()));
        char path[512];
        EXPECT_TRUE(CPortfolio::GetLastPortfolioFilePath(path, sizeof path));
        return std::string(path);
    };
    const auto defaultOf = [](const std::string& folder) { return folder + "/portfolios/Portfolio.kvp"; };
    EXPECT_EQ(last(a), defaultOf(a));

    // Stored by an earlier version: A's file, whichever folder opened it.
    SetRegValue(HKEY_CURRENT_USER, kKelvaneSettingsKey, "PortfolioManagerLastPortfolioFile",
        (a + "/portfolios/Cut.kvp").c_str());
    EXPECT_EQ(last(a), a + "/portfolios/Cut.kvp");
    EXPECT_EQ(last(b), defaultOf(b));

    // Opened from now on: each folder keeps its own, a file of another folder too.
    SetDataDirectory(b.c_str());
    portfolio_recent_files::SetLastPortfolioFile(a + "/portfolios/Cut.kvp");
    SetDataDirectory(a.c_str());
    portfolio_recent_files::SetLastPortfolioFile(a + "/portfolios/Growth.kvp");
    // The folder's own entry now wins over the older single setting, which still names Cut.kvp.
    EXPECT_EQ(last(a), a + "/portfolios/Growth.kvp");
    EXPECT_EQ(last(b), a + "/portfolios/Cut.kvp");
    EXPECT_EQ(last(b + "/../" + std::filesystem::path(b).filename().string()), a + "/portfolios/Cut.kvp")
        << "every spelling of a folder is one";

    char path[512];
    // A buffer of 8 holds seven characters and the terminating null. A cut path still counts as
    // success, but a null buffer does not.
    ASSERT_TRUE(CPortfolio::GetLastPortfolioFilePath(path, 8));
    EXPECT_EQ(std::string(path), a.substr(0, 7)) << "cut to the buffer";
    EXPECT_FALSE(CPortfolio::GetLastPortfolioFilePath(nullptr, 8));
}
