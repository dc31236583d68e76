/*
 * Checks a table of code and name records that is filled one record at a time or from text and
 * binary files, and searched by code, name or id. New ids start at 1, and cleared records stay in
 * place as free slots, so counts and positions include them. Lookups go through indexes that must
 * follow adding, clearing, removing, copying and resizing; one test compares them with plain scans
 * after random changes. Contents gives the codes and names as pairs for comparison, Holding builds
 * a table, and TempFile supplies streams for the binary layouts.
 */
#include "foundation/name_table.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/temp_dir.h"

namespace {

using Pairs = std::vector<std::pair<std::string, std::string>>;

// Takes codes and names alone, cleared slots included; ids, groups and free marks need checks of
// their own.
Pairs Contents(const CNameTable& table)
{
    Pairs pairs;
    for (int i = 0; i < table.GetNumRecs(); ++i)
        pairs.emplace_back(table.GetCode(i), table.GetName(i));
    return pairs;
}

// A table holding the codes, each named after itself with a "plc" suffix
// unless a name is given.
CNameTable Holding(const Pairs& records)
{
    // AddOrUpdate returns the record's id, and ids start at 1. Both 0 and -1 are refusals, so a
    // positive result is success.
    CNameTable table;
    for (const auto& [code, name] : records)
        EXPECT_GT(table.AddOrUpdate(code.c_str(), name.c_str()), 0) << code;
    return table;
}

} // namespace

TEST(NameTable, LoadsLinesOfACodeACommaAndAName)
{
    const std::string longName(70, 'n');
    const std::string code27(27, 'C');
    const std::string code28(28, 'D');
    // Two cases are easy to mix up: a file that ends right after the comma gets a made-up name,
    // while a line end there gives an empty name. Quotes inside a name turn into blanks, so the
    // quoted "The Best" is preceded by two blanks, and the blank left at the end is trimmed.
    struct Case {
        const char* what;
        std::string text;
        Pairs records;
    } cases[] = {
        { "a code seen twice takes the later name", "ABC,Alpha plc\nABC,Alpha Holdings\n",
            { { "ABC", "Alpha Holdings" } } },
        { "nothing after the comma at the end of the file", "ABCD,", { { "ABCD", "nameUnknown (ABCD)" } } },
        { "nothing after the comma but the line end", "ABCD,\n", { { "ABCD", "" } } },
        { "quoted code and name", "\"ABC\",\"Alpha plc\"\n", { { "ABC", "Alpha plc" } } },
        { "a quoted name holding a comma", "ABC,\"Alpha, Beta plc\"\n", { { "ABC", "Alpha, Beta plc" } } },
        { "quotes inside a name", "ABC,Alpha \"The Best\"\n", { { "ABC", "Alpha  The Best" } } },
        { "characters unsafe in file names", "XYZ,Gamma/Delta*\n", { { "XYZ", "Gamma_Delta_" } } },
        { "line ends of another platform and trailing blanks", "ABC,Alpha  \r\nDEF,Delta\r\n",
            { { "ABC", "Alpha" }, { "DEF", "Delta" } } },
        { "one blank after the comma is dropped", "ABC,  Alpha\n", { { "ABC", " Alpha" } } },
        { "skipped: comments, short lines, no comma, no code",
            ";AB,comment\nA,B\nno comma here\n,Nameless\n  ,Blank code\nOK1,Kept\n", { { "OK1", "Kept" } } },
        { "codes up to 27 characters", code27 + ",Long\n" + code28 + ",Longer\n", { { code27, "Long" } } },
        { "names cut to 59 characters", "ABC," + longName + "\n", { { "ABC", longName.substr(0, 59) } } },
        { "accented letters are kept", "ELE,\xC9lectricit\xE9\n", { { "ELE", "\xC9lectricit\xE9" } } },
    };
    testsupport::TempDir dir;
    for (const Case& c : cases) {
        std::string path = dir.Write("list.csv", c.text);
        CNameTable table;
        EXPECT_EQ(table.LoadCodeNameText(path.c_str()), 0) << c.what;
        EXPECT_EQ(Contents(table), c.records) << c.what;
        EXPECT_EQ(table.GetId(0), 1) << c.what;
    }
}

