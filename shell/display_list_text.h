#pragma once
// The report lines of a list window as text: saved to a file with the first
// column (the text before each line's first tab) padded to one width, or put
// on a chart with tabs as blanks.

#include <string>
#include <vector>

// The greatest position of a first tab among the lines (0 when none has one).
int FirstColumnWidth(const std::vector<std::string>& lines);

// Every line whole and ended by a line end; a line with a tab as its first
// column left-justified in width characters, a blank, then the rest.
std::string DisplayListFileText(const std::vector<std::string>& lines, int width);

// Writes the text through a temporary file renamed over the target; on failure
// the old file is kept and *error says what went wrong.
bool SaveDisplayList(const std::string& path, const std::vector<std::string>& lines, std::string* error);

// The lines joined by line ends, each tab a blank.
std::string DisplayListChartText(const std::vector<std::string>& lines);
