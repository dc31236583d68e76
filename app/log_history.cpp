/*
 * Keeps a bounded queue of logged lines, dropping the oldest before a new one is appended.
 */
#include "app/log_history.h"

bool CLogHistory::Add(std::string line)
{
    const bool full = m_lines.size() >= m_capacity;
    if (full)
        m_lines.pop_front();
    m_lines.push_back(std::move(line));
    return full;
}

CLogHistory& LogMessageHistory()
{
    static CLogHistory history;
    return history;
}