TEST(NameTable, TheRestOfAnOverLongLineIsNotReadAsALine)
{
    testsupport::TempDir dir;
    // "XYZ,Tail" begins at offset 259 of the line. Reading on from the middle could add it as a
    // record of its own; the blanks before it are trimmed from the name.
    std::string longLine = "AAA,Alpha" + std::string(250, ' ') + "XYZ,Tail\n";
    std::string path = dir.Write("list.csv", longLine + "BBB,Beta\n");
    CNameTable table;
    ASSERT_EQ(table.LoadCodeNameText(path.c_str()), 0);
    EXPECT_EQ(Contents(table), (Pairs { { "AAA", "Alpha" }, { "BBB", "Beta" } }));
}

TEST(NameTable, LoadingFailsWhenNothingIsRead)
{
    testsupport::TempDir dir;
    // One record is held beforehand to tell the two failures apart: a file that cannot be opened
    // leaves it, while a file that opens but yields no record has already emptied the table.
    CNameTable table = Holding({ { "ABC", "Alpha" } });
    EXPECT_EQ(table.LoadCodeNameText(dir.File("missing.csv").c_str()), -1);
    EXPECT_EQ(table.LoadCodeNameText(nullptr), -1);
    EXPECT_EQ(table.GetNumRecs(), 1); // a file that cannot be opened changes nothing

    std::string junk = dir.Write("junk.csv", ";only a comment\nx\n");
    EXPECT_EQ(table.LoadCodeNameText(junk.c_str()), -1);
    EXPECT_EQ(table.GetNumRecs(), 0);
}

TEST(NameTable, LoadsTenThousandCodesGrowingAsItGoes)
{
    testsupport::TempDir dir;
    std::string text;
    // Number i lands at index i with id i + 1, so C9999 is at index 9999 with id 10000.
    for (int i = 0; i < 10000; ++i)
        text += "C" + std::to_string(i) + ",Name " + std::to_string(i) + "\n";
    std::string path = dir.Write("big.csv", text);
    CNameTable table;
    ASSERT_EQ(table.LoadCodeNameText(path.c_str()), 0);
    ASSERT_EQ(table.GetNumRecs(), 10000);
    // An id must stay below the room less one, so id 10000 needs a room of at least 10002, beyond
    // the default of 8000. The load enlarges the room itself, which AddOrUpdate does not do.
    EXPECT_GE(table.GetAllocSize(), 10002);
    EXPECT_EQ(table.FindCode("C9999"), 9999);
    EXPECT_EQ(table.GetIdByCode("C9999"), 10000);
    EXPECT_STREQ(table.LookupName("C4321"), "Name 4321");
}

TEST(NameTable, MergeAddsToTheTableAndCountsNewCodes)
{
    testsupport::TempDir dir;
    CNameTable table = Holding({ { "ABC", "Alpha" } });
    std::string path
        = dir.Write("more.csv", "ABC,Alpha Renamed\n;DE,Semicolon code\nGHI,\"Gamma\"\nJKL,Jay\n");
    // Merging takes a line that begins with a semicolon as a record, where LoadCodeNameText skips
    // it as a comment. ABC is merely renamed, so three of the four lines count as new.
    EXPECT_EQ(table.MergeCodeNameText(path.c_str()), 3);
    EXPECT_EQ(Contents(table),
        (Pairs {
            { "ABC", "Alpha Renamed" }, { ";DE", "Semicolon code" }, { "GHI", "Gamma" }, { "JKL", "Jay" } }));
    // A file that cannot be opened gives 0, the same as a file without new codes, and not the -1
    // of the loaders.
    EXPECT_EQ(table.MergeCodeNameText(dir.File("missing.csv").c_str()), 0);
    EXPECT_EQ(table.GetNumRecs(), 4);
}

