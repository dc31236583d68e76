#pragma once
// The status-bar clock: its text, and its timer's period, which moves from
// every second to every minute once a tick lands in a minute's first two seconds.

#include <ctime>
#include <string>

class CStatusClock {
public:
    static constexpr int kStartIntervalMs = 1000;
    static constexpr int kMinuteIntervalMs = 60000;

    // "dd/mm/yyyy:hh:mm" of the local time.
    static std::string Text(const std::tm& local);
    // The new timer period after a tick at that time: 60000 once per
    // process when the second is 0 or 1; 0 when the period stays.
    int Tick(const std::tm& local);
    bool IsAligned() const { return m_aligned; }

private:
    bool m_aligned = false;
};
