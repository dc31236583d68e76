#pragma once
// A limit in whole seconds from the moment of construction, for waits that
// poll background work.

#include <ctime>

class CSecondsTimeout {
public:
    explicit CSecondsTimeout(int limit);
    bool HasExpired() const;

private:
    int m_limit;
    std::time_t m_start;
};