TEST(NameTable, LoadsLinesOfANameACodeAndAComma)
{
    testsupport::TempDir dir;
    // A name of 60 characters drops its line instead of being cut as in the code-first layout; 59
    // is the longest kept. Text after the second comma is ignored, but the comma itself must be
    // there.
    std::string path = dir.Write("names.csv",
        "Alpha plc,ABC,\n\"Beta plc\",\"DEF\",extra\nNo second comma,GHI\n" + std::string(60, 'n') + ",LNG,\n"
            + std::string(59, 'm') + ",MAX,\nx,J,");
    CNameTable table = Holding({ { "OLD", "Old" } });
    EXPECT_EQ(table.LoadNameCodeText(path.c_str()), 0);
    EXPECT_EQ(Contents(table),
        (Pairs { { "ABC", "Alpha plc" }, { "DEF", "Beta plc" }, { "MAX", std::string(59, 'm') } }));

    EXPECT_EQ(table.LoadNameCodeText(dir.File("missing.csv").c_str()), -1);
    EXPECT_EQ(table.GetNumRecs(), 0); // emptied even so
}

TEST(NameTable, LoadsACsvFileAfterItsHeader)
{
    testsupport::TempDir dir;
    std::string path = dir.Write("list.csv",
        "Code,Name,Market\nABC,Alpha plc,LSE\r\n\"DEF\",\"Delta\"\n" + std::string(28, 'X')
            + ",Too long,\nNOFIELD\n");
    CNameTable table;
    EXPECT_EQ(table.LoadCsvWithHeader(path.c_str()), 0);
    EXPECT_EQ(Contents(table), (Pairs { { "ABC", "Alpha plc" }, { "DEF", "Delta" } }));
    // The first line is skipped whatever it holds, so a lone record is taken for the header. With
    // nothing else to read, the load fails and leaves the table empty.
    std::string header = dir.Write("header.csv", "ABC,Alpha\n");
    EXPECT_EQ(table.LoadCsvWithHeader(header.c_str()), -1);
    EXPECT_EQ(table.GetNumRecs(), 0);
}

TEST(NameTable, AddOrUpdateAssignsIdsAndRefusesWhatItCannotStore)
{
    CNameTable table;
    int index = 99;
    EXPECT_EQ(table.AddOrUpdate(nullptr, "x", &index), 0);
    EXPECT_EQ(table.AddOrUpdate("", "x"), 0);
    EXPECT_EQ(table.AddOrUpdate("ABC", nullptr, &index), -1); // a new code needs a name
    EXPECT_EQ(index, -1);
    EXPECT_EQ(table.AddOrUpdate("ABC", "Alpha", &index), 1);
    EXPECT_EQ(index, 0);
    EXPECT_EQ(table.AddOrUpdate("DEF", "Delta"), 2);
    EXPECT_EQ(table.AddOrUpdate("ABC", nullptr, &index), 1); // known: nothing changes
    EXPECT_STREQ(table.GetName(0), "Alpha");
    EXPECT_EQ(table.AddOrUpdate("ABC", "A/B", &index), 1);
    EXPECT_STREQ(table.GetName(0), "A_B");
    EXPECT_EQ(table.AddOrUpdate("abc", "lower"), 3); // codes are case-sensitive

    // Added directly, a code may have 28 characters, one more than the text loaders take; 29 are
    // refused and the count stays at 4.
    std::string code28(28, 'K');
    EXPECT_EQ(table.AddOrUpdate(code28.c_str(), "Long"), 4);
    EXPECT_EQ(table.FindCode(code28.c_str()), 3);
    std::string code29(29, 'K');
    EXPECT_EQ(table.AddOrUpdate(code29.c_str(), "Too long"), -1);
    EXPECT_EQ(table.GetNumRecs(), 4);
}

TEST(NameTable, RefusesTheCodeWhoseIdWouldReachTheRoomLessOne)
{
    CNameTable table;
    // The default room of 8000 gives ids up to 7998. The next id, 7999, equals the room less one,
    // so its code is refused and nothing is stored.
    for (int i = 1; i <= 7998; ++i)
        ASSERT_EQ(table.AddOrUpdate(("C" + std::to_string(i)).c_str(), "n"), i);
    int index = 0;
    EXPECT_EQ(table.AddOrUpdate("C7999", "n", &index), -1);
    EXPECT_EQ(table.GetNumRecs(), 7998);
    EXPECT_EQ(table.FindCode("C7999"), -1);
    // More room lifts the limit without using up a number: the refused code now gets the very id
    // it was denied.
    ASSERT_TRUE(table.Resize(8064));
    EXPECT_EQ(table.AddOrUpdate("C7999", "n"), 7999);
}

