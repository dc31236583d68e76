#include <filesystem>
#include <fstream>

#include "platform/clock.h"
#include "pricedata/archive_problems.h"
#include "pricedata/cpdcurve.h"
#include "pricedata/deleted_codes.h"
#include "tests/foundation/zip_builder.h"
#include "tests/pricedata/price_folder_fixture.h"

namespace fs = std::filesystem;

namespace {

constexpr std::time_t kFirstRun = 1710500000;

class RebuildTest : public PriceFolderTest {
protected:
    void TearDown() override
    {
        platform::SetFixedNow(std::nullopt);
        PriceFolderTest::TearDown();
    }
    // Loses the cache and loads again: the database comes from the processed files.
    void Rebuild()
    {
        fs::remove(Path("kvprices.cache"));
        fs::remove(Path("kvprices.cache.bak"));
        DeletePriceDataList();
        InitializePriceData(nullptr);
    }
};

} // namespace

TEST_F(RebuildTest, DeletedSecuritiesStayDeletedButLaterDataCounts)
{
    platform::SetFixedNow(kFirstRun);
    UpdateShareDataFromLocalDataFiles(nullptr);
    ASSERT_TRUE(List().CodeExists("BBB"));
    ASSERT_TRUE(List().CodeExists("CCC"));

    platform::SetFixedNow(kFirstRun + 60);
    EXPECT_TRUE(DeleteAllDataForCode("BBB", 0));
    EXPECT_TRUE(DeleteAllDataForCode("CCC", 0));
    EXPECT_FALSE(DeleteAllDataForCode("NONE", 0));

    // BBB is listed again: a close on Wednesday 13 March arrives after the deletion.
    platform::SetFixedNow(kFirstRun + 120);
    std::ofstream(Path("update/pt/1240313.m")) << "BBB,21.50\nAAA,11.00\n";
    EXPECT_EQ(UpdateShareDataFromLocalDataFiles(nullptr), 1);

    Rebuild();
    EXPECT_TRUE(List().CodeExists("AAA"));
    EXPECT_EQ(List().NumberOfDaysOfDataForCode("AAA"), 8);
    EXPECT_FALSE(List().CodeExists("CCC"));
    ASSERT_TRUE(List().CodeExists("BBB"));
    EXPECT_EQ(List().NumberOfDaysOfDataForCode("BBB"), 1);
    EXPECT_DOUBLE_EQ(List().PriceInt("BBB", Day(13)), 21.50);
    EXPECT_EQ(List().Size(), 8);
}

TEST_F(RebuildTest, ACreatedDatabaseIsRebuiltFromCopiesOfItsFiles)
{
    // The database before: AAA, BBB and CCC from the fixture's update files; AAA deleted.
    platform::SetFixedNow(kFirstRun);
    UpdateShareDataFromLocalDataFiles(nullptr);
    platform::SetFixedNow(kFirstRun + 60);
    ASSERT_TRUE(DeleteAllDataForCode("AAA", 0));

    // Created from a folder tree (a day file of one name in two sub-folders) and an archive.
    platform::SetFixedNow(kFirstRun + 120);
    fs::path source = Path("closes");
    fs::create_directories(source / "one");
    fs::create_directories(source / "two");
    std::ofstream(source / "one/1240311.m") << "AAA,11.00\nQQQ,3.25\n";
    std::ofstream(source / "two/1240311.m") << "RRR,4.00\n";
    ASSERT_TRUE(testsupport::WriteZip((source / "more.zip").string(), { { "1240312.m", "AAA,11.50\n" } }));
    ASSERT_EQ(CreateDatabaseFromClosingPriceFiles(source.c_str(), 1), 2);
    // A creation that finds nothing leaves nothing for a rebuild either.
    fs::create_directories(Path("empty"));
    ASSERT_EQ(CreateDatabaseFromClosingPriceFiles(Path("empty").c_str(), 1), 0);

    // After it: an update, and a deletion.
    platform::SetFixedNow(kFirstRun + 180);
    std::ofstream(Path("update/pt/1240313.m")) << "AAA,12.00\n";
    ASSERT_EQ(UpdateShareDataFromLocalDataFiles(nullptr), 1);
    platform::SetFixedNow(kFirstRun + 240);
    ASSERT_TRUE(DeleteAllDataForCode("RRR", 0));

    Rebuild();
    EXPECT_EQ(List().NumberOfCompanies(), 2);
    EXPECT_FALSE(List().CodeExists("BBB")); // the database before the creation is gone
    EXPECT_FALSE(List().CodeExists("RRR"));
    EXPECT_DOUBLE_EQ(List().PriceInt("QQQ", Day(11)), 3.25);
    EXPECT_EQ(List().NumberOfDaysOfDataForCode("AAA"), 3);
    EXPECT_DOUBLE_EQ(List().PriceInt("AAA", Day(12)), 11.50);
    EXPECT_DOUBLE_EQ(List().PriceInt("AAA", Day(13)), 12.00);
    // The user's files stay where they were.
    EXPECT_EQ(DirectoryFileCountRecursive(source.c_str(), "*.*"), 3);
}

