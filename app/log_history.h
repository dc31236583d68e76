#pragma once
// The lines the program has logged in this run, oldest first, up to a limit:
// a run that logs without end (a large import, days of continuous updates)
// keeps its latest lines, so memory stays flat and the message window opens
// at once however long the program has run.

#include <cstddef>
#include <deque>
#include <string>

class CLogHistory {
public:
    static constexpr std::size_t kCapacity = 2000;

    explicit CLogHistory(std::size_t capacity = kCapacity)
        : m_capacity(capacity > 0 ? capacity : 1)
    {
    }

    // True when the oldest line made room for this one.
    bool Add(std::string line);
    void Clear() { m_lines.clear(); }

    const std::deque<std::string>& Lines() const { return m_lines; }
    std::size_t Size() const { return m_lines.size(); }
    std::size_t Capacity() const { return m_capacity; }

private:
    std::size_t m_capacity;
    std::deque<std::string> m_lines;
};

// The program's one history, which outlives the message window.
CLogHistory& LogMessageHistory();