TEST(NameTable, ClearedSlotsAreReusedExceptTheFirstRecord)
{
    CNameTable table = Holding({ { "A", "a" }, { "B", "b" }, { "C", "c" }, { "D", "d" } });
    // A group is set first so that clearing can be seen to reset it, to 0 and not to the -1 of a
    // record whose group was never set.
    table.SetGroup(2, 7);
    ASSERT_TRUE(table.ClearCode("C"));
    EXPECT_TRUE(table.IsFreeSlot(2));
    EXPECT_EQ(table.GetId(2), 3);
    EXPECT_EQ(table.GetGroup(2), 0);
    EXPECT_EQ(table.FindCode("C"), -1);
    EXPECT_FALSE(table.ClearCode("C"));

    int index = -1;
    EXPECT_EQ(table.AddOrUpdate("E", "e", &index), 3); // the slot and its id
    EXPECT_EQ(index, 2);
    EXPECT_FALSE(table.IsFreeSlot(2));
    EXPECT_EQ(table.FindCode("E"), 2);

    ASSERT_TRUE(table.ClearAt(0));
    ASSERT_TRUE(table.ClearCode("E"));
    // Slots 0 and 2 are both free. The search stops at slot 0, which is not given out again, so F
    // is appended at index 4 with id 5 while slot 2 stays free.
    EXPECT_EQ(table.AddOrUpdate("F", "f", &index), 5); // only the first free slot counts
    EXPECT_EQ(index, 4);
    EXPECT_EQ(table.GetNumRecs(), 5);
}

TEST(NameTable, LooksUpByNameAndById)
{
    CNameTable table = Holding({ { "A", "Same" }, { "B", "Other" }, { "C", "Same" }, { "D", "Same" } });
    // Of several records with one name the last is returned, here index 3, whereas lookups by code
    // and by id give the first match.
    const NameTableRecord* last = table.FindByName("Same");
    ASSERT_NE(last, nullptr);
    EXPECT_STREQ(last->code, "D");
    EXPECT_EQ(table.FindByName("same"), nullptr);
    EXPECT_EQ(table.FindByName(nullptr), nullptr);

    ASSERT_NE(table.FindById(2), nullptr);
    EXPECT_STREQ(table.FindById(2)->code, "B");
    EXPECT_EQ(table.FindById(-1), nullptr);
    EXPECT_EQ(table.FindIndexById(3), 2);
    EXPECT_EQ(table.FindIndexById(0), -1);

    // The first argument is where to start. The result is the first index from there whose name
    // recurs later, and the output is the nearest recurrence. "Same" is at 0, 2 and 3, so starting
    // at 0 gives 0 and 2, starting at 1 gives 2 and 3, and after 3 nothing follows.
    int other = 0;
    EXPECT_EQ(table.FindDuplicateName(0, &other), 0);
    EXPECT_EQ(other, 2);
    EXPECT_EQ(table.FindDuplicateName(1, &other), 2);
    EXPECT_EQ(other, 3);
    EXPECT_EQ(table.FindDuplicateName(3, &other), -1);
    EXPECT_EQ(other, -1);
    EXPECT_EQ(table.FindDuplicateName(-1, &other), -1);

    char code[4] = "";
    int index = 0;
    // The first index output is the place of the code asked for; the second is that of the first
    // other record sharing its name, even one that comes before it.
    EXPECT_TRUE(table.FindOtherCodeWithSameName("C", code, sizeof code, &index, &other));
    EXPECT_STREQ(code, "A");
    EXPECT_EQ(index, 2);
    EXPECT_EQ(other, 0);
    // Without a namesake the code's own index is still filled in. That tells a known code with a
    // name of its own from an unknown code, where it is -1.
    EXPECT_FALSE(table.FindOtherCodeWithSameName("B", code, sizeof code, &index, &other));
    EXPECT_EQ(index, 1);
    EXPECT_EQ(other, -1);
    EXPECT_FALSE(table.FindOtherCodeWithSameName("Z", nullptr, 0, &index, &other));
    EXPECT_EQ(index, -1);

    int found = 9;
    // The index output is 0 for an unknown code, which is also a real index, so it is the returned
    // -1 that tells of the failure.
    EXPECT_EQ(table.FindIdByCode("Z", &found), -1);
    EXPECT_EQ(found, 0);
    EXPECT_EQ(table.FindIdByCode("C", &found), 3);
    EXPECT_EQ(found, 2);
}

