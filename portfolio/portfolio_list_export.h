#pragma once
// The portfolio manager's two lists written as they are shown, to a text file
// with fixed-width columns or to a CSV file for spreadsheets.

#include <string>
#include <vector>

enum class PortfolioList { Transactions, Holdings };

// A list's column titles and the texts of its rows, in list order.
struct ListTable {
    std::vector<std::string> titles;
    std::vector<std::vector<std::string>> rows;
};

// Lines ending "\r\n": the titles (trailing blanks cut, at most 58 characters)
// and then every row, each column padded to its width; longer texts stay whole.
std::string FormatListAsText(PortfolioList list, const ListTable& table);
// The same lines without padding: fields quoted where they hold a comma, a
// quote or a line break (quotes doubled), a transaction's comment always
// quoted, and money columns without their digit-group commas.
std::string FormatListAsCsv(PortfolioList list, const ListTable& table);

// One CSV field: quoted (quotes doubled) when asked or when it holds a comma,
// a quote or a line break.
std::string CsvField(const std::string& field, bool alwaysQuoted);

// CSV when the path has ".csv" or ".CSV" in it, else text.
bool IsCsvExportPath(const std::string& path);
// Replaces the file through a temporary one; false, with the old file kept,
// when it could not be written.
bool SaveListFile(PortfolioList list, const ListTable& table, const std::string& path);
// The portfolio's name followed by "_transactions" or "_holdings".
std::string DefaultListFileName(const char* portfolioName, PortfolioList list);
