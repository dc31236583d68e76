/*
 * Lays out a table in two passes: ColumnWidths measures the columns over the whole list, then
 * DisplayListRows pads each line to those widths. The file text is made from these padded rows,
 * the chart text from the raw lines. Widths are counted in bytes, which equal characters in
 * single-byte text.
 */
#include "shell/display_list_text.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "foundation/text_export.h"

namespace {

// The line's columns: the texts between its tabs.
std::vector<std::string> Columns(const std::string& line)
{
    // Empty columns count too: "a\t\tb" gives "a", "" and "b". There is at least one column even
    // for an empty line, so callers can use back() and size() - 1 unchecked.
    std::vector<std::string> columns;
    size_t start = 0;
    for (size_t tab = line.find('\t'); tab != std::string::npos; tab = line.find('\t', start)) {
        columns.push_back(line.substr(start, tab - start));
        start = tab + 1;
    }
    columns.push_back(line.substr(start));
    return columns;
}

} // namespace

std::vector<int> ColumnWidths(const std::vector<std::string>& lines)
{
    std::vector<int> widths;
    for (const std::string& line : lines) {
        const std::vector<std::string> columns = Columns(line);
        if (widths.size() < columns.size() - 1)
            widths.resize(columns.size() - 1, 0);
        for (size_t i = 0; i + 1 < columns.size(); ++i)
            widths[i] = std::max(widths[i], static_cast<int>(columns[i].size()));
    }
    return widths;
}

std::vector<std::string> DisplayListRows(const std::vector<std::string>& lines)
{
    const std::vector<int> widths = ColumnWidths(lines);
    std::vector<std::string> rows;
    rows.reserve(lines.size());
    for (const std::string& line : lines) {
        const std::vector<std::string> columns = Columns(line);
        std::string row;
        for (size_t i = 0; i + 1 < columns.size(); ++i) {
            row += columns[i];
            // With "AB\t1" and "ABCD\t22" the width is 4, so "AB" gets 3 blanks and "ABCD" gets 1,
            // and both second columns start at offset 5. The subtraction cannot wrap, as the
            // widths come from these same lines.
            row.append(static_cast<size_t>(widths[i]) - columns[i].size() + 1, ' ');
        }
        rows.push_back(row + columns.back());
    }
    return rows;
}

std::string DisplayListFileText(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& row : DisplayListRows(lines))
        text += row + '\n';
    return text;
}

bool SaveDisplayList(const std::string& path, const std::vector<std::string>& lines, std::string* error)
{
    // Cleared so that an older failure is not given as the reason below.
    errno = 0;
    if (WriteTextExport(path, DisplayListFileText(lines)))
        return true;
    if (error) {
        *error = "The list could not be saved to " + path;
        if (errno != 0)
            *error += std::string(": ") + std::strerror(errno);
        *error += ".";
    }
    return false;
}

std::string DisplayListChartText(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& line : lines) {
        if (!text.empty())
            text += '\n';
        text += line;
    }
    std::replace(text.begin(), text.end(), '\t', ' ');
    return text;
}