TEST(NameTable, RecordsByIndexGiveNeutralResultsOutside)
{
    CNameTable table = Holding({ { "A", "a" } });
    // With one record, -1 and 1 are the nearest indexes on either side of the range.
    for (int i : { -1, 1 }) {
        EXPECT_EQ(table.GetCode(i), nullptr);
        EXPECT_EQ(table.GetName(i), nullptr);
        EXPECT_EQ(table.GetId(i), -1);
        EXPECT_EQ(table.GetFlag(i), 0);
        EXPECT_EQ(table.GetGroup(i), -1);
        EXPECT_FALSE(table.SetGroup(i, 3));
        EXPECT_FALSE(table.IsFreeSlot(i));
        EXPECT_FALSE(table.ClearAt(i));
        EXPECT_FALSE(table.RemoveAt(i));
        const char* name = "untouched";
        // A failed call leaves the outputs alone, and outputs that are not wanted may be null.
        EXPECT_EQ(table.GetRecord(i, nullptr, &name, nullptr), -1);
        EXPECT_STREQ(name, "untouched");
    }
    const NameTableRecord* record = nullptr;
    const char* name = nullptr;
    int16_t id = 0;
    EXPECT_EQ(table.GetRecord(0, &record, &name, &id), 0);
    EXPECT_STREQ(record->code, "A");
    EXPECT_STREQ(name, "a");
    EXPECT_EQ(id, 1);
    // An index out of range gives -1 too, so the group alone does not show whether a record
    // exists.
    EXPECT_EQ(table.GetGroup(0), -1);
    EXPECT_EQ(table.GetLastId(), 1);
    EXPECT_EQ(CNameTable().GetLastId(), -1);
}

TEST(NameTable, CopiesResizesAndCollectsMissingCodes)
{
    CNameTable big = Holding({ { "A", "a" }, { "B", "b" }, { "C", "c" } });
    CNameTable small = Holding({ { "B", "b" } });
    std::vector<int> missing { 42 };
    // Gives indexes into big, not small, and appends to the list, so the 42 already there stays
    // first.
    EXPECT_EQ(small.CollectCodesMissingFrom(big, missing), 2);
    EXPECT_EQ(missing, (std::vector<int> { 42, 0, 2 }));

    small = big;
    EXPECT_EQ(Contents(small), Contents(big));
    EXPECT_EQ(small.FindCode("C"), 2);
    EXPECT_FALSE(small.Resize(0));
    // Shrinking below the record count drops records from the end, and their codes must leave the
    // index with them.
    ASSERT_TRUE(small.Resize(2));
    EXPECT_EQ(small.GetAllocSize(), 2);
    EXPECT_EQ(small.FindCode("C"), -1);
    EXPECT_EQ(small.GetNumRecs(), 2);
    EXPECT_EQ(small.AddOrUpdate("D", "d"), -1); // full
    small.Reset();
    EXPECT_EQ(small.GetNumRecs(), 0);
    EXPECT_EQ(small.GetAllocSize(), CNameTable::kDefaultRoom);
    // Resetting the copy must not reach the table it was copied from.
    EXPECT_EQ(big.GetNumRecs(), 3);
}

