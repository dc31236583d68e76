/*
 * Tests manual data editing without opening a window, in two halves. ManualInputSelect keeps a
 * sorted list of the CSV files in one folder and makes, reads, saves and deletes them; its tests
 * work in a temporary folder and compare the list with the files, since the two must agree after
 * success and failure alike. EditDataList holds the rows of one curve: a curve goes in by Fill,
 * changes through Replace, Append or Remove, and comes out by Rebuild. The checks of a date and
 * value are tested on their own as well.
 */
#include <filesystem>
#include <gtest/gtest.h>
#include <memory>

#include "database/edit_data_list.h"
#include "database/manual_input_select.h"
#include "pricedata/cpdcurve.h"
#include "tests/pricedata/library_curve.h"
#include "tests/support/permission_overrides.h"
#include "tests/support/temp_dir.h"

namespace fs = std::filesystem;

namespace {

using Curve = testsupport::LibraryCurve;

// A folder the test cannot write to while the object lives, root or not.
class ReadOnlyFolder {
public:
    // The path must exist by now and stay until the object ends, because the destructor changes
    // its permissions again.
    explicit ReadOnlyFolder(const fs::path& path)
        : m_path(path)
    {
        // Read and execute stay, so the files can still be listed and opened. Without the write
        // bit the system refuses to create, rename or remove entries in the folder.
        fs::permissions(m_path, fs::perms::owner_read | fs::perms::owner_exec);
    }
    // Gives the owner the write bit back, without which the TempDir could not clear the folder
    // away. The object must therefore end before its TempDir does.
    ~ReadOnlyFolder() { fs::permissions(m_path, fs::perms::owner_all); }

private:
    fs::path m_path;
    // As a member it is set up before the constructor body locks the folder and ends after the
    // destructor body has unlocked it, so the lock holds for its whole time, also for root, who
    // otherwise passes permission bits.
    testsupport::WithoutPermissionOverrides m_noOverrides;
};

} // namespace

TEST(ManualInputSelectTest, NewWritesAFileTheReaderTakesAndRefusesANameThatExists)
{
    testsupport::TempDir dir;
    ManualInputSelect files(dir.Path().string());
    std::string message;
    // The result is the row the new file was sorted into, or -1 when none was made: Test plc gets
    // 0 in an empty list, and Acme then gets 0 and moves it to row 1.
    EXPECT_EQ(files.AddNewDataFile("Test plc", "tst", &message), 0);
    EXPECT_EQ(message, "");
    EXPECT_EQ(files.AddNewDataFile("Acme", "ACM", &message), 0); // sorted in before it
    ASSERT_EQ(files.Size(), 2);
    EXPECT_EQ(ManualInputSelect::RowText(files.Entry(1)), "Test plc \tTST");

    CPDCurve read;
    // A new file has headings and no points, and must still count as a good read with 0 returned.
    ASSERT_EQ(read.ReadCSV(dir.File("Test plc.csv").c_str(), 0), 0) << dir.Read("Test plc.csv");
    EXPECT_STREQ(read.GetCode(), "TST");
    EXPECT_EQ(read.Size(), 0);

    // The refused call brings a different code, so a file written over would show in its text.
    const std::string before = dir.Read("Test plc.csv");
    EXPECT_EQ(files.AddNewDataFile("Test plc", "OTHER", &message), -1);
    EXPECT_NE(message.find("Test plc already exists"), std::string::npos) << message;
    EXPECT_EQ(dir.Read("Test plc.csv"), before);
    EXPECT_EQ(files.Size(), 2);

    // Nothing is made or said for a name that is empty or starts with a blank.
    for (const char* name : { "", " Lead" }) {
        EXPECT_EQ(files.AddNewDataFile(name, "X", &message), -1);
        EXPECT_EQ(message, "");
    }
    // With an empty folder path there is nowhere to put the file, and the call refuses as well.
    EXPECT_EQ(ManualInputSelect("").AddNewDataFile("Any", "X", &message), -1);
}

