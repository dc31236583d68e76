#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

#include "database/update_drivers.h"
#include "foundation/data_folder_layout.h"
#include "foundation/registry_helpers.h"
#include "platform/clock.h"
#include "pricedata/price_data_library.h"
#include "pricedata/price_data_list.h"
#include "shell/preferences_dlg.h"
#include "tests/database/fake_database_host.h"
#include "tests/foundation/zip_builder.h"
#include "tests/pricedata/price_folder_fixture.h"

namespace fs = std::filesystem;

namespace {

constexpr std::time_t kStart = 1710000000;

// The fixture's data folder (AAA and BBB histories, two day files, a name
// table and a junk file) with a host that records what the drivers do.
class UpdateDriversTest : public PriceFolderTest {
protected:
    void SetUp() override
    {
        PriceFolderTest::SetUp();
        platform::SetFixedNow(kStart);
    }
    void TearDown() override
    {
        platform::SetFixedNow(std::nullopt);
        SetRegValue(HKEY_CURRENT_USER, "Software\\Marrowgate\\Kelvane", "AlternativeUpdateDir", "");
        PriceFolderTest::TearDown();
    }
    void EmptyUpdateFolder()
    {
        fs::remove_all(Path("update/pt"));
        fs::remove_all(Path("update/nt"));
        fs::create_directories(Path("update/pt"));
        fs::create_directories(Path("update/nt"));
    }
    std::vector<std::string> Statuses() const
    {
        std::vector<std::string> statuses;
        for (const std::string& event : host.events)
            if (event.rfind("status: ", 0) == 0)
                statuses.push_back(event);
        return statuses;
    }
    bool CacheWritten() const
    {
        return std::find(host.events.begin(), host.events.end(), "status: Writing database...")
            != host.events.end();
    }

    FakeDatabaseHost host;
};

std::string Updir(const fs::path& root)
{
    return (root / "update").string();
}

} // namespace

TEST_F(UpdateDriversTest, AppliesTheFilesAndRunsTheStepsThatFollowInOrder)
{
    host.scheduled = true;

    EXPECT_EQ(UpdateDatabaseFromLocalFiles(host.Owner()), 7);

    // The library writes the cache within the update.
    ASSERT_EQ(host.progressSpecs.size(), 1U);
    EXPECT_EQ(host.progressSpecs[0].caption, "Updating Database");
    EXPECT_EQ(host.progressSpecs[0].range, 5);
    EXPECT_EQ(host.progressOpen, 0);
    // The junk file is reported in the log: nobody is there to answer a box.
    std::vector<std::string> expected {
        std::string("log: Some problems were encountered when updating the database.\nSee log file ")
            + GetDayLogFile() + " for details",
        "status: Data base updated with 7 days of data",
        "log: Data base updated with 7 days of data",
        "refresh",
    };
    EXPECT_EQ(host.events, expected);
    EXPECT_TRUE(fs::exists(Path("kvprices.cache")));
    EXPECT_FALSE(PriceDataModifiedSinceLastReadFromFile());
    EXPECT_FALSE(host.scheduled);
}

// A database that could not be written is no update: the status bar says so,
// not the days the files brought, which wait in the update folder.
TEST_F(UpdateDriversTest, AnUnwrittenDatabaseIsNotCalledUpdated)
{
    host.scheduled = true;
    // A folder in the cache's place: no save can rename a file over it.
    fs::remove(Path("kvprices.cache"));
    fs::create_directories(Path("kvprices.cache/in the way"));
    EXPECT_EQ(UpdateDatabaseFromLocalFiles(host.Owner()), 7);
    EXPECT_EQ(Statuses(),
        (std::vector<std::string> {
            "status: Data base not written: the update files wait for the next update" }));
    EXPECT_EQ(NumberOfFilesInMainUpdateDirectory(), 4);

    // The next update applies the waiting files again: they bring nothing the loaded
    // database lacks, but it writes the database, and the words go.
    fs::remove_all(Path("kvprices.cache"));
    host.events.clear();
    EXPECT_EQ(UpdateDatabaseFromLocalFiles(host.Owner()), 0);
    EXPECT_TRUE(fs::is_regular_file(Path("kvprices.cache")));
    EXPECT_EQ(Statuses(), (std::vector<std::string> { "status: " }));
}