TEST(NameTable, SavesCodeNameLinesThatLoadBack)
{
    testsupport::TempDir dir;
    CNameTable table = Holding({ { "ABC", "Alpha/Beta" }, { "GONE", "Cleared" }, { "DEF", "Delta" } });
    // The cleared slot is left out of the file, hence 2 lines from 3 records. Ids and groups are
    // not written either, so a text round trip cannot bring them back.
    table.ClearCode("GONE");
    std::string path = dir.Write("list.csv", "old");
    EXPECT_EQ(table.SaveCodeNameText(path.c_str()), 2);
    EXPECT_EQ(dir.Read("list.csv"), "ABC,Alpha_Beta\nDEF,Delta\n");
    CNameTable loaded;
    ASSERT_EQ(loaded.LoadCodeNameText(path.c_str()), 0);
    EXPECT_EQ(Contents(loaded), (Pairs { { "ABC", "Alpha_Beta" }, { "DEF", "Delta" } }));

    EXPECT_EQ(table.SaveCodeNameText(dir.File("no/such/folder.csv").c_str()), 0);
    EXPECT_EQ(table.SaveCodeNameText(nullptr), 0);

    ASSERT_TRUE(table.DumpToFile(dir.File("dump.txt").c_str()));
    std::string dump = dir.Read("dump.txt");
    // The record count of 3 includes the cleared slot.
    EXPECT_EQ(dump.substr(0, dump.find('\n')), "m_allocsize = 8000, m_numrecs = 3");
    EXPECT_NE(dump.find("ABC    Alpha_Beta"), std::string::npos);
}

// The indexes must answer exactly as a scan of the records would, whatever
// sequence of changes came before.
TEST(NameTable, LookUpsAgreeWithAScanAfterAnyChanges)
{
    // A fixed seed gives the same sequence on each run, so a reported step can be reached again.
    std::mt19937 random(7);
    CNameTable table;
    auto pick = [&](int n) { return static_cast<int>(random() % n); };
    for (int step = 0; step < 3000; ++step) {
        // Few codes and even fewer names make repeats common. Updates of known codes and names
        // shared by several records are what strain the indexes.
        std::string code = "C" + std::to_string(pick(60));
        std::string name = "N" + std::to_string(pick(25));
        const int n = table.GetNumRecs();
        switch (pick(8)) {
        case 0:
            // Taking a remainder by zero is undefined, so an empty table gets index 0 instead,
            // which is out of range and refused.
            table.RemoveAt(n ? pick(n) : 0);
            break;
        case 1:
            table.ClearAt(n ? pick(n) : 0);
            break;
        case 2:
            // One time in ten the room shrinks so that up to two records fall off; it is kept at 1
            // or more because Resize refuses 0. Otherwise the table is replaced by a copy of
            // itself, so that copied indexes are used from then on.
            if (pick(10) == 0)
                table.Resize(std::max(1, n - 2));
            else
                table = CNameTable(table);
            break;
        default:
            table.AddOrUpdate(code.c_str(), name.c_str());
        }
        for (int probe = 0; probe < 60; ++probe) {
            std::string c = "C" + std::to_string(probe);
            int scanned = -1;
            // The scan stops at the first match, so FindCode must give the lowest index.
            for (int i = 0; i < table.GetNumRecs() && scanned < 0; ++i)
                scanned = c == table.GetCode(i) ? i : -1;
            ASSERT_EQ(table.FindCode(c.c_str()), scanned) << "step " << step;
        }
        for (int probe = 0; probe < 25; ++probe) {
            std::string nm = "N" + std::to_string(probe);
            int scanned = -1;
            // Without an early stop the last match wins, as FindByName requires. Records are then
            // compared by address, and both pointers are null when the name is absent.
            for (int i = 0; i < table.GetNumRecs(); ++i)
                scanned = nm == table.GetName(i) ? i : scanned;
            const NameTableRecord* found = table.FindByName(nm.c_str());
            const NameTableRecord* record = nullptr;
            if (scanned >= 0)
                table.GetRecord(scanned, &record, nullptr, nullptr);
            ASSERT_EQ(found, record) << "step " << step;
        }
        // Finds the lowest index whose name recurs and the nearest recurrence. Cleared slots take
        // part like other records.
        int a = -1, other = -1;
        for (int i = 0; i < table.GetNumRecs() && a < 0; ++i) {
            for (int k = i + 1; k < table.GetNumRecs() && a < 0; ++k) {
                if (std::strcmp(table.GetName(i), table.GetName(k)) == 0) {
                    a = i;
                    other = k;
                }
            }
        }
        // Starts at a value no answer can have, so an output left unwritten shows up.
        int foundOther = -2;
        ASSERT_EQ(table.FindDuplicateName(0, &foundOther), a) << "step " << step;
        ASSERT_EQ(foundOther, other) << "step " << step;
        for (int i = 0; i < table.GetNumRecs(); ++i) {
            // Should several records share an id, the first must be found. This search ends at i
            // at the latest, since that record matches itself.
            int first = 0;
            while (table.GetId(first) != table.GetId(i))
                ++first;
            ASSERT_EQ(table.FindIndexById(table.GetId(i)), first) << "step " << step;
        }
    }
}