TEST(ManualInputSelectTest, NamesBecomeFileNamesInsideTheFolder)
{
    // Leading dots are dropped, while slashes, colons, quotes and control characters become
    // underscores. "../../etc/passwd" loses its first two dots and turns its three slashes into
    // underscores, giving "_.._etc_passwd"; the inner dots can stay, as no separator is left
    // beside them.
    struct Case {
        const char* name;
        const char* base;
    } cases[] = {
        { "Marks & Spencer", "Marks & Spencer" },
        { "A/B: \"C\"", "A_B_ _C_" },
        { "../../etc/passwd", "_.._etc_passwd" },
        { ".hidden", "hidden" },
        { "..", "" },
        { "Tab\there", "Tab_here" },
    };
    for (const Case& k : cases)
        EXPECT_EQ(ManualInputSelect::FileBaseName(k.name), k.base) << k.name;
    // 240 characters and ".csv" make 244, within the 255 bytes that common file systems allow for
    // a name.
    EXPECT_EQ(ManualInputSelect::FileBaseName(std::string(600, 'x')).size(), 240u);

    testsupport::TempDir dir;
    // The list works in a subfolder so that the test can look in the parent for a file that got
    // out.
    fs::create_directory(dir.Path() / "manual");
    ManualInputSelect files((dir.Path() / "manual").string());
    std::string message;
    EXPECT_EQ(files.AddNewDataFile("../outside", "OUT", &message), 0) << message;
    EXPECT_EQ(files.Entry(0).name, "_outside");
    EXPECT_TRUE(fs::exists(dir.Path() / "manual" / "_outside.csv"));
    EXPECT_FALSE(fs::exists(dir.Path() / "outside.csv"));
    // ".." has nothing left after its dots are dropped. Unlike an empty name, it is refused with a
    // message.
    EXPECT_EQ(files.AddNewDataFile("..", "DOTS", &message), -1);
    EXPECT_NE(message.find("cannot be used as a file name"), std::string::npos);
    // The 300 letters are cut to a usable length instead of being refused, and the file goes into
    // row 1, after _outside.
    EXPECT_EQ(files.AddNewDataFile(std::string(300, 'L'), "LONG", &message), 1) << message;
}

TEST(ManualInputSelectTest, ListsCsvFilesOfAnyCaseAndReadsThemForEditing)
{
    testsupport::TempDir dir;
    dir.Write("house.csv", "Code,HOUSE\nName,My House\nDate,Value\n04/03/2024,250000\n08/03/2024,251000.5\n");
    dir.Write("BOND.CSV", "11/03/2024,98.5\n");
    dir.Write("Old plc.csv", "OLD"); // made by New before it wrote whole files
    dir.Write("broken.csv", "04/03/2024,1\n<html>\n");
    dir.Write("notes.txt", "04/03/2024,1\n");
    ManualInputSelect files(dir.Path().string());
    files.Load();
    // Four of the five files are listed, as notes.txt has the wrong ending despite its readable
    // line. The order ignores case: compared by plain character codes, "Old plc" would come before
    // "broken".
    ASSERT_EQ(files.Size(), 4);
    EXPECT_EQ(ManualInputSelect::RowText(files.Entry(0)), "BOND");
    EXPECT_EQ(ManualInputSelect::RowText(files.Entry(1)), "broken"); // listed, without a code
    EXPECT_EQ(ManualInputSelect::RowText(files.Entry(2)), "house \tHOUSE");
    EXPECT_EQ(ManualInputSelect::RowText(files.Entry(3)), "Old plc \tOLD");

    std::string message;
    Curve house(files.ReadCurve(2, CPDCurve::kCsvKeepAsWritten, &message));
    ASSERT_NE(house, nullptr);
    // The curve takes its name from the file, house, and not from the line "Name,My House" inside
    // it.
    EXPECT_STREQ(house->GetName(), "house");
    EXPECT_EQ(ManualInputSelect::InfoText("house", *house, DayFirstDateFormat),
        "house, 2 days of data, 04/03/2024 to 08/03/2024");
    EXPECT_EQ(ManualInputSelect::InfoText("house", *house, MonthFirstDateFormat),
        "house, 2 days of data, 03/04/2024 to 03/08/2024");
    EXPECT_TRUE(ManualInputSelect::CanDisplay(*house));

    Curve bond(files.ReadCurve(0, CPDCurve::kCsvKeepAsWritten, &message));
    ASSERT_NE(bond, nullptr);
    EXPECT_FALSE(ManualInputSelect::CanDisplay(*bond)); // one point: edited, never drawn
    // The single word OLD is taken as a code without points, so such a file can still be opened
    // and filled.
    Curve old(files.ReadCurve(3, CPDCurve::kCsvKeepAsWritten, &message));
    ASSERT_NE(old, nullptr);
    EXPECT_EQ(ManualInputSelect::InfoText("Old plc", *old, DayFirstDateFormat), "Old plc Does not contain any data");

    // A file that does not read is not opened for editing, where OK would write it over.
    EXPECT_EQ(files.ReadCurve(1, CPDCurve::kCsvKeepAsWritten, &message), nullptr);
    EXPECT_NE(message.find("could not be read"), std::string::npos);
}

