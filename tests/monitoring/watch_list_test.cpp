/*
 * Checks the list of watched securities in memory and as a file. The first tests cover how ids are
 * given out, how entries are replaced and how records are cut and copied. The file tests load
 * fixtures of both layouts, save them and compare the bytes, then try damaged, foreign and
 * unreachable files. Load and Save share the list's current file name, and the tests follow when a
 * call replaces that name and when it must leave it alone.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "foundation/cdate.h"
#include "monitoring/watch_list.h"
#include "tests/monitoring/monitoring_test_helpers.h"
#include "tests/portfolio/portfolio_test_helpers.h"
#include "tests/support/temp_dir.h"

namespace {

CWatchRecord MakeEntry(const char* name, const char* code, const CPriceAlert* alert = nullptr)
{
    CWatchRecord entry;
    entry.Set(name, code, alert, CDate("12/03/2007"));
    return entry;
}

// Joins the ids in list order, as in "1,3,4", so that one comparison checks the ids, the order and
// the count.
std::string Ids(const CWatchList& list)
{
    std::string ids;
    for (int i = 0; i < list.GetCount(); ++i)
        ids += (ids.empty() ? "" : ",") + std::to_string(list.GetAt(i)->GetId());
    return ids;
}

TEST(WatchList, IdsAreTheLargestPlusOneAndDeletesKeepTheOrder)
{
    CWatchList list;
    EXPECT_EQ(list.GetNextId(), 1);
    for (const char* code : { "A", "B", "C", "D" })
        list.Add(MakeEntry(code, code));
    // Ids 1 to 4 are in use. Deleting 2 leaves a gap that is not filled: the next entry gets 4 + 1
    // = 5. Once 5 and 4 are deleted the largest is 3, so 4 is given out again; an id is unique in
    // the list but not over time.
    EXPECT_TRUE(list.DeleteById(2));
    EXPECT_FALSE(list.DeleteById(2));
    EXPECT_EQ(Ids(list), "1,3,4");
    EXPECT_STREQ(list.GetAt(1)->GetCode(), "C");
    EXPECT_EQ(list.Add(MakeEntry("E", "E")), 5);
    EXPECT_TRUE(list.DeleteById(5));
    EXPECT_TRUE(list.DeleteById(4));
    EXPECT_EQ(list.GetNextId(), 4);
    EXPECT_EQ(list.FindById(0), nullptr);
    EXPECT_EQ(list.IndexOfId(-1), -1);
    EXPECT_EQ(list.GetAt(list.GetCount()), nullptr);

    CPriceAlert alert = MakeAlert(6, 0, 0, 0, 0, 0, "Latest");
    // Replace returns the entry's index, not its id: with ids 1 and 3 left, id 3 is at index 1.
    // The new record takes over the old id, and an unknown id gives -1.
    EXPECT_EQ(list.Replace(3, MakeEntry("New C", "NC", &alert)), 1);
    EXPECT_EQ(list.FindById(3)->GetId(), 3);
    EXPECT_STREQ(list.FindById(3)->GetAlertName(), "Latest");
    EXPECT_EQ(list.Replace(99, MakeEntry("X", "X")), -1);
    EXPECT_EQ(list.GetMaxAlertNameLength(), 6);
}

TEST(WatchList, AddStopsAtTheMostAFileCanBeLoadedWith)
{
    CWatchList list;
    for (int i = 0; i < CWatchList::kMaxEntries; ++i)
        ASSERT_NE(list.Add(MakeEntry("S", "S")), 0);
    // Ids start at 1, which leaves 0 free to mean that the entry was refused.
    EXPECT_EQ(list.Add(MakeEntry("S", "S")), 0);
    EXPECT_EQ(list.GetCount(), CWatchList::kMaxEntries);
}

TEST(WatchRecord, FieldsAreCutAndCopiesCarryTheirOwnAlert)
{
    CPriceAlert alert = MakeAlert(1, 2, 5, 0, 0, 0, "Up");
    CWatchRecord entry = MakeEntry(std::string(100, 'n').c_str(), std::string(40, 'c').c_str(), &alert);
    // The name field has 80 bytes and the code field 28, each with its closing zero, so 79 and 27
    // characters remain of the 100 and 40 given.
    EXPECT_EQ(std::strlen(entry.GetName()), 79u);
    EXPECT_EQ(std::strlen(entry.GetCode()), 27u);
    EXPECT_STREQ(entry.GetDateAdded().CharDate(), "12/03/2007");
    CWatchRecord copy = entry;
    // Renaming the alert of the source must not show in the copy, which it would if both records
    // pointed at one alert. Assigning a record without an alert must also drop the one the copy
    // held.
    entry.GetAlert()->SetName("Changed");
    EXPECT_STREQ(copy.GetAlertName(), "Up");
    copy = MakeEntry("No alert", "NA");
    EXPECT_STREQ(copy.GetAlertName(), "None");
    EXPECT_FALSE(copy.IsAlertTriggered());
}

// GoogleTest builds a new fixture object for each test, so each starts with its own temporary
// folder and no files from another test.
class WatchListFileTest : public ::testing::Test {
protected:
    testsupport::TempDir m_dir;
};

TEST_F(WatchListFileTest, VersionTwoFixtureLoadsWithNewIdsAndSavesStably)
{
    CWatchList list;
    ASSERT_EQ(list.Load(WatchListFixture("three_entries_v2.wl").c_str()), WatchListLoad::Loaded);
    ASSERT_EQ(list.GetCount(), 3);
    EXPECT_EQ(Ids(list), "1,2,3");
    EXPECT_STREQ(list.GetAt(0)->GetName(), "Alpha Mining");
    EXPECT_STREQ(list.GetAt(0)->GetAlertName(), "None");
    EXPECT_STREQ(list.GetAt(1)->GetCode(), "BFD.L");
    const CPriceAlert* dip = list.GetAt(1)->GetAlert();
    ASSERT_NE(dip, nullptr);
    EXPECT_STREQ(dip->GetName(), "Dip 9");
    EXPECT_EQ(dip->GetKind(), 2);
    EXPECT_EQ(dip->GetDirection(), 1);
    EXPECT_EQ(dip->GetValue(), 9.0);
    // A has-alert field above 1 still carries an alert.
    const CPriceAlert* crossing = list.GetAt(2)->GetAlert();
    ASSERT_NE(crossing, nullptr);
    EXPECT_EQ(crossing->GetName(), nullptr);
    EXPECT_EQ(crossing->GetMA2Period(), 5.0);
    EXPECT_EQ(crossing->GetMA2Type(), 2);
    EXPECT_STREQ(list.GetAt(2)->GetDateAdded().CharDate(), "07/03/2007");

    const std::string saved = m_dir.File("saved.wl");
    // The header takes 12 bytes and an entry without an alert 628. An alert adds 296 plus its name
    // and closing zero: "Dip 9" makes 628 + 296 + 6 = 930, and the nameless one 628 + 296 = 924.
    // Together 12 + 628 + 930 + 924 = 2494.
    EXPECT_EQ(list.Save(saved.c_str()), 2494);
    EXPECT_EQ(list.GetFileName(), saved);
    CWatchList again;
    ASSERT_EQ(again.Load(saved.c_str()), WatchListLoad::Loaded);
    const std::string resaved = m_dir.File("resaved.wl");
    ASSERT_NE(again.Save(resaved.c_str()), 0);
    EXPECT_EQ(FileBytes(saved), FileBytes(resaved));
    // Ids renumbered, the has-alert field written as 1; every other byte as in the fixture.
    std::string expected = FileBytes(WatchListFixture("three_entries_v2.wl"));
    const int32_t ids[] = { 1, 2, 3 };
    // An entry's id is its first field, so these offsets are also where the entries start. The
    // has-alert field follows the id (4), name (80) and code (28), which puts it 112 bytes into
    // the entry.
    const size_t starts[] = { 12, 12 + 628, 12 + 628 + 930 };
    for (int i = 0; i < 3; ++i)
        std::memcpy(expected.data() + starts[i], &ids[i], 4);
    expected[starts[2] + 4 + 80 + 28] = 1;
    EXPECT_EQ(FileBytes(saved), expected);
}

TEST_F(WatchListFileTest, VersionOneFixtureLoadsItsShortCodesAndIsWrittenAsVersionTwo)
{
    CWatchList list;
    ASSERT_EQ(list.Load(WatchListFixture("two_entries_v1.wl").c_str()), WatchListLoad::Loaded);
    ASSERT_EQ(list.GetCount(), 2);
    EXPECT_STREQ(list.GetAt(0)->GetCode(), "DEL");
    EXPECT_STREQ(list.GetAt(1)->GetCode(), "EPSILON8");
    EXPECT_STREQ(list.GetAt(1)->GetAlertName(), "Latest");
    const std::string saved = m_dir.File("v2.wl");
    ASSERT_NE(list.Save(saved.c_str()), 0);
    const std::string bytes = FileBytes(saved);
    EXPECT_EQ(bytes.size(), 12u + 628 + 628 + 296 + 7);
    // The length is given because the text holds zero bytes, at which a plain C string would end.
    // The byte after the first four is the version, now 2 although a version 1 file was loaded.
    EXPECT_EQ(bytes.substr(0, 8), std::string("\xBD\x33\xAF\x12\x02\0\0\0", 8));
    EXPECT_EQ(bytes.substr(12 + 4 + 80, 28), std::string("DEL") + std::string(25, '\0'));
    CWatchList again;
    ASSERT_EQ(again.Load(saved.c_str()), WatchListLoad::Loaded);
    EXPECT_STREQ(again.GetAt(1)->GetCode(), "EPSILON8");
}

TEST_F(WatchListFileTest, DamagedFilesKeepTheEntriesBeforeTheDamage)
{
    // The cuts are counted from the entry sizes: 12 + 627 is one byte short of the first entry, so
    // none is kept, while 12 + 628 holds exactly one. The last case keeps 1989 of 2494 bytes,
    // which ends 419 bytes into the third entry and leaves two.
    const std::string whole = FileBytes(WatchListFixture("three_entries_v2.wl"));
    const struct {
        const char* what;
        std::string bytes;
        int entries;
    } cases[] = {
        { "alert name length of 5000", FileBytes(WatchListFixture("damaged_name_length.wl")), 1 },
        { "count of 10000", FileBytes(WatchListFixture("too_many.wl")), 0 },
        { "cut in the count", whole.substr(0, 10), 0 },
        { "cut in the first entry's notes", whole.substr(0, 12 + 627), 0 },
        { "cut after the first entry", whole.substr(0, 12 + 628), 1 },
        { "cut in the second entry's alert", whole.substr(0, 12 + 628 + 200), 1 },
        { "cut in the last entry's date", whole.substr(0, whole.size() - 505), 2 },
    };
    for (const auto& c : cases) {
        CWatchList list;
        // The entry put in beforehand shows that a damaged file still replaces the list's
        // contents, even when nothing could be read from it. The list also takes the damaged
        // file's name.
        list.Add(MakeEntry("Stale", "STALE"));
        const std::string path = m_dir.Write("damaged.wl", c.bytes);
        EXPECT_EQ(list.Load(path.c_str()), WatchListLoad::Damaged) << c.what;
        EXPECT_EQ(list.GetCount(), c.entries) << c.what;
        for (int i = 0; i < list.GetCount(); ++i)
            EXPECT_STRNE(list.GetAt(i)->GetCode(), "STALE") << c.what;
        EXPECT_EQ(list.GetFileName(), path) << c.what;
    }
}

TEST_F(WatchListFileTest, ForeignOrLaterFilesLeaveTheListAndItsFileAlone)
{
    CWatchList list;
    list.Add(MakeEntry("Kept", "KEPT"));
    const std::string own = m_dir.File("own.wl");
    // Saving first gives the list a file name of its own, so the test can see that a refused load
    // changes neither the entries nor that name.
    ASSERT_NE(list.Save(own.c_str()), 0);
    for (const char* name : { "foreign.wl", "later_version.wl" }) {
        EXPECT_EQ(list.Load(WatchListFixture(name).c_str()), WatchListLoad::NotAWatchList) << name;
        EXPECT_EQ(list.GetCount(), 1) << name;
        EXPECT_EQ(list.GetFileName(), own) << name;
    }
    EXPECT_EQ(list.Load(m_dir.File("missing.wl").c_str()), WatchListLoad::CannotOpen);
    EXPECT_EQ(list.Load(nullptr), WatchListLoad::CannotOpen);
    EXPECT_EQ(list.GetCount(), 1);
}

TEST_F(WatchListFileTest, EmptyListsAreTwelveBytesAndAFailedSaveKeepsTheOldFile)
{
    CWatchList list;
    // Without an earlier load or save there is no current file, so nothing is written and the
    // result is 0.
    EXPECT_EQ(list.SaveToCurrentFile(), 0);
    const std::string path = m_dir.File("empty.wl");
    EXPECT_EQ(list.Save(path.c_str()), 12);
    EXPECT_EQ(FileBytes(path), FileBytes(WatchListFixture("empty_v2.wl")));
    list.Add(MakeEntry("One", "ONE"));
    ASSERT_EQ(list.Load(path.c_str()), WatchListLoad::Loaded);
    EXPECT_EQ(list.GetCount(), 0);

    // A folder in the way of the rename: the save fails and the old name stays.
    const std::string blocked = m_dir.File("blocked.wl");
    std::filesystem::create_directory(blocked);
    list.Add(MakeEntry("One", "ONE"));
    EXPECT_EQ(list.Save(blocked.c_str()), 0);
    EXPECT_EQ(list.GetFileName(), path);
    EXPECT_EQ(list.Save(m_dir.File("no/such/folder.wl").c_str()), 0);
    // The list holds one entry by now, so a file still 12 bytes long shows that neither failed
    // save touched it.
    EXPECT_EQ(FileBytes(path).size(), 12u);
}

TEST_F(WatchListFileTest, ShortNameIsTheFileNameWithoutFolderOrExtension)
{
    CWatchList list;
    char name[64];
    EXPECT_EQ(list.GetShortName(name, sizeof name), 0);
    ASSERT_NE(list.Save(m_dir.File("Mining Shares.wl").c_str()), 0);
    // The result is the length of the name, 13 for "Mining Shares", and 0 while the list has no
    // file.
    EXPECT_EQ(list.GetShortName(name, sizeof name), 13);
    EXPECT_STREQ(name, "Mining Shares");
}

} // namespace