// A hand-over that finds no file (an earlier one applied them) asks nothing and says
// nothing, whoever waits for it; only the menu command asks for another folder.
TEST_F(UpdateDriversTest, AHandOverOfNoFileSaysNothing)
{
    EmptyUpdateFolder();
    for (const bool scheduled : { false, true })
        for (const UpdateRequest request : { UpdateRequest::HandedOver, UpdateRequest::Unasked }) {
            SCOPED_TRACE(testing::Message() << "scheduled " << scheduled << ", request " << int(request));
            host.events.clear();
            host.scheduled = scheduled;
            host.boxAnswers = { wxNO };
            EXPECT_EQ(UpdateDatabaseFromLocalFiles(host.Owner(), request), 0);
            EXPECT_EQ(host.events, std::vector<std::string> {});
        }
}

TEST_F(UpdateDriversTest, ReportsProblemsAndOffersTheLogOutsideAScheduledUpdate)
{
    host.boxAnswers = { wxOK, wxYES };
    EXPECT_EQ(UpdateDatabaseFromLocalFiles(host.Owner()), 7);
    std::string log = GetDayLogFile();
    ASSERT_GE(host.events.size(), 3U);
    EXPECT_EQ(host.events[0],
        "box[Kelvane]: Some problems were encountered when updating the database.\nSee log file " + log
            + " for details");
    EXPECT_EQ(host.events[1], "box[Kelvane]: Do you wish to view the log file?");
    EXPECT_EQ(host.events[2], "open: " + log);
}

TEST_F(UpdateDriversTest, EmptyFolderDuringAScheduledUpdateOnlyLogs)
{
    EmptyUpdateFolder();
    host.scheduled = true;
    EXPECT_EQ(UpdateDatabaseFromLocalFiles(host.Owner()), 0);
    std::vector<std::string> expected {
        "log: There are no files in the update folder (" + Updir(m_dir.Path()) + ").",
        "log: No update files could be found",
    };
    EXPECT_EQ(host.events, expected);
    EXPECT_TRUE(host.scheduled);
}

TEST_F(UpdateDriversTest, EmptyFolderAndNoAlternativeSaysWhereFilesGo)
{
    EmptyUpdateFolder();
    host.boxAnswers = { wxNO };
    EXPECT_EQ(UpdateDatabaseFromLocalFiles(host.Owner()), 0);
    std::string dir = Updir(m_dir.Path());
    std::vector<std::string> expected {
        "box[No Update Files Found]: There are no files in the update folder (" + dir
            + ").\nDo you wish to specify an alternative folder?",
        "log: No update files could be found",
        "notice[Information,2]: The update files should ideally be placed in: " + dir
            + ".\nPress the help button for details about update files.",
    };
    EXPECT_EQ(host.events, expected);
}