// Tries a deletion and a save first in a locked folder, then again in the same folder unlocked. A
// failed call must leave list and files as they were, so that the user can try again.
TEST(ManualInputSelectTest, DeleteAndSaveChangeTheListOnlyWhenTheFileChanged)
{
    testsupport::TempDir dir;
    dir.Write("a.csv", "Code,A\nName,a\nDate,Value\n04/03/2024,1\n");
    dir.Write("b.csv", "Code,B\nName,b\nDate,Value\n04/03/2024,2\n");
    ManualInputSelect files(dir.Path().string());
    files.Load();
    std::string message;
    Curve edited(files.ReadCurve(1, 0, &message));
    ASSERT_NE(edited, nullptr);
    // The change is made to the curve in memory only; entry 1 must go on showing B until a save
    // has succeeded.
    edited->SetCode("BB");
    edited->AddPoint(CDate("05/03/2024"), 2.5);
    {
        ReadOnlyFolder locked(dir.Path());
        EXPECT_FALSE(files.Delete(0, &message));
        EXPECT_NE(message.find("could not be deleted"), std::string::npos);
        // Only the folder is locked, not b.csv itself. The refusal shows that Save needs to create
        // an entry in the folder, since writing over the file in place would still have been
        // allowed.
        EXPECT_FALSE(files.Save(1, *edited, &message));
        EXPECT_NE(message.find("could not be written"), std::string::npos);
    }
    EXPECT_EQ(files.Size(), 2);
    EXPECT_TRUE(fs::exists(dir.Path() / "a.csv"));
    // The old text must be whole, neither cut short nor partly replaced by the failed save.
    EXPECT_EQ(dir.Read("b.csv"), "Code,B\nName,b\nDate,Value\n04/03/2024,2\n");
    EXPECT_EQ(files.Entry(1).code, "B");

    // The same curve is saved again after the failure, which shows that the failed try did not use
    // it up.
    EXPECT_TRUE(files.Save(1, *edited, &message)) << message;
    EXPECT_EQ(files.Entry(1).code, "BB");
    EXPECT_EQ(dir.Read("b.csv"), "Code,BB\nName,b\nDate,Value\n04/03/2024,2\n05/03/2024,2.5\n");
    EXPECT_TRUE(files.Delete(0, &message));
    EXPECT_EQ(files.Size(), 1);
    EXPECT_FALSE(fs::exists(dir.Path() / "a.csv"));
}

TEST(EditDataListTest, ChecksOfANewOrChangedPoint)
{
    // `taken` says whether another row already has the date: the caller finds that out, and
    // CheckDateAndValue only reports it. An empty `problem` means the point is accepted.
    struct Case {
        const char* date;
        double value;
        bool taken;
        DateFormatSpecifier order;
        const char* problem;
    } cases[] = {
        { "04/03/2024", 1.5, false, DayFirstDateFormat, "" },
        { "04/03/2024", 0, false, DayFirstDateFormat, "Value must be greater than zero" },
        { "04/03/2024", -2, false, DayFirstDateFormat, "Value must be greater than zero" },
        { "09/03/2024", 1, false, DayFirstDateFormat, "Sat 09/03/2024 is a weekend day, data not added" },
        { "10/03/2024", 1, false, MonthFirstDateFormat, "Sun 03/10/2024 is a weekend day, data not added" },
        { "05/03/2024", 1, true, MonthFirstDateFormat, "An entry on this date (03/05/2024) already exists" },
    };
    // The table's dates are day first throughout, and `order` changes only the wording: 10/03/2024
    // is Sunday 10 March and is reported as 03/10/2024 when month first is asked for.
    for (const Case& k : cases)
        EXPECT_EQ(CheckDateAndValue(CDate(k.date), k.value, k.taken, k.order), k.problem) << k.date;
    EXPECT_EQ(AddedText(CDate("04/03/2024"), 12.5, DayFirstDateFormat), "Mon 04/03/2024, 12.50 added");
}