TEST(DeletedCodesTest, RecordKeepsTheLatestDeletionAndSkipsDamagedLines)
{
    testsupport::TempDir dir;
    std::string path = dir.Write(
        "kvdeleted.txt", "AAA\t20240311-100000\r\n\tno code\nBBB\n\nCCC\t20240312-090000\nDDD\t2024-03-12\n");
    DeletedCodes codes;
    codes.Load(path);
    EXPECT_EQ(codes.Entries().size(), 2U);
    EXPECT_TRUE(codes.Record({ "AAA" }, "20240313-080000"));
    EXPECT_TRUE(codes.Record({ "CCC" }, "20240301-000000")); // an older stamp does not move it back

    DeletedCodes again;
    again.Load(path);
    EXPECT_EQ(again.Entries().at("AAA"), "20240313-080000");
    EXPECT_EQ(again.Entries().at("CCC"), "20240312-090000");
    EXPECT_EQ(again.TakeDeletedBefore("20240312-120000"), std::vector<std::string> { "CCC" });
    EXPECT_EQ(again.TakeDeletedBefore("20240312-120000"), std::vector<std::string> {});
    EXPECT_EQ(again.TakeDeletedBefore({}), std::vector<std::string> { "AAA" });
}

// Places by run number: the later is the higher number, whatever its width,
// and any number comes after a time an earlier version wrote.
TEST(DeletedCodesTest, NumberedPlacesFollowTheRunsOrder)
{
    DeletedCodes codes;
    codes.Parse("AAA\tr999999\nAAA\tr1000000\nBBB\tr000012\nBBB\tr000009\nCCC\t20991231-235959\n"
                "DDD\tr000003-20240315-120000\n");
    EXPECT_EQ(codes.Entries(),
        (std::map<std::string, std::string> {
            { "AAA", "r1000000" }, { "BBB", "r000012" }, { "CCC", "20991231-235959" } }));
    codes.Record({ "CCC" }, "r000001");
    EXPECT_EQ(codes.Entries().at("CCC"), "r000001");
    EXPECT_EQ(codes.TakeDeletedBefore("20991231-235959.2"), std::vector<std::string> {});
    EXPECT_EQ(codes.TakeDeletedBefore("r000001-20240101-000000"), std::vector<std::string> { "CCC" });
    EXPECT_EQ(codes.TakeDeletedBefore("r000011-20240101-000000"), std::vector<std::string> {});
    EXPECT_EQ(codes.TakeDeletedBefore("r000012-20240101-000000"), std::vector<std::string> { "BBB" });
    EXPECT_EQ(codes.TakeDeletedBefore({}), std::vector<std::string> { "AAA" });
}

TEST_F(PriceFolderTest, CreatesFromZippedClosingPriceFilesToo)
{
    fs::path source = Path("closes");
    fs::create_directories(source / "year");
    std::ofstream(source / "AAA.csv") << "Date,Open,High,Low,Close,Volume\n2024-03-04,1,1,1,10.00,5\n";
    ASSERT_TRUE(testsupport::WriteZip((source / "march.ZIP").string(),
        { { "1240305.m", "BBB,20.00\nAAA,10.50\n" }, { "inner/1240306.m", "BBB,20.50\n" } }));
    ASSERT_TRUE(testsupport::WriteZip((source / "year/more.zip").string(),
        { { "CCC.csv", "Date,Open,High,Low,Close,Volume\n2024-03-07,0,0,0,5.25,0\n" } }));
    std::ofstream(source / "broken.zip") << "not a zip";

    EXPECT_EQ(CreateDatabaseFromClosingPriceFiles(source.c_str(), 1), 4);
    EXPECT_NE(GetLocalFilesToDBUpdateErrorFlag(), 0); // broken.zip
    EXPECT_DOUBLE_EQ(List().PriceInt("AAA", Day(5)), 10.50);
    EXPECT_DOUBLE_EQ(List().PriceInt("BBB", Day(6)), 20.50);
    EXPECT_DOUBLE_EQ(List().PriceInt("CCC", Day(7)), 5.25);
    // The archives stay as they were and nothing unpacked is left behind.
    EXPECT_TRUE(fs::exists(source / "march.ZIP"));
    EXPECT_TRUE(fs::is_empty(Path("temp")));

    // Without sub-folders the archive in "year" is not read.
    EXPECT_EQ(CreateDatabaseFromClosingPriceFiles(source.c_str(), 0), 3);
    EXPECT_FALSE(List().CodeExists("CCC"));
}

