/*
 * Compares clock readings in whole seconds; reaching the limit already counts as expired.
 */
#include "foundation/seconds_timeout.h"

#include "platform/clock.h"

CSecondsTimeout::CSecondsTimeout(int limit)
    : m_limit(limit)
    , m_start(platform::Now())
{
}

bool CSecondsTimeout::HasExpired() const
{
    return platform::Now() - m_start >= m_limit;
}