// The downloader's list is copied into the update folder once a day, but only
// beside update files that were waiting: with none, every use asks for another
// folder, copies nothing and leaves no run folder under processed/; beside a
// file of no kind an update reads, the update says it found none of the
// expected type rather than that they brought no new prices.
TEST_F(UpdateDriversTest, TheDownloadersListAloneIsNoUpdateFile)
{
    const std::string downloader = DownloaderWritableFolder(true);
    ASSERT_FALSE(downloader.empty());
    std::ofstream(DownloaderMasterListPath()) << "AAA,Alpha by the downloader\n";
    EmptyUpdateFolder();
    const std::string question = "box[No Update Files Found]: There are no files in the update folder ("
        + Updir(m_dir.Path()) + ").\nDo you wish to specify an alternative folder?";
    for (int use = 0; use < 2; ++use) {
        host.events.clear();
        host.boxAnswers = { wxNO };
        EXPECT_EQ(UpdateDatabaseFromLocalFiles(host.Owner()), 0);
        ASSERT_FALSE(host.events.empty());
        EXPECT_EQ(host.events[0], question);
        EXPECT_TRUE(fs::is_empty(Path("update/nt")));
        EXPECT_FALSE(fs::exists(Path("processed")) && !fs::is_empty(Path("processed")));
    }

    m_dir.Write("update/pt/readme.txt", "not prices");
    host.events.clear();
    EXPECT_EQ(UpdateDatabaseFromLocalFiles(host.Owner()), 0);
    ASSERT_EQ(host.events.size(), 1U);
    EXPECT_EQ(host.events[0].rfind("notice[Information,2]: The database was not updated.", 0), 0U);
    EXPECT_FALSE(fs::exists(Path("update/nt/kvdefaultnt.csv")));
    fs::remove(Path("update/pt/readme.txt"));

    // Beside a waiting file it goes in with it.
    m_dir.Write("update/pt/1240313.m", "AAA,11.30\n");
    host.events.clear();
    EXPECT_EQ(UpdateDatabaseFromLocalFiles(host.Owner()), 1);
    EXPECT_STREQ(GetPriceDataList()->Name("AAA"), "Alpha by the downloader");
    fs::remove_all(downloader);
}

TEST_F(UpdateDriversTest, AlternativeFolderIsRememberedAndItsFilesApplied)
{
    fs::path other = Path("elsewhere");
    fs::rename(Path("update/pt"), other);
    fs::remove(other / "ZZZ.csv");
    fs::remove_all(Path("update/nt"));
    fs::create_directories(Path("update/pt"));
    host.boxAnswers = { wxYES };
    host.browseChooses = true;
    host.browseFolder = other.string();

    EXPECT_EQ(UpdateDatabaseFromLocalFiles(host.Owner()), 7);
    ASSERT_GE(host.events.size(), 3U);
    EXPECT_EQ(host.events[1], "browse[Select Update Folder]: " + Updir(m_dir.Path()));
    EXPECT_EQ(host.events[2].rfind("notice[Information,1]: After the database has been updated", 0), 0U);
    EXPECT_NE(host.events[2].find(Path("processed").string()), std::string::npos);
    EXPECT_EQ(host.progressSpecs.at(0).range, 4);
    EXPECT_TRUE(fs::is_empty(other));

    char stored[512] = {};
    unsigned long size = sizeof stored;
    GetRegValue(HKEY_CURRENT_USER, "Software\\Marrowgate\\Kelvane", "AlternativeUpdateDir", stored, &size);
    EXPECT_EQ(std::string(stored), other.string());

    // The next question starts the chooser at the folder chosen last.
    host.events.clear();
    host.boxAnswers = { wxYES };
    host.browseChooses = false;
    EXPECT_EQ(UpdateDatabaseFromLocalFiles(host.Owner()), 0);
    EXPECT_EQ(host.events.back(), "browse[Select Update Folder]: " + other.string());
}

TEST_F(UpdateDriversTest, CancelKeepsTheAlternativeFolderUntouched)
{
    fs::path other = Path("elsewhere");
    fs::rename(Path("update/pt"), other);
    fs::remove_all(Path("update/nt"));
    fs::create_directories(Path("update/pt"));
    struct Case {
        bool chooses;
        int noticeAnswer;
    } cases[] = { { false, 1 }, { true, 0 } };
    for (const Case& c : cases) {
        host.events.clear();
        host.boxAnswers = { wxYES };
        host.noticeAnswers = { c.noticeAnswer };
        host.browseChooses = c.chooses;
        host.browseFolder = other.string();
        EXPECT_EQ(UpdateDatabaseFromLocalFiles(host.Owner()), 0);
        EXPECT_EQ(host.events.size(), c.chooses ? 3U : 2U);
        EXPECT_TRUE(fs::exists(other / "AAA.csv"));
        EXPECT_EQ(GetPriceDataList()->Size(), 0);
    }
}

