#include <atomic>
#include <filesystem>
#include <fstream>
#include <memory>
#include <thread>
#include <utility>
#include <vector>

#include "foundation/atomic_file.h"
#include "foundation/data_cache_mutex.h"
#include "platform/named_mutex.h"
#include "platform/program_ending.h"
#include "pricedata/cpdcurve.h"

#include "tests/pricedata/price_folder_fixture.h"
#include "tests/support/eventually.h"

namespace fs = std::filesystem;

namespace {

std::vector<std::string> FilesUnder(const fs::path& dir)
{
    std::vector<std::string> names;
    std::error_code ec;
    for (fs::recursive_directory_iterator it(dir, ec); !ec && it != fs::recursive_directory_iterator(); ++it)
        if (it->is_regular_file())
            names.push_back(fs::relative(it->path(), dir).string());
    std::sort(names.begin(), names.end());
    return names;
}

std::string ReadText(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The run folders under the processed folder.
std::vector<std::string> RunFolderNames()
{
    std::vector<std::string> runs;
    for (const auto& entry : fs::directory_iterator(GetMainProcessedUpdatesDirectory()))
        if (entry.is_directory() && entry.path().filename() != "rejected")
            runs.push_back(entry.path().filename().string());
    return runs;
}

} // namespace

TEST_F(PriceFolderTest, AppliesTheUpdateFilesAndMovesThemAway)
{
    // A download killed while writing left its temporary file: no update file.
    std::ofstream(Path("update/pt/AAA.csv.new.tmp-k1ll3d")) << "Date,Close\n";
    EXPECT_EQ(NumberOfFilesInMainUpdateDirectory(), 5);
    EXPECT_EQ(NumberOfPriceTableUpdateFiles(), 1);
    // Seven weekdays from Monday 4 to Tuesday 12 March received prices.
    EXPECT_EQ(UpdateShareDataFromLocalDataFiles(nullptr), 7);
    EXPECT_EQ(NumberOfFilesInMainUpdateDirectory(), 0);
    EXPECT_EQ(NumberOfPriceTableUpdateFiles(), 0);

    CPriceDataList& list = List();
    EXPECT_EQ(list.Size(), 7);
    EXPECT_EQ(list.NumberOfCompanies(), 3);
    EXPECT_STREQ(list.Name("AAA"), "Alpha Holdings");
    EXPECT_STREQ(list.Name("CCC"), "Gamma plc");
    EXPECT_FALSE(list.Modified()); // the cache holds it already

    // Applied files sit in one run folder, histories renamed by their dates.
    std::vector<std::string> moved = FilesUnder(Path("processed"));
    std::vector<std::string> stems;
    for (const std::string& name : moved)
        if (name.find("rejected/") != 0)
            stems.push_back(fs::path(name).filename().string());
    std::sort(stems.begin(), stems.end());
    EXPECT_EQ(stems,
        (std::vector<std::string> { "1240311.m", "1240312.d", "AAA.20240304-20240308.csv",
            "BBB.20240304-20240308.csv", "nametable.csv" }));
}

TEST_F(PriceFolderTest, RejectsTheJunkFilesWithoutLosingTheRest)
{
    // Beside the fixture's web page: a history and a close-price file of
    // Wednesday 13 March with no line that can be read.
    const std::string badDate = "Date,Open,High,Low,Close,Volume\n2024-02-30,1,1,1,7.10,1\n";
    const std::string badNumber = "AAA,1l.00\nBBB,2l.50\n";
    m_dir.Write("update/pt/YYY.csv", badDate);
    m_dir.Write("update/pt/1240313.m", badNumber);

    EXPECT_EQ(UpdateShareDataFromLocalDataFiles(nullptr), 7);
    EXPECT_NE(GetLocalFilesToDBUpdateErrorFlag(), 0);
    // Nothing of a rejected file is applied, everything of the good ones is.
    EXPECT_FALSE(List().CodeExists("ZZZ"));
    EXPECT_FALSE(List().CodeExists("YYY"));
    EXPECT_FALSE(List().DataExistsOnDateInt(Day(13)));
    EXPECT_DOUBLE_EQ(List().PriceInt("AAA", Day(8)), 10.80);
    EXPECT_DOUBLE_EQ(List().PriceInt("BBB", Day(11)), 21.00);
    // Each rejected file is kept, byte for byte, and the day log says why.
    EXPECT_EQ(ReadText(Path("processed/rejected/ZZZ.csv")).substr(0, 15), "<!DOCTYPE html>");
    EXPECT_EQ(ReadText(Path("processed/rejected/YYY.csv")), badDate);
    EXPECT_EQ(ReadText(Path("processed/rejected/1240313.m")), badNumber);
    std::string log = ReadText(GetDayLogFile());
    for (const char* line : { "ZZZ.csv: a web page", "YYY.csv: left out line 2: bad date",
             "YYY.csv: line 2: no prices", "1240313.m: left out line 2: bad number" })
        EXPECT_NE(log.find(line), std::string::npos) << line << "\n" << log;
}

// A bad line in a file costs that line only: the day's other prices and the
// other names apply, the file goes to the run folder like any applied file,
// and the day log names the line.
TEST_F(PriceFolderTest, OneBadLineCostsOnlyThatLine)
{
    m_dir.Write("update/nt/kvdefaultnt.csv", "AB C,Blank Co\nDDD,Delta plc\n");
    m_dir.Write("update/pt/1240313.m", "AB C,9.99\nAAA,12.00\nDDD,3.00\n");
    m_dir.Write("update/pt/YYY.csv",
        "Date,Open,High,Low,Close,Volume\n2024-02-30,1,1,1,7.10,1\n"
        "2024-03-08,1,1,1,7.00,1\n");

    EXPECT_EQ(UpdateShareDataFromLocalDataFiles(nullptr), 8);
    EXPECT_NE(GetLocalFilesToDBUpdateErrorFlag(), 0);
    EXPECT_DOUBLE_EQ(List().PriceInt("AAA", Day(13)), 12.00);
    EXPECT_DOUBLE_EQ(List().PriceInt("DDD", Day(13)), 3.00);
    EXPECT_STREQ(List().Name("DDD"), "Delta plc");
    EXPECT_DOUBLE_EQ(List().PriceInt("YYY", Day(8)), 7.00);
    EXPECT_FALSE(List().CodeExists("AB C"));
    EXPECT_EQ(FilesUnder(Path("processed/rejected")), std::vector<std::string> { "ZZZ.csv" }); // the web page
    EXPECT_EQ(NumberOfFilesInMainUpdateDirectory() + NumberOfPriceTableUpdateFiles(), 0);
    std::string log = ReadText(GetDayLogFile());
    for (const char* line : { "kvdefaultnt.csv: left out line 1: bad code",
             "1240313.m: left out line 1: bad code", "YYY.csv: left out line 2: bad date" })
        EXPECT_NE(log.find(line), std::string::npos) << line << "\n" << log;
}

TEST_F(PriceFolderTest, LooksUpByCodeNameAndDate)
{
    UpdateShareDataFromLocalDataFiles(nullptr);
    CPriceDataList& list = List();
    struct Case {
        const char* code;
        int date;
        double price;
    } cases[] = {
        { "AAA", Day(4), 10.10 },
        { "AAA", Day(11), 11.00 }, // from the close-price day file
        { "AAA", Day(12), 11.20 }, // from the latest-price day file
        { "BBB", Day(5), 0 }, // missing day
        { "BBB", Day(9), 20.25 }, // Saturday is Friday's day
        { "CCC", Day(8), 0 }, // before its first day
        { "ZZZ", Day(8), 0 },
        { nullptr, Day(8), 0 },
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(list.PriceInt(c.code, c.date), c.price)
            << (c.code ? c.code : "null") << " " << c.date;

    EXPECT_EQ(list.EarliestDataDayInt(), Day(4));
    EXPECT_EQ(list.LatestDataDayInt(), Day(12));
    EXPECT_FALSE(list.DataExistsOnDateInt(Day(13)));
    EXPECT_EQ(list.SecurityIndexByName("Beta Group"), list.SecurityIndex("BBB"));
    EXPECT_EQ(list.SecurityIndexByName("beta group"), -1);
    EXPECT_EQ(list.NumberOfDaysOfDataForCode("BBB"), 4);
    EXPECT_EQ(list.MaximumEmbeddedDataGapForCode("BBB"), 1);
    EXPECT_EQ(list.CurveFirstValidDateInt("CCC"), Day(11));
    EXPECT_EQ(list.NumberWithValidPriceOnDateInt(Day(11)), 3);
    EXPECT_EQ(list.NumberWithValidPriceOnDateInt(Day(5)), 1);

    int date = 0;
    double previous = 0;
    EXPECT_DOUBLE_EQ(list.GetLatestNonZeroPriceInt("CCC", &date, &previous), 5.60);
    EXPECT_EQ(date, Day(12));
    EXPECT_DOUBLE_EQ(previous, 5.50);
}

// A latest-price file and a close-price file of one day, applied together: the
// close stays, whichever the folders list first and whatever the letter case.
TEST_F(PriceFolderTest, TheCloseOfADayWinsOverItsLatestPrice)
{
    UpdateShareDataFromLocalDataFiles(nullptr);
    struct Case {
        const char* latest;
        const char* close;
    } cases[] = {
        { "update/pt/1240313.d", "update/pt/1240313.m" },
        { "update/pt/1240313.D", "update/pt/1240313.m" },
        { "update/pt/1240313.d", "update/pt/1240313.M" }, // ".M" comes before ".d" by name
        { "update/pt/1240313.d", "update/nt/1240313.m" }, // the name tables' folder is read first
        { "update/nt/1240313.d", "update/pt/1240313.m" },
    };
    int price = 20;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.latest) + " " + c.close);
        ++price;
        m_dir.Write(c.latest, "AAA,0," + std::to_string(price + 50) + ".00,0,0,900\n");
        m_dir.Write(c.close, "AAA," + std::to_string(price) + ".00\n");
        ASSERT_EQ(UpdateShareDataFromLocalDataFiles(nullptr), 1);
        EXPECT_DOUBLE_EQ(List().PriceInt("AAA", Day(13)), price);
    }
}

