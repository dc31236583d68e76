#pragma once
// The report lines of a list window as text: shown and saved to a file as a
// table, their tab-separated columns lined up, or put on a chart with tabs as
// blanks.

#include <string>
#include <vector>

// The width of each column but a line's last: the longest text of that column
// among the lines that go on after it (a line's last column is never padded).
std::vector<int> ColumnWidths(const std::vector<std::string>& lines);

// Each line laid out in the columns: every column but its last left-justified
// in its width, then a blank; a line without a tab stays as it is.
std::vector<std::string> DisplayListRows(const std::vector<std::string>& lines);

// The rows, each ended by a line end.
std::string DisplayListFileText(const std::vector<std::string>& lines);

// Writes the text through a temporary file renamed over the target; on failure
// the old file is kept and *error says what went wrong.
bool SaveDisplayList(const std::string& path, const std::vector<std::string>& lines, std::string* error);

// The lines joined by line ends, each tab a blank.
std::string DisplayListChartText(const std::vector<std::string>& lines);