// Every entry of an archive that can be unpacked safely counts; each one left
// out is named with its archive, in the day log and for the closing box.
TEST_F(PriceFolderTest, ArchiveEntriesLeftOutAreNamedAndTheOthersStillCount)
{
    const fs::path source = Path("closes");
    fs::create_directories(source);
    const std::string archive = (source / "mixed.zip").string();
    const std::string history = "Date,Open,High,Low,Close,Volume\n";
    ASSERT_TRUE(testsupport::WriteZip(archive,
        { { "GOODA.csv", history + "2024-03-04,0,0,0,1.50,0\n" },
            { "../x.csv", history + "2024-03-05,0,0,0,9.99,0\n" },
            { "GOODB.csv", history + "2024-03-05,0,0,0,2.50,0\n" },
            // One file name in two stored folders: both are read.
            { "one/1240306.m", "GOODA,1.60\n" }, { "two/1240306.m", "GOODB,2.60\n" },
            { "1240307.m", "GOODA,1.70\n", 12345 } })); // its data does not match its checksum

    EXPECT_EQ(CreateDatabaseFromClosingPriceFiles(source.c_str(), 0), 3);
    EXPECT_NE(GetLocalFilesToDBUpdateErrorFlag(), 0);
    EXPECT_EQ(List().NumberOfCompanies(), 2);
    EXPECT_DOUBLE_EQ(List().PriceInt("GOODB", Day(5)), 2.50);
    EXPECT_DOUBLE_EQ(List().PriceInt("GOODA", Day(6)), 1.60);
    EXPECT_DOUBLE_EQ(List().PriceInt("GOODB", Day(6)), 2.60);
    EXPECT_FALSE(List().DataExistsOnDateInt(Day(7)));
    EXPECT_FALSE(fs::exists(Path("temp/x.csv")));

    const std::string refused = "The entry ../x.csv of the zip archive " + archive
        + " was refused: its name leads outside the folder it is unpacked into.";
    const std::string damaged
        = "The entry 1240307.m of the zip archive " + archive + " could not be unpacked; it was not used.";
    EXPECT_EQ(std::string(GetArchiveProblems()), refused + "\n" + damaged);
    std::ifstream in(GetDayLogFile());
    const std::string log((std::istreambuf_iterator<char>(in)), {});
    EXPECT_NE(log.find(refused), std::string::npos) << log;
    EXPECT_NE(log.find(damaged), std::string::npos) << log;

    // The box names ten; the day log holds the rest. A later creation starts afresh.
    std::vector<testsupport::ZipEntry> many { { "1240308.m", "GOODA,1.80\n" } };
    for (int i = 0; i < 12; ++i)
        many.push_back({ "/abs/" + std::to_string(i) + "\n.m", "GOODA,9.99\n" });
    ASSERT_TRUE(testsupport::WriteZip(archive, many));
    EXPECT_EQ(CreateDatabaseFromClosingPriceFiles(source.c_str(), 0), 1);
    const std::string box = GetArchiveProblems();
    EXPECT_EQ(std::count(box.begin(), box.end(), '\n'), 10) << box;
    EXPECT_EQ(box.rfind("\n... and 2 more in the day log."), box.size() - 31) << box;
    EXPECT_NE(box.find("The entry /abs/0?.m of the zip archive"), std::string::npos) << box;

    fs::remove(archive);
    EXPECT_EQ(CreateDatabaseFromClosingPriceFiles(Path("update/pt").c_str(), 0), 7);
    EXPECT_STREQ(GetArchiveProblems(), "");
}

TEST_F(RebuildTest, SecuritiesMovedAsNoLongerListedCanBeReadBackAndStayOutOfARebuild)
{
    platform::SetFixedNow(kFirstRun);
    UpdateShareDataFromLocalDataFiles(nullptr);
    EXPECT_EQ(GetNoLongerActivePriceData(), nullptr); // nothing moved yet
    SecurityPrices& old = List().FindOrAdd("OLD", "Old Company");
    old.dates = { Day(1) - 60, Day(1) - 59 };
    old.close = { 1200, 1250 };
    List().RebuildDays();

    platform::SetFixedNow(kFirstRun + 60);
    ASSERT_GE(RemoveNoLongerListedAndStore(0), 1);
    EXPECT_FALSE(List().CodeExists("OLD"));
    // Moved aside, they stay out of a database rebuilt from the applied files.
    ASSERT_TRUE(List().CodeExists("BBB"));
    std::ofstream(Path("update/pt/1240415.m")) << "AAA,12.00\n";
    platform::SetFixedNow(kFirstRun + 120);
    ASSERT_EQ(UpdateShareDataFromLocalDataFiles(nullptr), 1);
    ASSERT_EQ(RemoveNoLongerListedAndStore(0), 2); // BBB and CCC, last priced in March
    Rebuild();
    EXPECT_TRUE(List().CodeExists("AAA"));
    EXPECT_FALSE(List().CodeExists("BBB"));
    EXPECT_FALSE(List().CodeExists("CCC"));
    const CPriceDataList* inactive = GetNoLongerActivePriceData();
    ASSERT_NE(inactive, nullptr);
    ASSERT_TRUE(inactive->CodeExists("OLD"));
    CPDCurve* curve = inactive->GetCurve("OLD", true);
    ASSERT_NE(curve, nullptr);
    EXPECT_EQ(curve->Size(), 2);
    CPDCurve::DeletePDCurve(curve);
    DeleteNoLongerActivePriceData();
}
