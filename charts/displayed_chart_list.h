#pragma once
// The charts open when the program last closed, kept in the 24 values
// "DisplayedShareChart<n>": each the chart's key (a security code or a chart
// file's path) and six numbers of its window, "key,bottom,left,top,right,flags,show".

#include <array>
#include <optional>
#include <string>
#include <vector>

struct DisplayedChartEntry {
    std::string key;
    // bottom, left, top, right, placement flags, show command; -1: not known.
    std::array<int, 6> numbers { -1, -1, -1, -1, -1, -1 };
};

// One open chart window, as the closing program sees it.
struct OpenChartInfo {
    std::string key;
    // Its main curve is a security's price curve whose code the database holds.
    bool isDatabaseSecurity = false;
    std::array<int, 6> numbers { -1, -1, -1, -1, -1, -1 };
};

class DisplayedChartList {
public:
    static constexpr int kMaxCharts = 24;

    // The six numbers are taken from the end, so a path holding commas keeps
    // them; a text without six numbers at its end is all key. None for an empty text.
    static std::optional<DisplayedChartEntry> Parse(const std::string& text);
    static std::string Format(const DisplayedChartEntry& entry);

    // The entries to keep: database securities and chart files only, each
    // key once, at most kMaxCharts.
    static std::vector<DisplayedChartEntry> Select(const std::vector<OpenChartInfo>& charts);

    // The stored entries in value order, free values left out.
    static std::vector<DisplayedChartEntry> Load();
    // Frees the first stored entry whose key is exactly the code.
    static void Forget(const std::string& code);
    // Empties all 24 values, then writes the entries from the first. `withData`:
    // the program writing them had prices loaded, so the list is the user's own
    // doing; one written without any (a start before there was data) is not.
    static void Save(const std::vector<DisplayedChartEntry>& entries, bool withData = true);
    // Whether a program with prices loaded has ever written the list.
    static bool SavedWithData();
};