namespace {

// An unnamed temporary file, rewound for reading by Rewind.
struct TempFile {
    // A file from tmpfile is deleted when it is closed, so the destructor leaves nothing on disk.
    std::FILE* file = std::tmpfile();
    ~TempFile() { std::fclose(file); }
    // The assertion returns from Put alone, so after a short write the caller goes on with the
    // failure recorded.
    void Put(const void* bytes, size_t n) { ASSERT_EQ(std::fwrite(bytes, 1, n, file), n); }
    void PutCount(int32_t count) { Put(&count, sizeof count); }
    std::FILE* Rewind()
    {
        // C requires a repositioning between writing to a stream and reading from it; rewinding
        // supplies that and flushes what was written.
        std::rewind(file);
        return file;
    }
};

} // namespace

TEST(NameTableBinary, RoundTripsEveryFieldAndTheIndexes)
{
    CNameTable table = Holding({ { "ABC", "Alpha" }, { "DEF", "Delta" }, { "GHI", "Gamma" } });
    table.SetGroup(0, 5);
    // Leaves a free slot with its id in the middle, so the free mark has to survive the trip too.
    table.ClearCode("DEF");
    TempFile temp;
    ASSERT_EQ(table.WriteBinary(temp.file), 0);
    CNameTable read = Holding({ { "OLD", "Old" } });
    ASSERT_EQ(read.ReadBinary(temp.Rewind()), 0);
    EXPECT_EQ(Contents(read), Contents(table));
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(read.GetId(i), table.GetId(i));
        EXPECT_EQ(read.GetGroup(i), table.GetGroup(i));
        EXPECT_EQ(read.IsFreeSlot(i), table.IsFreeSlot(i));
    }
    EXPECT_EQ(read.FindCode("GHI"), 2);
    EXPECT_EQ(read.FindCode("OLD"), -1);
    EXPECT_EQ(read.AddOrUpdate("JKL", "Jay"), 2); // the free slot still serves
    EXPECT_EQ(read.GetAllocSize(), CNameTable::kDefaultRoom);

    TempFile empty;
    ASSERT_EQ(CNameTable().WriteBinary(empty.file), 0);
    // A count of 0 is a valid table here, whereas ReadBinaryFields reports it as a failure.
    EXPECT_EQ(read.ReadBinary(empty.Rewind()), 0);
    EXPECT_EQ(read.GetNumRecs(), 0);
    EXPECT_EQ(table.WriteBinary(nullptr), -1);
    EXPECT_EQ(read.ReadBinary(nullptr), -1);
}

TEST(NameTableBinary, LoadsAFileAfterItsFirstFourBytes)
{
    testsupport::TempDir dir;
    CNameTable table = Holding({ { "ABC", "Alpha" } });
    std::string path = dir.File("names.bin");
    std::FILE* file = std::fopen(path.c_str(), "wb");
    ASSERT_NE(file, nullptr);
    // The leading bytes must be written first, since WriteBinary goes on from the stream's current
    // position.
    std::fwrite("HEAD", 1, 4, file);
    ASSERT_EQ(table.WriteBinary(file), 0);
    std::fclose(file);
    CNameTable read;
    EXPECT_EQ(read.LoadBinaryFile(path.c_str()), 0);
    EXPECT_EQ(Contents(read), Contents(table));
    EXPECT_EQ(read.LoadBinaryFile(dir.File("missing.bin").c_str()), -1);
    EXPECT_EQ(read.LoadBinaryFile(nullptr), -1);
}