TEST_F(UpdateDriversTest, FilesOfNoKnownKindLeaveTheDatabaseAsItWas)
{
    EmptyUpdateFolder();
    m_dir.Write("update/pt/readme.txt", "not prices");
    EXPECT_EQ(UpdateDatabaseFromLocalFiles(host.Owner()), 0);
    ASSERT_EQ(host.events.size(), 1U);
    EXPECT_EQ(host.events[0].rfind("notice[Information,2]: The database was not updated.", 0), 0U);
    EXPECT_FALSE(CacheWritten());

    host.events.clear();
    host.scheduled = true;
    EXPECT_EQ(UpdateDatabaseFromLocalFiles(host.Owner()), 0);
    ASSERT_EQ(host.events.size(), 1U);
    EXPECT_EQ(host.events[0].rfind("log: The database was not updated.", 0), 0U);
    EXPECT_TRUE(host.scheduled);
}

// Files that bring no price the database lacks are applied and moved like
// any, but count no day: nothing that follows an update runs, and the message
// log says so to whoever asked for the update. A name table alone (a night
// whose closes the histories brought already) is such an update too, not one
// that found no file of a kind it reads. Files nobody asked for that bring
// nothing new, or no price at all, say nothing.
TEST_F(UpdateDriversTest, FilesThatBringNoNewPriceAreNoUpdate)
{
    fs::remove(Path("update/pt/ZZZ.csv"));
    ASSERT_EQ(UpdateDatabaseFromLocalFiles(host.Owner()), 7);
    const std::string nothingNew
        = "log: The update files brought no new prices: the database already held every price in them.";
    const struct {
        const char* what;
        bool scheduled;
        UpdateRequest request;
        const char* file; // written into the update folder
        std::vector<std::string> events;
    } cases[] = {
        { "by hand", false, UpdateRequest::Asked, "pt/1240312.d", { nothingNew } },
        { "a scheduled night", true, UpdateRequest::Asked, "pt/1240312.d", { nothingNew } },
        { "a night that brought names only", true, UpdateRequest::Asked, "nt/nametable.csv", { nothingNew } },
        { "a hand-over nobody asked for", false, UpdateRequest::Unasked, "pt/1240312.d", {} },
        { "no file, nobody asked", false, UpdateRequest::Unasked, nullptr, {} },
        { "no price file, nobody asked", true, UpdateRequest::Unasked, "pt/readme.txt", {} },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        host.events.clear();
        host.scheduled = c.scheduled;
        if (c.file != nullptr)
            m_dir.Write(std::string("update/") + c.file,
                fs::path(c.file).parent_path() == "nt" ? "AAA,Alpha Holdings\n" : "AAA,0,11.20,0,0,1500\n");
        EXPECT_EQ(UpdateDatabaseFromLocalFiles(host.Owner(), c.request), 0);
        EXPECT_EQ(host.events, c.events);
        EXPECT_EQ(host.scheduled, c.scheduled);
        EXPECT_FALSE(fs::exists(Path("update/pt/1240312.d")));
    }
}

TEST_F(UpdateDriversTest, CreatesADatabaseAndAlwaysWritesItsCache)
{
    fs::path source = Path("closes");
    fs::create_directories(source / "more");
    fs::rename(Path("update/pt/AAA.csv"), source / "AAA.csv");
    fs::rename(Path("update/pt/BBB.csv"), source / "more/BBB.csv");
    ASSERT_EQ(FilePriceDataListCache(0, 0), 0);
    ASSERT_EQ(FilePriceDataListCache(0, 0), 0);
    host.scheduled = true;
    host.createDialogOk = true;
    host.createFolder = source.string();

    CreateDatabaseFromDataFiles(host.Owner());

    EXPECT_EQ(GetPriceDataList()->Size(), 5);
    EXPECT_FALSE(PriceDataModifiedSinceLastReadFromFile()); // the cache holds it
    EXPECT_EQ(host.events.back(),
        "box[Kelvane]: Database has been created.\nNumber of days of data: 5 days.\nStart date: "
        "04/03/2024\nEnd  "
        "date: 08/03/2024\nYou can now use the update option on the data menu to add data to an existing "
        "database.");
    EXPECT_FALSE(host.scheduled);
    EXPECT_TRUE(fs::exists(source / "AAA.csv"));
    // The status bar counts the new database's days at once, and the charts are drawn from it.
    EXPECT_TRUE(host.Saw("status: Number of days of data:5"));
    EXPECT_TRUE(host.Saw("refresh"));

    // Without sub-folders only AAA is read.
    host.createSubfolders = false;
    CreateDatabaseFromDataFiles(host.Owner());
    EXPECT_EQ(GetPriceDataList()->NumberOfCompanies(), 1);
}