// A day file carries a close and at most a volume: its 0s in open, high, low
// and volume are "not given", and the day as held keeps them, whether a
// history, a fetch of many days or an earlier day file brought them.
TEST_F(PriceFolderTest, ADayFileNeverWipesTheOpenHighLowOrVolumeHeld)
{
    UpdateShareDataFromLocalDataFiles(nullptr);
    auto aaaFriday = [&] {
        const SecurityPrices& aaa = List().Securities()[List().SecurityIndex("AAA")];
        return aaa.At(aaa.IndexOf(Day(8)));
    };
    ASSERT_EQ(aaaFriday().open, 1050);
    const struct {
        const char* what;
        const char* file;
        const char* text;
        DayPrice day; // open, high, low, close, volume of Friday as held after
        int counted;
    } cases[] = {
        { "the latest price of the same close", "update/pt/1240308.d", "AAA,0,10.80,0,0,0\n",
            { 0, 1050, 1090, 1040, 1080, 1200 }, 0 },
        { "a latest price with a volume", "update/pt/1240308.d", "AAA,0,10.85,0,0,1300\n",
            { 0, 1050, 1090, 1040, 1085, 1300 }, 1 },
        { "a close without a volume", "update/pt/1240308.m", "AAA,10.90\n",
            { 0, 1050, 1090, 1040, 1090, 1300 }, 1 },
        { "a history of the day gives the whole day again", "update/pt/AAA.csv",
            "Date,Open,High,Low,Close,Volume\n2024-03-08,10.55,0,10.45,10.95,0\n",
            { 0, 1055, 0, 1045, 1095, 0 }, 1 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        m_dir.Write(c.file, c.text);
        EXPECT_EQ(UpdateShareDataFromLocalDataFiles(nullptr), c.counted);
        const DayPrice held = aaaFriday();
        EXPECT_EQ(std::vector<int64_t>({ held.open, held.high, held.low, held.close, held.volume }),
            std::vector<int64_t>({ c.day.open, c.day.high, c.day.low, c.day.close, c.day.volume }));
    }
}

// An update counts the days whose prices it added or changed: the same
// prices applied again count none, however they come. Its files still go to a
// run folder of their own, and what it received is told apart from nothing.
TEST_F(PriceFolderTest, AnUpdateCountsOnlyTheDaysWhosePricesItAddedOrChanged)
{
    ASSERT_EQ(UpdateShareDataFromLocalDataFiles(nullptr), 7);
    const std::string wednesday = "AAA,0,11.40,0,0,1600\nCCC,0,5.70,0,0,800\n";
    const std::string aaaHistory
        = ReadText(Path("processed") / RunFolderNames().front() / "AAA.20240304-20240308.csv");
    ASSERT_FALSE(aaaHistory.empty());
    std::string openChanged = aaaHistory;
    openChanged.replace(openChanged.find("2024-03-05,10.10"), 16, "2024-03-05,10.15");
    const struct {
        const char* what;
        const char* file;
        std::string text;
        int counted;
        int received;
    } cases[] = {
        { "a new day", "pt/1240313.d", wednesday, 1, 1 },
        { "the same day file again", "pt/1240313.d", wednesday, 0, 1 },
        { "its close changed", "pt/1240313.d", "AAA,0,11.45,0,0,1600\nCCC,0,5.70,0,0,800\n", 1, 1 },
        { "its volume changed", "pt/1240313.d", "AAA,0,11.45,0,0,1650\nCCC,0,5.70,0,0,800\n", 1, 1 },
        { "a history of days held", "pt/AAA.csv", aaaHistory, 0, 5 },
        { "one open of it changed", "pt/AAA.csv", openChanged, 1, 5 },
        { "an open, high and low where none were", "pt/CCC.csv",
            "Date,Open,High,Low,Close,Volume\n2024-03-12,5.55,5.65,5.50,5.60,700\n", 1, 1 },
        { "a security new on a day held", "pt/1240311.m", "DDD,3.00\n", 1, 1 },
        { "a name table alone", "nt/nametable.csv", "AAA,Alpha Renamed\n", 0, 0 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const size_t runs = RunFolderNames().size();
        m_dir.Write(std::string("update/") + c.file, c.text);
        EXPECT_EQ(UpdateShareDataFromLocalDataFiles(nullptr), c.counted);
        EXPECT_EQ(GetDaysReceivedByLastUpdate(), c.received);
        EXPECT_EQ(GetLocalFilesToDBUpdateErrorFlag(), 0);
        EXPECT_EQ(NumberOfFilesInMainUpdateDirectory() + NumberOfPriceTableUpdateFiles(), 0);
        EXPECT_EQ(RunFolderNames().size(), runs + 1);
    }
    EXPECT_DOUBLE_EQ(List().PriceInt("AAA", Day(13)), 11.45);
    EXPECT_STREQ(List().Name("AAA"), "Alpha Renamed");
}

TEST_F(PriceFolderTest, DayRecordsAreViewsOfEverySecurity)
{
    UpdateShareDataFromLocalDataFiles(nullptr);
    const CPriceDataOnDay* day = List().GetDayDataByDateInt(Day(12));
    ASSERT_NE(day, nullptr);
    EXPECT_EQ(day, List().GetDayData(List().Size() - 1));
    EXPECT_EQ(List().GetDayDataByDateInt(Day(13)), nullptr);
    EXPECT_EQ(List().GetDayData(-1), nullptr);
    const char* code = nullptr;
    const char* name = nullptr;
    float price = -1;
    unsigned volume = 1;
    for (int i = 0; i < day->NumberOfCompanies(); ++i) {
        ASSERT_TRUE(day->CodeAndNameAndPrice(i, &code, &name, &price, &volume));
        if (std::string(code) == "BBB") {
            EXPECT_STREQ(name, "Beta Group");
            EXPECT_EQ(price, 0.0f); // no price that day
        }
        if (std::string(code) == "CCC") {
            EXPECT_FLOAT_EQ(price, 5.60f);
            EXPECT_EQ(volume, 700u);
        }
    }
    EXPECT_FALSE(day->CodeAndNameAndPrice(3, &code, &name, &price, &volume));
}

TEST_F(PriceFolderTest, ProgressCallbackCanCancelBetweenFiles)
{
    struct Counter {
        int range = 0;
        int steps = 0;
    } counter;
    SetLocalUpdateCallbackProgressNotifyFunction(
        [](void* context, int count, unsigned char step, const char*) {
            auto* c = static_cast<Counter*>(context);
            if (count < 0)
                c->range = -count;
            else if (step)
                c->steps += count;
            return c->steps >= 2 ? 1 : 0;
        },
        &counter);
    UpdateShareDataFromLocalDataFiles(nullptr);
    EXPECT_EQ(counter.range, 6);
    EXPECT_EQ(counter.steps, 2);
    // The name table and AAA applied; the files not reached still wait.
    EXPECT_TRUE(List().CodeExists("AAA"));
    EXPECT_FALSE(List().CodeExists("BBB"));
    EXPECT_EQ(NumberOfFilesInMainUpdateDirectory(), 4);
}

TEST_F(PriceFolderTest, HoldsTheDataCacheMutexWhileApplying)
{
    // The downloader must not write update files while they are read and moved.
    struct Probe {
        std::string folder;
        int tries = 0;
        int taken = 0;
    } probe { m_dir.Path().string() };
    SetLocalUpdateCallbackProgressNotifyFunction(
        [](void* context, int count, unsigned char step, const char*) {
            auto* p = static_cast<Probe*>(context);
            if (count > 0 && step) {
                auto other = OpenDataCacheMutex(p->folder);
                ++p->tries;
                p->taken += other && other->Acquire(std::chrono::milliseconds(0)) ? 1 : 0;
            }
            return 0;
        },
        &probe);
    // Another folder's work, holding that folder's lock, is no reason to wait.
    testsupport::TempDir elsewhere;
    auto otherFolder = OpenDataCacheMutex(elsewhere.Path().string());
    ASSERT_TRUE(otherFolder && otherFolder->Acquire(std::chrono::milliseconds(0)));
    EXPECT_EQ(UpdateShareDataFromLocalDataFiles(nullptr), 7);
    EXPECT_GT(probe.tries, 0);
    EXPECT_EQ(probe.taken, 0);
    auto after = OpenDataCacheMutex(m_dir.Path().string());
    ASSERT_NE(after, nullptr);
    EXPECT_TRUE(after->Acquire(std::chrono::milliseconds(0)));
}

// A box waits for its answer, and the downloader would wait with it: the box
// that says the database could not be written comes once the lock is let go.
TEST_F(PriceFolderTest, TellsOfAnUnwrittenDatabaseOnlyOnceTheUpdateFilesAreFree)
{
    struct Box : PriceDataNotices {
        std::string folder;
        std::vector<std::string> texts;
        bool lockFree = true;
        void Notice(const char* text) override
        {
            texts.push_back(text);
            auto lock = OpenDataCacheMutex(folder);
            lockFree = lockFree && lock && lock->Acquire(std::chrono::milliseconds(0));
        }
        void Note(const char*) override { }
    } box;
    box.folder = m_dir.Path().string();
    SetPriceDataNotices(&box);
    // A folder in the cache's place: no save can rename a file over it.
    fs::remove(Path("kvprices.cache"));
    fs::create_directories(Path("kvprices.cache/in the way"));
    EXPECT_EQ(UpdateShareDataFromLocalDataFiles(nullptr), 7);
    SetPriceDataNotices(nullptr);
    ASSERT_EQ(box.texts.size(), 1u);
    EXPECT_NE(box.texts[0].find("could not be written"), std::string::npos) << box.texts[0];
    EXPECT_TRUE(box.lockFree);
    // The files stay for the next update.
    EXPECT_EQ(NumberOfFilesInMainUpdateDirectory(), 4);
}

// Another program works on the price data (the downloader fetching a night's
// histories) when this one, being ended, would apply the update files: it
// waits for nothing, and the files wait for the next update.
TEST_F(PriceFolderTest, AProgramBeingEndedDoesNotWaitForTheDataAnotherProgramHolds)
{
    auto downloader = OpenDataCacheMutex(m_dir.Path().string());
    ASSERT_TRUE(downloader && downloader->Acquire(std::chrono::milliseconds(0)));
    const int waiting = NumberOfFilesInMainUpdateDirectory();
    platform::MarkProgramEnding();
    // It gives up at once; an update that waits instead is let have the data
    // after a while far below its own limit, and then applies the files.
    std::atomic<bool> ended = false;
    int applied = -1;
    std::thread update([&] {
        applied = UpdateShareDataFromLocalDataFiles(nullptr);
        ended = true;
    });
    EXPECT_TRUE(testsupport::Eventually([&] { return ended.load(); }, std::chrono::seconds(10)))
        << "the update waited for the data another program holds";
    downloader->Release();
    update.join();
    EXPECT_EQ(applied, 0);
    platform::ForgetProgramEnding();
    EXPECT_EQ(NumberOfFilesInMainUpdateDirectory(), waiting);
    const std::string log = ReadText(GetDayLogFile());
    EXPECT_NE(log.find("in use by another program (DataCacheMutex); the update waits"), std::string::npos)
        << log;
    EXPECT_NE(log.find("The update stopped as the program is ending"), std::string::npos) << log;
}

// The downloader writes the name table again while the main program applies the
// update files (its list editor, or a run, without waiting for the mutex): by a
// new file renamed over it, or in place, and often with as many bytes as before.
TEST_F(PriceFolderTest, AFileWrittenAgainWhileApplyingStaysForTheNextUpdate)
{
    const struct {
        const char* what;
        const char* text;
        bool sameSize;
        bool inPlace;
        const char* name;
    } cases[] = {
        { "replaced, another size", "AAA,Alpha Renamed\nDDD,Delta Co\n", false, false, "Alpha Renamed" },
        { "replaced, the same size", "; working list\nAAA,Alpha Brothers\nBBB,Beta Group\nCCC,Gamma plc\n",
            true, false, "Alpha Brothers" },
        { "rewritten in place, the same size",
            "; working list\nAAA,Alpha Brothers\nBBB,Beta Group\nCCC,Gamma plc\n", true, true,
            "Alpha Brothers" },
    };
    const std::string nameTable = Path("update/nt/nametable.csv").string();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh data folder; its name table written a while ago.
        fs::remove_all(m_dir.Path());
        fs::create_directories(m_dir.Path());
        PriceFolderTest::SetUp();
        fs::last_write_time(nameTable, fs::last_write_time(nameTable) - std::chrono::minutes(1));
        ASSERT_EQ(fs::file_size(nameTable) == std::string(c.text).size(), c.sameSize);
        struct Writer {
            const std::string& nameTable;
            const char* text;
            bool inPlace;
            bool written = false;
        } writer { nameTable, c.text, c.inPlace };
        SetLocalUpdateCallbackProgressNotifyFunction(
            [](void* context, int count, unsigned char step, const char*) {
                auto* w = static_cast<Writer*>(context);
                if (count > 0 && step && !w->written) // the name table is read first
                    w->written = w->inPlace
                        ? static_cast<bool>(
                            std::ofstream(w->nameTable, std::ios::binary | std::ios::trunc) << w->text)
                        : WriteFileAtomically(w->nameTable, w->text);
                return 0;
            },
            &writer);
        EXPECT_EQ(UpdateShareDataFromLocalDataFiles(nullptr), 7);
        ASSERT_TRUE(writer.written);
        EXPECT_EQ(ReadText(nameTable), c.text);
        EXPECT_EQ(NumberOfFilesInMainUpdateDirectory(), 0);
        EXPECT_EQ(NumberOfPriceTableUpdateFiles(), 1);
        EXPECT_STREQ(List().Name("AAA"), "Alpha Holdings");

        SetLocalUpdateCallbackProgressNotifyFunction(nullptr, nullptr);
        UpdateShareDataFromLocalDataFiles(nullptr);
        EXPECT_EQ(NumberOfPriceTableUpdateFiles(), 0);
        EXPECT_STREQ(List().Name("AAA"), c.name);
        DeletePriceDataList();
    }
}

TEST_F(PriceFolderTest, AFolderThatCannotBeMadeLeavesTheDataFolderAsItWas)
{
    m_dir.Write("plain-file", "not a folder");
    EXPECT_FALSE(SetDataDirectory(Path("plain-file/data").c_str()));
    EXPECT_FALSE(SetDataDirectory(""));
    EXPECT_EQ(std::string(GetDataDirectory()), m_dir.Path().string());
    EXPECT_EQ(std::string(GetMainProcessedUpdatesDirectory()), Path("processed").string());
    EXPECT_EQ(UpdateShareDataFromLocalDataFiles(nullptr), 7);
    EXPECT_EQ(FilePriceDataListCache(0, 0), 0);
    EXPECT_TRUE(fs::exists(Path("kvprices.cache")));
}

TEST_F(PriceFolderTest, AnAlternativeFolderIsReadAndEmptied)
{
    fs::path other = Path("mine");
    fs::create_directories(other);
    fs::rename(Path("update/pt/1240311.m"), other / "1240311.m");
    EXPECT_EQ(UpdateShareDataFromLocalDataFiles(other.c_str()), 1);
    EXPECT_EQ(List().NumberOfCompanies(), 3);
    EXPECT_EQ(DirectoryFileCount(other.c_str(), "*.*"), 0);
    EXPECT_EQ(NumberOfFilesInMainUpdateDirectory(), 4);
}

TEST_F(PriceFolderTest, CreatesADatabaseFromAFolderTreeAndLeavesTheFilesAlone)
{
    fs::path source = Path("closing");
    fs::create_directories(source / "2024");
    std::ofstream(source / "2024" / "1240311.m") << "AAA,11.00\nQQQ,3.25\n";
    std::ofstream(source / "1240312.m") << "AAA,11.50\n";
    EXPECT_EQ(CreateDatabaseFromClosingPriceFiles(source.c_str(), 0), 1);
    EXPECT_EQ(CreateDatabaseFromClosingPriceFiles(source.c_str(), 1), 2);
    EXPECT_DOUBLE_EQ(List().PriceInt("QQQ", Day(11)), 3.25);
    EXPECT_EQ(DirectoryFileCountRecursive(source.c_str(), "*.M"), 2);
    EXPECT_EQ(CreateDatabaseFromClosingPriceFiles(Path("nothing here").c_str(), 1), 0);
    EXPECT_EQ(List().Size(), 2); // a failed creation keeps the database
}

TEST_F(PriceFolderTest, CurvesAndDatesOfTheDatabase)
{
    UpdateShareDataFromLocalDataFiles(nullptr);
    CPriceDataList& list = List();
    std::unique_ptr<CPDCurve, void (*)(CPDCurve*)> byCode(
        list.GetCurve("BBB", true), CPDCurve::DeletePDCurve);
    ASSERT_TRUE(byCode);
    EXPECT_EQ(byCode->GetCurveType(), PDCT_PRICE);
    EXPECT_STREQ(byCode->GetCode(), "BBB");
    EXPECT_STREQ(byCode->GetName(), "Beta Group");
    EXPECT_EQ(byCode->Size(), 4);
    EXPECT_DOUBLE_EQ(byCode->GetY(byCode->Size() - 1), 21.00);

    std::unique_ptr<CPDCurve, void (*)(CPDCurve*)> byName(
        list.GetCurveByName("Alpha Holdings", false), CPDCurve::DeletePDCurve);
    ASSERT_TRUE(byName);
    EXPECT_STREQ(byName->GetCode(), "AAA");
    EXPECT_EQ(list.GetCurve("nope", true), nullptr);
    EXPECT_EQ(list.GetVolumeCurve("nope"), nullptr);

    // AAA's day files gave closes only: its open, high and low are 0 there.
    CPDCurve* open = nullptr;
    CPDCurve* high = nullptr;
    CPDCurve* low = nullptr;
    ASSERT_TRUE(list.GetAlignedOHLCurves(byName.get(), 0, &open, &high, &low));
    ASSERT_EQ(high->Size(), byName->Size());
    EXPECT_DOUBLE_EQ(high->GetY(0), 10.20);
    EXPECT_DOUBLE_EQ(low->GetY(4), 10.40);
    EXPECT_DOUBLE_EQ(open->GetY(5), 0.0);
    for (CPDCurve* c : { open, high, low })
        CPDCurve::DeletePDCurve(c);
    // An indicator of the security carries its code but has no prices of its own.
    for (CPDCurve* indicator : { byName->MACD(2, 3, 2, 0xFF, 0xFF00), byName->MovingAverage(2, 0) }) {
        ASSERT_NE(indicator, nullptr);
        EXPECT_STREQ(indicator->GetCode(), "AAA");
        EXPECT_FALSE(list.GetAlignedOHLCurves(indicator, 0, &open, &high, &low)) << indicator->GetName();
        EXPECT_EQ(list.GetAlignedOpenCurve(indicator), nullptr);
        CPDCurve::DeletePDCurve(indicator);
    }

    std::unique_ptr<CPDCurve, void (*)(CPDCurve*)> volume(
        list.GetVolumeCurve("CCC"), CPDCurve::DeletePDCurve);
    ASSERT_TRUE(volume);
    EXPECT_EQ(volume->GetCurveType(), PDCT_VOLUME);
    // CCC's first day came from a file of closes: its one volume is the latest price's.
    ASSERT_EQ(volume->Size(), 1);
    EXPECT_EQ(volume->GetDateInt(0), Day(12));
    EXPECT_DOUBLE_EQ(volume->GetY(0), 700);

    EXPECT_STREQ(list.StartDate(), "04/03/2024");
    EXPECT_STREQ(list.EndDate(), "12/03/2024");
    EXPECT_DOUBLE_EQ(list.Price("BBB", CDate("10/03/2024")), 20.25); // Sunday: Friday's price
    EXPECT_EQ(list.GetCurveLastValidDate("BBB"), CDate("11/03/2024"));
    EXPECT_EQ(list.GetDayData(0)->GetCDate(), CDate("04/03/2024"));
    CDate latest;
    EXPECT_DOUBLE_EQ(list.GetLatestNonZeroPrice("AAA", &latest, nullptr), 11.20);
    EXPECT_EQ(latest, CDate("12/03/2024"));
}

// AAA's history gave volumes and its day file of 11 March closes only: that
// day has no volume point, so neither its list nor its scale shows a 0, and the
// cache keeps it so.
TEST_F(PriceFolderTest, ACloseOnlyDayHasNoVolumePoint)
{
    UpdateShareDataFromLocalDataFiles(nullptr);
    for (const char* when : { "after the update", "read back from the cache" }) {
        SCOPED_TRACE(when);
        std::unique_ptr<CPDCurve, void (*)(CPDCurve*)> volume(
            List().GetVolumeCurve("AAA"), CPDCurve::DeletePDCurve);
        ASSERT_TRUE(volume);
        std::vector<std::pair<int, double>> points;
        for (int i = 0; i < volume->Size(); ++i)
            points.emplace_back(volume->GetDateInt(i), volume->GetY(i));
        const std::vector<std::pair<int, double>> expected { { Day(4), 800 }, { Day(5), 900 },
            { Day(6), 1000 }, { Day(7), 1100 }, { Day(8), 1200 }, { Day(12), 1500 } };
        EXPECT_EQ(points, expected);
        EXPECT_DOUBLE_EQ(volume->MinPrice(), 800);
        EXPECT_DOUBLE_EQ(List().PriceInt("AAA", Day(11)), 11.00) << "the day itself is held";
        InitializePriceData(nullptr);
    }
}

TEST(PriceDataListEmpty, AnswersWithEmptyResults)
{
    CPriceDataList list;
    EXPECT_EQ(list.Size(), 0);
    EXPECT_EQ(list.EarliestDataDay(), nullptr);
    EXPECT_EQ(list.StartDate(), nullptr);
    EXPECT_EQ(list.GetDayData(0), nullptr);
    EXPECT_EQ(list.Name(nullptr), nullptr);
    EXPECT_FALSE(list.CodeExists(nullptr));
    EXPECT_DOUBLE_EQ(list.GetLatestPrice("X"), 0);
    EXPECT_FALSE(list.GetCurveFirstValidDate("X").Valid());
}