TEST(NameTableBinary, RefusesCountsTheFileCannotHold)
{
    CNameTable table = Holding({ { "ABC", "Alpha" }, { "DEF", "Delta" } });
    TempFile written;
    ASSERT_EQ(table.WriteBinary(written.file), 0);
    // Holds the two records without their leading count, so that false counts can be put before
    // the same bytes.
    std::string block;
    {
        std::FILE* file = written.Rewind();
        int32_t count;
        ASSERT_EQ(std::fread(&count, 4, 1, file), 1u);
        char c;
        while (std::fread(&c, 1, 1, file) == 1)
            block += c;
    }
    // The count has to match the bytes that follow: 3 asks for too many, 1 leaves a record over,
    // -1 is no count, and the last two are far beyond the data. A refusal still empties the table
    // and leaves the default room, so a huge count does not enlarge it.
    for (int32_t count : { 3, 1, -1, 9000000, 0x7fffffff }) {
        TempFile temp;
        temp.PutCount(count);
        temp.Put(block.data(), block.size());
        CNameTable read = Holding({ { "OLD", "Old" } });
        EXPECT_EQ(read.ReadBinary(temp.Rewind()), -1) << count;
        EXPECT_EQ(read.GetNumRecs(), 0) << count;
        EXPECT_EQ(read.GetAllocSize(), CNameTable::kDefaultRoom) << count;
    }
}

TEST(NameTableBinary, ReadsOlderLayouts)
{
    NameTableRecord record;
    std::memset(record.code, 'A', sizeof record.code); // no terminator: a damaged file
    std::strcpy(record.name, "Alpha");
    record.id = 4;
    TempFile padded;
    padded.PutCount(2);
    for (int i = 0; i < 2; ++i) {
        padded.Put(&record, sizeof record);
        // In this layout eight extra bytes follow the record and must be skipped to reach the next
        // one.
        padded.Put("12345678", 8);
        // Gives the next record a code of its own while it keeps id 4, so the lookup by id below
        // has two candidates and must give the first.
        record.code[0] = 'B';
    }
    CNameTable table;
    ASSERT_EQ(table.ReadBinaryPadded(padded.Rewind()), 0);
    ASSERT_EQ(table.GetNumRecs(), 2);
    EXPECT_EQ(std::string(table.GetCode(0)), std::string(28, 'A'));
    EXPECT_EQ(table.FindIndexById(4), 0);
    EXPECT_EQ(table.FindCode(("B" + std::string(27, 'A')).c_str()), 1);

    TempFile cut;
    cut.PutCount(3);
    cut.Put(&record, sizeof record);
    cut.Put("12345678", 8);
    // Unlike ReadBinary, this reader keeps what came before the short end: one record of the three
    // announced.
    EXPECT_EQ(table.ReadBinaryPadded(cut.Rewind()), -1);
    EXPECT_EQ(table.GetNumRecs(), 1);

    // One record takes 70 bytes: code in 0 to 5, name in 6 to 65, id in 66 and 67 with the low
    // byte first, flag in 68 and free mark in 69. Neither text has a terminator, so the reader has
    // to supply them.
    unsigned char fields[70] = {};
    std::memcpy(fields, "VODAFO", 6);
    std::memset(fields + 6, 'n', 60);
    fields[66] = 0x34;
    fields[67] = 0x12;
    fields[68] = 9;
    fields[69] = 1;
    TempFile older;
    older.PutCount(2);
    older.Put(fields, sizeof fields);
    // The second record breaks off after 40 of its 70 bytes.
    older.Put(fields, 40);
    EXPECT_EQ(table.ReadBinaryFields(older.Rewind()), -1); // stops at the short read
    ASSERT_EQ(table.GetNumRecs(), 1);
    EXPECT_STREQ(table.GetCode(0), "VODAFO");
    // The file holds 60 bytes of name, but 59 are kept, the same limit as in the text loaders.
    EXPECT_EQ(std::string(table.GetName(0)), std::string(59, 'n'));
    EXPECT_EQ(table.GetId(0), 0x1234);
    EXPECT_EQ(table.GetFlag(0), 9);
    EXPECT_TRUE(table.IsFreeSlot(0));
    // The layout has no group field; -2 sets its records apart from the -1 of records added
    // without a group.
    EXPECT_EQ(table.GetGroup(0), -2);

    TempFile whole;
    whole.PutCount(1);
    whole.Put(fields, sizeof fields);
    EXPECT_EQ(table.ReadBinaryFields(whole.Rewind()), 0);
    TempFile none;
    none.PutCount(0);
    EXPECT_EQ(table.ReadBinaryFields(none.Rewind()), -1);
}
