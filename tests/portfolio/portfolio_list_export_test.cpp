/*
 * Writes the transaction and holdings lists to text and CSV files and compares the results with
 * fixtures or with the strings the formatting functions return. Transactions and Holdings build
 * the tables as the windows show them, with padded titles, trailing blanks and currency signs, so
 * the tests cover the clean-up as well as the layout. SaveListFile picks the form from the file
 * name, converts the text to UTF-8 and writes it, and its result tells whether the file was
 * replaced.
 */
#include <gtest/gtest.h>

#include <string>

#include "portfolio/portfolio_list_export.h"
#include "tests/portfolio/portfolio_test_helpers.h"
#include "tests/support/temp_dir.h"

namespace {

// As the lists show them: titles padded to set the column widths, and cells
// with the blanks of their number formats.
ListTable Transactions()
{
    // The rows hold the awkward cases: a comma in a name, quotes in a comment, a negative sum, an
    // empty time, and a name and code longer than their columns.
    return { { "Name                      ", "Code ", "Transaction", "Number", "Price", "Date", "Time",
                 "Total Value", "Comment                         " },
        { { "Alpha, Inc.", "AAA", "Buy", "1000", "250.00 ", "05/03/2007", "10:15:00", "$2,500.00",
              "first \"lot\"" },
            { "Cash", "...", "Cash", "...", "...", "05/03/2007", "", "$-2,500.00", "cost of AAA" },
            { "A name longer than thirty characters", "LONGCODE", "Sell", "400", "300.00 ", "12/03/2007", "",
                "$1,200.00", "" } } };
}

ListTable Holdings()
{
    return { { "Name                      ", "Code", "Number", "Purchase Price", "Stop Loss (%loss)",
                 "Current Price", "% Change", "Purchase Date", "Purchase Cost", "Current Value", "Price Factor" },
        { { "Alpha, Inc.", "AAA", "1000", "250.00 ", "225.00  (10.00 %)", "300.00   (close on 12/03/2007)",
              "20.00  ", "05/03/2007", "$2,500.00", "$3,000.00", "none" },
            { "Cash", "...", "...", "...", "...", "...", "...", "...", "...", "$380.00", "..." } } };
}

} // namespace

TEST(PortfolioListExport, TextAndCsvFormsEqualTheirFixtures)
{
    struct Case {
        PortfolioList list;
        ListTable table;
        const char* fixture;
    };
    const Case cases[] = {
        { PortfolioList::Transactions, Transactions(), "transactions_export" },
        { PortfolioList::Holdings, Holdings(), "holdings_export" },
    };
    testsupport::TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fixture);
        // The same table is saved twice, and the extension alone makes the difference.
        for (const char* extension : { ".txt", ".csv" }) {
            const std::string name = std::string(c.fixture) + extension;
            ASSERT_TRUE(SaveListFile(c.list, c.table, dir.File(name)));
            EXPECT_EQ(FileBytes(dir.File(name)), FileBytes(PortfolioFixture(name))) << name;
        }
    }
}

TEST(PortfolioListExport, CsvFieldsAreQuotedOnlyWhereTheyNeedIt)
{
    ListTable table = Holdings();
    // A line break or a quote puts a field in quotes, with inner quotes doubled. The sum needs
    // none, since its thousands commas are dropped: $1,234,567.00 becomes $1234567.00.
    table.rows = { { "Line\r\nbreak", "A\"B", "1", "", "", "", "", "", "$1,234,567.00", "", "" } };
    const std::string csv = FormatListAsCsv(PortfolioList::Holdings, table);
    // The titles contain no line break, so the first one ends the title line and the row starts
    // two characters on.
    EXPECT_EQ(csv.substr(csv.find("\r\n") + 2),
        "\"Line\r\nbreak\",\"A\"\"B\",1,,,,,,$1234567.00,,\r\n");

    // A title is cut to 58 characters; a cell never is.
    ListTable longTitle = Transactions();
    longTitle.titles[0] = std::string(70, 'N');
    const std::string text = FormatListAsText(PortfolioList::Transactions, longTitle);
    // 58 characters of the title, a blank between the columns, then the C of "Code": 60 in all.
    EXPECT_EQ(text.substr(0, 60), std::string(58, 'N') + " C");
}

TEST(PortfolioListExport, APoundSignIsWrittenInUtf8InBothForms)
{
    ListTable table = Holdings();
    // The literal is split because a hex escape takes in as many hex digits as follow, and the 380
    // would become part of it.
    table.rows[1][9] = "\xA3"
                       "380.00"; // as the lists hold it, in code page 1252
    testsupport::TempDir dir;
    for (const char* name : { "pounds.txt", "pounds.csv" }) {
        ASSERT_TRUE(SaveListFile(PortfolioList::Holdings, table, dir.File(name)));
        const std::string bytes = FileBytes(dir.File(name));
        EXPECT_NE(bytes.find("\xC2\xA3"
                             "380.00"),
            std::string::npos)
            << name;
        // In UTF-8 the byte 0xA3 comes after 0xC2. Directly behind a blank (text form) or a comma
        // (CSV form) it would be the unconverted sign.
        EXPECT_EQ(bytes.find(" \xA3"), std::string::npos) << name;
        EXPECT_EQ(bytes.find(",\xA3"), std::string::npos) << name;
    }
}

TEST(PortfolioListExport, TheFileNameChoosesTheFormAndAFailedWriteKeepsTheOldFile)
{
    struct Case {
        const char* name;
        bool csv;
    };
    testsupport::TempDir dir;
    // ".csv" or ".CSV" counts even with another extension behind it, so "a.CSV.txt" gets the CSV
    // form. Mixed case does not count, and "b.Csv" is written as text.
    for (const Case& c : { Case { "a.CSV.txt", true }, Case { "b.Csv", false }, Case { "c.csv", true },
             Case { "d.txt", false } }) {
        EXPECT_EQ(IsCsvExportPath(c.name), c.csv) << c.name;
        ASSERT_TRUE(SaveListFile(PortfolioList::Holdings, Holdings(), dir.File(c.name)));
        EXPECT_EQ(FileBytes(dir.File(c.name)),
            c.csv ? FormatListAsCsv(PortfolioList::Holdings, Holdings())
                  : FormatListAsText(PortfolioList::Holdings, Holdings()));
    }

    // A target that cannot be replaced (here a folder) is reported and left as it was.
    const std::string kept = dir.Write("kept.txt/inside", "old bytes");
    EXPECT_FALSE(SaveListFile(PortfolioList::Holdings, Holdings(), dir.File("kept.txt")));
    EXPECT_EQ(FileBytes(kept), "old bytes");
    // The folder in this path does not exist, and the export reports failure instead of creating
    // it.
    EXPECT_FALSE(SaveListFile(PortfolioList::Holdings, Holdings(), dir.File("missing/folder.txt")));

    // The suggested name has no extension; that is added when the form is chosen.
    EXPECT_EQ(DefaultListFileName("Growth", PortfolioList::Transactions), "Growth_transactions");
    EXPECT_EQ(DefaultListFileName("Growth", PortfolioList::Holdings), "Growth_holdings");
}
