/*
 * Collects the rows and summary lines of a warnings window, refusing repeated rows and summary
 * lines past the limit.
 */
#include "monitoring/warning_list.h"

#include <algorithm>

CWarningList::CWarningList(const char* caption, const char* heading, const char* columnHeader)
    : m_caption(caption)
    , m_heading(heading)
    , m_columnHeader(columnHeader)
{
}

bool CWarningList::AddRow(const std::string& text, const std::string& key, const std::string& warning)
{
    // Only the text is compared: a repeat with another key or warning is refused too, and the
    // first row keeps its own.
    if (std::any_of(m_rows.begin(), m_rows.end(), [&](const Row& row) { return row.text == text; }))
        return false;
    m_rows.push_back({ text, key, warning });
    return true;
}

const std::string& CWarningList::GetRowWarning(int index) const
{
    const Row& row = m_rows.at(static_cast<size_t>(index));
    return row.warning.empty() ? row.text : row.warning;
}

void CWarningList::AddSummaryLine(const std::string& line)
{
    if (m_summary.size() < static_cast<size_t>(kMaxSummaryLines))
        m_summary.push_back(line);
}
