// Text and CSV files of the portfolio manager's lists.
#include "portfolio/portfolio_list_export.h"

#include <algorithm>
#include <cstddef>
#include <span>

#include "foundation/text_export.h"
#include "shell/shell_text_helpers.h"

namespace {

// Limits titles only; row texts are passed with npos, which means no limit.
constexpr std::size_t kTitleLength = 58;

// Column widths of the text form; the last column of the transactions is not padded.
constexpr int kTransactionWidths[] = { 30, 5, 12, 7, 9, 12, 7, 12, 0 };
// The eleventh column is padded too, so holdings lines end in blanks where its text is shorter
// than 15, unlike the transactions, whose last width is 0.
constexpr int kHoldingWidths[] = { 30, 5, 6, 14, 18, 32, 15, 15, 15, 15, 15 };
constexpr std::size_t kTransactionMoneyColumns[] = { 7 };
// Column numbers count from 0 here and in the other column constants.
constexpr std::size_t kHoldingMoneyColumns[] = { 8, 9 };
constexpr std::size_t kTransactionCommentColumn = 8;

// The number of widths is also the number of columns written, in the CSV form as well as in the
// text form. A new list column needs an entry here or it is left out of both.
std::span<const int> Widths(PortfolioList list)
{
    if (list == PortfolioList::Transactions)
        return kTransactionWidths;
    return kHoldingWidths;
}

std::span<const std::size_t> MoneyColumns(PortfolioList list)
{
    if (list == PortfolioList::Transactions)
        return kTransactionMoneyColumns;
    return kHoldingMoneyColumns;
}

// Cells carry blanks that only align them in the list.
std::string Cell(const std::vector<std::string>& texts, std::size_t column, std::size_t maxLength)
{
    // A row with fewer texts than the list has columns gives empty cells, so its line still has
    // the full number of fields.
    std::string text = column < texts.size() ? texts[column] : std::string();
    // For an empty or all-blank text the search gives npos, and npos + 1 wraps to 0, so the whole
    // text is erased.
    text.erase(text.find_last_not_of(' ') + 1);
    if (text.size() > maxLength)
        text.resize(maxLength);
    return text;
}

} // namespace

std::string CsvField(const std::string& field, bool alwaysQuoted)
{
    if (!alwaysQuoted && field.find_first_of(",\"\r\n") == std::string::npos)
        return field;
    std::string out = "\"";
    // A field such as 5" pipe, with quoting, comes out as "5"" pipe".
    for (char c : field) {
        if (c == '"')
            out += '"';
        out += c;
    }
    return out + '"';
}

namespace {

std::string TextLine(PortfolioList list, const std::vector<std::string>& texts, std::size_t maxLength)
{
    const std::span<const int> widths = Widths(list);
    std::string line;
    for (std::size_t column = 0; column < widths.size(); ++column) {
        if (column > 0)
            line += ' ';
        std::string cell = Cell(texts, column, maxLength);
        // Only shorter cells are changed. A seven-character text in a column of width 5 stays
        // whole and moves the rest of its line two places to the right.
        if (cell.size() < static_cast<std::size_t>(widths[column]))
            cell.resize(static_cast<std::size_t>(widths[column]), ' ');
        line += cell;
    }
    return line + "\r\n";
}

std::string CsvLine(PortfolioList list, const std::vector<std::string>& texts, bool titles)
{
    const std::span<const std::size_t> money = MoneyColumns(list);
    std::string line;
    for (std::size_t column = 0; column < Widths(list).size(); ++column) {
        if (column > 0)
            line += ',';
        std::string cell = Cell(texts, column, titles ? kTitleLength : std::string::npos);
        // The commas go before CsvField sees the cell: 1,234.50 becomes 1234.50 and needs no
        // quotes. Titles keep theirs.
        if (!titles && std::find(money.begin(), money.end(), column) != money.end())
            cell = RemoveCommas(cell.c_str());
        // An empty comment is therefore written as two quotes, not as nothing.
        const bool comment
            = !titles && list == PortfolioList::Transactions && column == kTransactionCommentColumn;
        line += CsvField(cell, comment);
    }
    return line + "\r\n";
}

} // namespace

std::string FormatListAsText(PortfolioList list, const ListTable& table)
{
    std::string text = TextLine(list, table.titles, kTitleLength);
    for (const auto& row : table.rows)
        text += TextLine(list, row, std::string::npos);
    return text;
}

std::string FormatListAsCsv(PortfolioList list, const ListTable& table)
{
    std::string text = CsvLine(list, table.titles, true);
    for (const auto& row : table.rows)
        text += CsvLine(list, row, false);
    return text;
}

bool IsCsvExportPath(const std::string& path)
{
    return path.find(".csv") != std::string::npos || path.find(".CSV") != std::string::npos;
}

bool SaveListFile(PortfolioList list, const ListTable& table, const std::string& path)
{
    // The whole text is built in memory before the write starts, and the path alone decides its
    // form.
    return WriteTextExport(
        path, IsCsvExportPath(path) ? FormatListAsCsv(list, table) : FormatListAsText(list, table));
}

std::string DefaultListFileName(const char* portfolioName, PortfolioList list)
{
    // A null name counts as empty, which leaves just the suffix, such as "_holdings".
    return std::string(portfolioName != nullptr ? portfolioName : "")
        + (list == PortfolioList::Transactions ? "_transactions" : "_holdings");
}