// The box that reports the errors of a creation names each archive entry left
// out, with its archive; the database holds the entries around it.
TEST_F(UpdateDriversTest, CreationNamesTheArchiveEntriesItRefused)
{
    const fs::path source = Path("closes");
    fs::create_directories(source);
    const std::string archive = (source / "week.zip").string();
    ASSERT_TRUE(testsupport::WriteZip(archive,
        { { "1240304.m", "GOODA,1.50\n" }, { "../x.m", "GOODX,9.99\n" }, { "1240305.m", "GOODB,2.50\n" } }));
    host.createDialogOk = true;
    host.createFolder = source.string();

    CreateDatabaseFromDataFiles(host.Owner());

    EXPECT_EQ(GetPriceDataList()->Size(), 2);
    const std::string log = GetDayLogFile();
    const auto box = std::find_if(host.events.begin(), host.events.end(),
        [](const std::string& event) { return event.rfind("box[Kelvane]: There were errors", 0) == 0; });
    ASSERT_NE(box, host.events.end());
    EXPECT_EQ(*box,
        "box[Kelvane]: There were errors updating the database.\nSee log file " + log
            + " for details\n\nThe entry ../x.m of the zip archive " + archive
            + " was refused: its name leads outside the folder it is unpacked into.");
    EXPECT_EQ(host.events.back().rfind("box[Kelvane]: Database has been created.", 0), 0U);
}

TEST_F(UpdateDriversTest, CreationThatFindsNothingKeepsTheDatabase)
{
    UpdateShareDataFromLocalDataFiles(nullptr);
    host.createDialogOk = true;
    host.createFolder = Path("update/nt").string();
    CreateDatabaseFromDataFiles(nullptr);
    EXPECT_EQ(GetPriceDataList()->Size(), 7);
    EXPECT_TRUE(host.progressSpecs.empty());
    EXPECT_FALSE(CacheWritten());

    host.createDialogOk = false;
    host.createFolder = Path("processed").string();
    CreateDatabaseFromDataFiles(host.Owner());
    EXPECT_EQ(GetPriceDataList()->Size(), 7);
}

// Nothing to create from is said, and the database stays as it was.
TEST_F(UpdateDriversTest, CreationFromAMissingOrEmptyFolderSaysWhy)
{
    UpdateShareDataFromLocalDataFiles(nullptr);
    fs::create_directories(Path("empty"));
    struct Case {
        std::string folder;
        std::string said;
    } cases[] = {
        { Path("missing").string(), "box[Kelvane]: No database was created: the folder " + Path("missing").string()
                + " does not exist." },
        { Path("empty").string(), "box[Kelvane]: No database was created: no closing-price files were found in "
                + Path("empty").string() + "." },
    };
    for (const Case& c : cases) {
        host.events.clear();
        host.createDialogOk = true;
        host.createFolder = c.folder;
        CreateDatabaseFromDataFiles(host.Owner());
        EXPECT_EQ(GetPriceDataList()->Size(), 7) << c.folder;
        ASSERT_FALSE(host.events.empty()) << c.folder;
        EXPECT_EQ(host.events.back().rfind(c.said, 0), 0U) << host.events.back();
        // The status bar counts the days of the database kept, and no others.
        EXPECT_EQ(Statuses(), std::vector<std::string> { "status: Number of days of data:7" }) << c.folder;
    }
}

