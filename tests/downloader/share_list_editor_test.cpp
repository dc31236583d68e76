/*
 * Drives CShareListEditor against real files in a temporary folder and judges it by its rows and
 * by the text left on disk. The usual path is Load, then adding or removing rows in memory, then
 * Save, which merges them with what the file holds by then. AddToWorkingListFile is the other way
 * to disk: it appends at once and needs no Load. A row's master index ties it to the name table; a
 * negative one means it has no entry there. The last test leaves the editor aside and checks which
 * date ranges count as a usable history.
 */
#include "downloader/share_list_editor.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "downloader/list_editor_downloads.h"
#include "foundation/cdate.h"
#include "tests/support/permission_overrides.h"
#include "tests/support/temp_dir.h"

using testsupport::TempDir;

namespace {

// A master list, and a working list holding one of its entries, a code it does
// not offer and a one-character name.
struct Lists {
    TempDir dir;
    CNameTable master;
    std::string path;
    Lists()
    {
        dir.Write("msl.snt", "VOD,Vodafone\nBP.,BP\nXY,Z\nBARC,Barclays\n");
        master.LoadCodeNameText(dir.File("msl.snt").c_str());
        path = dir.Write("wl/CodeNameList.txt", "Q,A\nVOD,Vodafone\nZZZ,Unknown Co\n");
    }
};

// The star marks a row without a master entry, so one comparison checks the codes, their order and
// the matching.
std::vector<std::string> Codes(const CShareListEditor& editor)
{
    std::vector<std::string> codes;
    for (const auto& row : editor.Own())
        codes.push_back(row.code + (row.master >= 0 ? "" : "*"));
    return codes;
}

} // namespace

TEST(ShareListEditor, AListTheMasterDoesNotFullyOfferSurvivesOKUnchanged)
{
    Lists lists;
    CShareListEditor editor(&lists.master, lists.path);
    editor.Load();
    EXPECT_EQ(Codes(editor), (std::vector<std::string> { "Q*", "VOD", "ZZZ*" }));
    EXPECT_FALSE(editor.HasListChanged());
    // Offered by name, without the entries whose names are too short.
    ASSERT_EQ(editor.Available().size(), 3u);
    // Names are ordered by character code: the P of BP (80) comes before the first a of Barclays
    // (97). Vodafone counts among the three although VOD is already in the working list.
    EXPECT_STREQ(lists.master.GetName(editor.Available()[0]), "BP");
    std::string problem;
    ASSERT_TRUE(editor.Save(&problem)) << problem;
    EXPECT_EQ(lists.dir.Read("wl/CodeNameList.txt"), "Q,A\nVOD,Vodafone\nZZZ,Unknown Co\n");
}

TEST(ShareListEditor, TheBackupKeepsTheListAsItWasBeforeTheFirstSave)
{
    Lists lists;
    const std::string original = lists.dir.Read("wl/CodeNameList.txt");
    // The second round loads a list that already holds BARC, so a backup made anew by its save
    // would differ from the original text.
    for (const char* code : { "BARC", "BP." }) {
        CShareListEditor editor(&lists.master, lists.path);
        editor.Load();
        editor.AddMaster(lists.master.FindCode(code));
        ASSERT_TRUE(editor.Save(nullptr));
    }
    EXPECT_EQ(lists.dir.Read("wl/CodeNameList.txt_backup"), original);
    EXPECT_NE(lists.dir.Read("wl/CodeNameList.txt").find("BP.,BP\n"), std::string::npos);
}

TEST(ShareListEditor, TypedCodesAreUpperCasedAndUnsafeOnesRefused)
{
    Lists lists;
    CShareListEditor editor(&lists.master, lists.path);
    editor.Load();
    // A comma would split the code,name line of the list file, and 28 characters are too many. The
    // code zzz fails because it becomes ZZZ, which is already listed, while new.l shows that a dot
    // inside a code is allowed.
    struct Case {
        const char* code;
        bool added;
    } cases[] = { { "../etc", false }, { "A/B", false }, { "A,B", false }, { "..", false }, { "ab c", false },
        { "abcdefghijklmnopqrstuvwxyz01", false }, { "zzz", false }, { "new.l", true } };
    for (const Case& c : cases) {
        std::string problem;
        EXPECT_EQ(editor.AddTyped(c.code, "Some Name", &problem), c.added) << c.code;
        EXPECT_EQ(problem.empty(), c.added) << c.code;
    }
    EXPECT_EQ(Codes(editor), (std::vector<std::string> { "NEW.L*", "Q*", "VOD", "ZZZ*" }));
    EXPECT_FALSE(CShareListEditor::CanAddTyped("N", "Name"));
    EXPECT_FALSE(CShareListEditor::CanAddTyped("NE", ""));
    EXPECT_TRUE(CShareListEditor::CanAddTyped("NE", "N"));
}