// Follows four-decimal values through Fill, Replace and Rebuild. Had they passed through the
// two-decimal text, 10.0001 would come back as 10 and the curves would differ.
TEST(EditDataListTest, TheCurveIsRebuiltFromTheStoredValuesNotTheirText)
{
    CPDCurve curve(PDCT_PRICE);
    curve.SetName("Test plc");
    curve.SetCode("TST");
    curve.AddPoint(CDate("04/03/2024"), 1.2345);
    curve.AddPoint(CDate("05/03/2024"), 10.0001);
    curve.AddPoint(CDate("12/03/2024"), 99.9999);
    EditDataList rows;
    rows.Fill(curve);
    EXPECT_FALSE(rows.Modified());
    EXPECT_EQ(rows.DateText(2, MonthFirstDateFormat), "03/12/2024");
    EXPECT_EQ(rows.ValueText(0), "1.23");

    // Starts as a copy, so that name and code agree and the comparison turns on the points that
    // Rebuild puts in.
    CPDCurve rebuilt(curve);
    rows.Rebuild(rebuilt);
    EXPECT_TRUE(rebuilt == curve);
    EXPECT_EQ(rebuilt.GetY(CDate("12/03/2024")), 99.9999);

    // An edit takes the checks of Add; the row's own date is no clash.
    const DateFormatSpecifier order = DayFirstDateFormat;
    EXPECT_EQ(rows.Replace(1, CDate("09/03/2024"), 3, order), "Sat 09/03/2024 is a weekend day, data not added");
    EXPECT_EQ(rows.Replace(1, CDate("04/03/2024"), 3, order), "An entry on this date (04/03/2024) already exists");
    EXPECT_EQ(rows.Replace(1, CDate("05/03/2024"), 0, order), "Value must be greater than zero");
    // Three refused changes in a row leave the list unmodified, so a refusal must not touch the
    // row or the flag.
    EXPECT_FALSE(rows.Modified());
    EXPECT_EQ(rows.Replace(1, CDate("05/03/2024"), 10.0001, order), "");
    EXPECT_FALSE(rows.Modified()); // the same point again is no change
    // Moves the middle row from the 5th to the 13th, past the row of the 12th. Rebuild has to put
    // the points in date order, so the 7 becomes the last one, at index 2.
    EXPECT_EQ(rows.Replace(1, CDate("13/03/2024"), 7, order), "");
    EXPECT_TRUE(rows.Modified());
    rows.Rebuild(rebuilt);
    EXPECT_EQ(rebuilt.Size(), 3);
    EXPECT_EQ(rebuilt.EndDate(), CDate("13/03/2024")); // sorted by date
    EXPECT_EQ(rebuilt.GetY(2), 7);
}

TEST(EditDataListTest, EveryChangeCountsAndTheUpperRowOfADateWins)
{
    CPDCurve curve(PDCT_PRICE);
    curve.SetCode("TST");
    curve.AddPoint(CDate("04/03/2024"), 1);
    curve.AddPoint(CDate("05/03/2024"), 2);
    EditDataList rows;
    rows.Fill(curve);
    // No name has been set on the curve, so the question has no first line. The last check asks
    // again after Fill with a name: the wording depends on the name and not on a change having
    // been made.
    EXPECT_EQ(rows.CancelQuestion(), "Are you sure you want to cancel?");

    rows.SetCode("TST");
    EXPECT_FALSE(rows.Modified());
    rows.SetCode("TS2");
    EXPECT_TRUE(rows.Modified());

    rows.Fill(curve);
    // Records the state before an add session. RollBack to it must undo both the appended rows and
    // the modified flag.
    const EditDataList::Mark mark = rows.GetMark();
    rows.Append(CDate("06/03/2024"), 3);
    // Append does not refuse a date that has a row. Four rows then give three points, and 4 March
    // keeps the 1 of the upper row and not the 9.
    rows.Append(CDate("04/03/2024"), 9); // a second row of a date
    EXPECT_TRUE(rows.Modified());
    CPDCurve rebuilt;
    rows.Rebuild(rebuilt);
    EXPECT_EQ(rebuilt.Size(), 3);
    EXPECT_EQ(rebuilt.GetY(CDate("04/03/2024")), 1);
    rows.RollBack(mark); // the add dialog cancelled
    EXPECT_EQ(rows.Size(), 2);
    EXPECT_FALSE(rows.Modified());

    rows.Remove(0);
    // The remaining row has moved up to index 0, so the same call empties the list.
    rows.Remove(0);
    EXPECT_TRUE(rows.Modified());
    // `rebuilt` still holds three points from before, and Rebuild must clear them. The code is set
    // even when there are no rows.
    rows.Rebuild(rebuilt);
    EXPECT_EQ(rebuilt.Size(), 0);
    EXPECT_STREQ(rebuilt.GetCode(), "TST");

    curve.SetName("Test plc");
    rows.Fill(curve);
    EXPECT_EQ(rows.CancelQuestion(), "Test plc has been modified\nAre you sure you want to cancel?");
}