// A creation the user stops keeps the database, and the status bar counts its
// days again, whatever the menu's help left there meanwhile.
TEST_F(UpdateDriversTest, CancelledCreationShowsTheKeptDatabasesDays)
{
    UpdateShareDataFromLocalDataFiles(nullptr);
    const fs::path source = Path("closes");
    fs::create_directories(source);
    fs::copy(Path("processed"), source, fs::copy_options::recursive);
    host.createDialogOk = true;
    host.createFolder = source.string();
    host.onProgressOpened = [](CProgressMeter& meter) { meter.RequestCancel(); };
    CreateDatabaseFromDataFiles(host.Owner());
    EXPECT_EQ(GetPriceDataList()->Size(), 7);
    EXPECT_FALSE(host.Saw("box[")) << "a stop the user asked for needs no notice";
    EXPECT_EQ(Statuses(), std::vector<std::string> { "status: Number of days of data:7" });
}

TEST_F(UpdateDriversTest, VendorAccountAsksForMissingDetailsAndNeverClaimsSuccess)
{
    struct Case {
        const char* id;
        const char* password;
        bool scheduled;
        const char* firstEvent;
        bool opensPreferences;
        bool callsLibrary;
    } cases[] = {
        { "1234", "secret", false, "box[Kelvane]: You need to enter your Citifeed account details", true,
            false },
        { "12345", "ab", false, "box[Kelvane]: You need to enter your Citifeed account details", true,
            false },
        { "1234", "secret", true, "log: You need to enter your Citifeed account details", false, false },
        { "12345", "abc", false, "box[Kelvane]: There were errors updating the database.\nSee log file ",
            false, true },
        { "12345", "abc", true, "log: There were errors updating the database.\nSee log file ", false, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.id) + " " + c.password);
        thePreferences.SetCitifeedCustomerId(c.id);
        ASSERT_TRUE(thePreferences.SetCitifeedPassword(c.password));
        host.events.clear();
        host.progressSpecs.clear();
        host.scheduled = c.scheduled;
        fs::remove(GetDayLogFile());
        EXPECT_EQ(UpdateDatabaseViaCitifeed(host.Owner()), 0);
        ASSERT_FALSE(host.events.empty());
        EXPECT_EQ(host.events[0].rfind(c.firstEvent, 0), 0U) << host.events[0];
        EXPECT_EQ(host.Saw("preferences: 4"), c.opensPreferences);
        EXPECT_EQ(host.scheduled, c.scheduled);
        EXPECT_EQ(host.progressSpecs.size(), c.callsLibrary ? 1U : 0U);
        EXPECT_EQ(host.progressOpen, 0);
        std::ifstream log(GetDayLogFile());
        std::string logText((std::istreambuf_iterator<char>(log)), {});
        EXPECT_EQ(
            logText.find("Citifeed account update is not available") != std::string::npos, c.callsLibrary)
            << logText;
        EXPECT_FALSE(CacheWritten());
    }
}

// A note (a creation that did not finish) goes to the message log at once;
// nothing waits for an answer.
TEST_F(UpdateDriversTest, TheLibrarysNotesAreMessageLogLines)
{
    const std::string run = "processed/r000009-20240315-120000";
    m_dir.Write(run + "/kvcreating.txt", "Database created from /home/me/closes\n");
    m_dir.Write(run + "/1240315.m", "AMH,201.00\n");
    host.events.clear();
    InitializePriceData(nullptr);
    EXPECT_EQ(host.events,
        std::vector<std::string> { "log: The database creation from /home/me/closes did not finish; the "
                                   "database stays as it was before it. The files it had copied are kept, "
                                   "unused, in "
            + Path(run).string() + "." });
}

TEST_F(UpdateDriversTest, TheLibrarysNoticesAreBoxesOrUnattendedLogLines)
{
    for (bool scheduled : { false, true }) {
        SCOPED_TRACE(scheduled);
        m_dir.Write("kvprices.cache", "not a cache");
        host.events.clear();
        host.scheduled = scheduled;
        InitializePriceData(nullptr);
        ASSERT_FALSE(host.events.empty());
        std::string expected = std::string(scheduled ? "log: " : "box[Kelvane]: ")
            + "The price database cache " + Path("kvprices.cache").string() + " is damaged; it is not used.";
        EXPECT_EQ(host.events[0], expected);
    }
}