TEST(ShareListEditor, RemovingFreesMasterEntriesToBeAddedAgain)
{
    Lists lists;
    CShareListEditor editor(&lists.master, lists.path);
    editor.Load();
    const int vod = lists.master.FindCode("VOD");
    editor.AddMaster(vod);
    EXPECT_EQ(editor.Own().size(), 3u);
    // The numbers are row positions before the call: 0 is Q, 1 is VOD, 2 is ZZZ. They may come
    // unsorted and repeated; a second removal at 1 would reach past the one row left.
    editor.RemoveOwn({ 2, 1, 1 });
    EXPECT_EQ(Codes(editor), (std::vector<std::string> { "Q*" }));
    EXPECT_FALSE(editor.IsInOwnList(vod));
    editor.AddMaster(vod);
    EXPECT_TRUE(editor.IsInOwnList(vod));
    EXPECT_TRUE(editor.HasListChanged());
}

TEST(ShareListEditor, AFailedSaveOrNoMasterListKeepsTheOldList)
{
    Lists lists;
    const std::string original = lists.dir.Read("wl/CodeNameList.txt");
    CShareListEditor none(nullptr, lists.path);
    none.Load();
    // The user still sees the list; it is only not offered anything or saved.
    EXPECT_EQ(Codes(none), (std::vector<std::string> { "Q*", "VOD*", "ZZZ*" }));
    std::string problem;
    EXPECT_FALSE(none.Save(&problem));
    EXPECT_FALSE(problem.empty());
    EXPECT_EQ(lists.dir.Read("wl/CodeNameList.txt"), original);

    CShareListEditor editor(&lists.master, lists.path);
    editor.Load();
    editor.RemoveOwn({ 0, 1, 2 });
    const auto folder = lists.dir.Path() / "wl";
    // The list file keeps its own permissions. What is barred is creating, renaming or deleting
    // names in its folder, and Save cannot do without that.
    std::filesystem::permissions(
        folder, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    {
        // Root gets past permission bits, so with that privilege in force the save would succeed
        // and the failure path would go untested.
        testsupport::WithoutPermissionOverrides asUser;
        EXPECT_FALSE(editor.Save(&problem));
    }
    std::filesystem::permissions(folder, std::filesystem::perms::owner_all);
    EXPECT_EQ(problem.rfind("Cannot save to file: " + lists.path + ",\nfile may be write protected.", 0), 0u)
        << problem;
    EXPECT_EQ(lists.dir.Read("wl/CodeNameList.txt"), original);
    EXPECT_TRUE(editor.HasListChanged());
}

// However a code comes in, it is listed once: saving a code twice would drop
// one of the lines on the next opening.
TEST(ShareListEditor, ACodeAlreadyListedIsRefusedByEveryWayIn)
{
    struct Case {
        const char* name;
        const char* typedFirst; // a code typed and added first, or null
        const char* masterFirst; // a master-list code added first, or null
        // One of the two second steps is set in each case. The code is what must clash, not the
        // name: "My Rio" and "Rio Tinto" still collide on RIO.
        const char* typedThen;
        const char* masterThen;
    } cases[] = {
        { "typed, then offered", "rio", nullptr, nullptr, "RIO" },
        { "offered, then typed", nullptr, "RIO", "Rio", nullptr },
        { "offered twice", nullptr, "RIO", nullptr, "RIO" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        dir.Write("msl.snt", "RIO,Rio Tinto\nVOD,Vodafone\n");
        CNameTable master;
        master.LoadCodeNameText(dir.File("msl.snt").c_str());
        const std::string path = dir.Write("wl/CodeNameList.txt", "VOD,Vodafone\n");
        CShareListEditor editor(&master, path);
        editor.Load();
        if (c.typedFirst) {
            ASSERT_TRUE(editor.AddTyped(c.typedFirst, "My Rio"));
        }
        if (c.masterFirst) {
            ASSERT_TRUE(editor.AddMaster(master.FindCode(c.masterFirst)));
        }
        std::string problem;
        const bool added = c.typedThen ? editor.AddTyped(c.typedThen, "Rio again", &problem)
                                       : editor.AddMaster(master.FindCode(c.masterThen), &problem);
        EXPECT_FALSE(added);
        EXPECT_EQ(problem, "RIO is already in the list.");
        ASSERT_TRUE(editor.Save(nullptr));
        std::string text = dir.Read("wl/CodeNameList.txt");
        // Both searches stop at the same place only if the code does not occur twice; the comma
        // keeps names out of the match.
        EXPECT_EQ(text.find("RIO,"), text.rfind("RIO,")) << text;
    }
}

TEST(ShareListEditor, NewCodesAreAddedToTheListFileAndItsOtherLinesKept)
{
    Lists lists;
    // The last line has no line end, so appending without adding one first would give "BT,BNEW,New
    // Co".
    lists.dir.Write("wl/CodeNameList.txt", "Q,A\nVOD,Vodafone\nBT,B");
    CShareListEditor editor(&lists.master, lists.path);
    const std::vector<CShareListEditor::OwnRow> rows { { "VOD", "Vodafone", 0 }, { "NEW", "New Co", -1 },
        { "BT", "B", -1 } };
    bool added = false;
    ASSERT_TRUE(editor.AddToWorkingListFile(rows, &added, nullptr));
    EXPECT_TRUE(added);
    EXPECT_EQ(lists.dir.Read("wl/CodeNameList.txt"), "Q,A\nVOD,Vodafone\nBT,B\nNEW,New Co\n");
    // The return value tells whether the call worked, and added whether it wrote a new code. With
    // all three codes present it succeeds and adds none.
    ASSERT_TRUE(editor.AddToWorkingListFile(rows, &added, nullptr));
    EXPECT_FALSE(added);
}

// The main program adds codes to the list (portfolio imports) and removes them
// (deleting securities) while the downloader's editor is open.
TEST(ShareListEditor, SaveKeepsWhatAnotherProgramChangedInTheFileMeanwhile)
{
    Lists lists;
    CShareListEditor editor(&lists.master, lists.path);
    editor.Load();
    // Compared with the loaded Q, VOD and ZZZ, the other program has dropped ZZZ and added BARC
    // and NEW.
    lists.dir.Write("wl/CodeNameList.txt", "Q,A\nVOD,Vodafone\nBARC,Barclays\nNEW,New Co\n");
    ASSERT_TRUE(editor.AddMaster(lists.master.FindCode("BP.")));
    ASSERT_TRUE(editor.AddTyped("kept", "Kept Co"));
    ASSERT_TRUE(editor.AddTyped("tried", "Tried Co"));
    auto at = [&editor](const std::string& code) {
        size_t row = 0;
        while (row < editor.Own().size() && editor.Own()[row].code != code)
            ++row;
        return row;
    };
    // The editor's own download of new codes writes them to the file at once.
    bool added = false;
    ASSERT_TRUE(editor.AddToWorkingListFile(
        { editor.Own()[at("KEPT")], editor.Own()[at("TRIED")] }, &added, nullptr));
    // TRIED is in the file now but was not at the load. Save must know it as the editor's own
    // line, or it would take it for another program's addition and bring it back.
    editor.RemoveOwn({ at("Q"), at("TRIED") });

    std::string problem;
    ASSERT_TRUE(editor.Save(&problem)) << problem;
    EXPECT_EQ(lists.dir.Read("wl/CodeNameList.txt"),
        "BARC,Barclays\nBP.,BP\nKEPT,Kept Co\nNEW,New Co\nVOD,Vodafone\n");
    // The editor takes over the merged list as its own rows, matching BARC to the master list on
    // the way.
    EXPECT_EQ(Codes(editor), (std::vector<std::string> { "BARC", "BP.", "KEPT*", "NEW*", "VOD" }));

    // A file gone since the load takes nothing away.
    std::filesystem::remove(lists.path);
    ASSERT_TRUE(editor.Save(&problem)) << problem;
    EXPECT_EQ(Codes(editor).size(), 5u);
}

TEST(ListEditorDownloads, AHistoryOfOneDayIsNoHistory)
{
    struct Case {
        const char* oldest;
        const char* newest;
        bool usable;
    } cases[] = {
        { "02/01/2009", "02/01/2009", false },
        { "02/01/2009", "05/01/2009", true }, // a Friday, then the Monday
        { "05/01/2009", "02/01/2009", false },
        { "", "05/01/2009", false },
    };
    // Dates are day/month/year, and the newest must be later than the oldest: equal or reversed
    // days fail.
    for (const Case& c : cases)
        EXPECT_EQ(IsUsableTestHistory(CDate(c.oldest), CDate(c.newest)), c.usable)
            << c.oldest << "-" << c.newest;
}
