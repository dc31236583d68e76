/*
 * Builds the two web runs, the end-of-day run working with the latest-price run.
 */
#include "downloader/pulldock_runs.h"

// m_latest is declared first in the class, so it exists when m_endOfDay takes it.
CWebDownloadRuns::CWebDownloadRuns(CDownloadRunHost& host)
    : m_latest(host)
    , m_endOfDay(host, m_latest)
{
}
