#pragma once
// What a warnings window shows: caption, heading, a tab-separated column
// header and rows of tab-separated text, each with a hidden key (the file it
// came from). Rows with the same text are kept once. Summary lines may follow
// the rows.

#include <string>
#include <vector>

class CWarningList {
public:
    CWarningList(const char* caption, const char* heading, const char* columnHeader);

    const std::string& GetCaption() const { return m_caption; }
    const std::string& GetHeading() const { return m_heading; }
    const std::string& GetColumnHeaderText() const { return m_columnHeader; }

    // False, and nothing added, when a row with the same text is there already.
    // warning: what the row warns of, without what changes while it holds
    // (the price), so that it is e-mailed once; empty: the text.
    bool AddRow(const std::string& text, const std::string& key, const std::string& warning = {});
    int GetRowCount() const { return static_cast<int>(m_rows.size()); }
    const std::string& GetRowText(int index) const { return m_rows.at(static_cast<size_t>(index)).text; }
    const std::string& GetRowKey(int index) const { return m_rows.at(static_cast<size_t>(index)).key; }
    const std::string& GetRowWarning(int index) const;

    // Lines shown below the rows; lines after the first kMaxSummaryLines are left out.
    static constexpr int kMaxSummaryLines = 12;
    void AddSummaryLine(const std::string& line);
    const std::vector<std::string>& GetSummaryLines() const { return m_summary; }
    // Columns as wide as their widest text and two letters instead of four.
    void SetNarrowColumnMargins() { m_narrowMargins = true; }
    bool NarrowColumnMargins() const { return m_narrowMargins; }

private:
    struct Row {
        std::string text;
        std::string key;
        std::string warning;
    };
    std::string m_caption;
    std::string m_heading;
    std::string m_columnHeader;
    std::vector<Row> m_rows;
    std::vector<std::string> m_summary;
    bool m_narrowMargins = false;
};
