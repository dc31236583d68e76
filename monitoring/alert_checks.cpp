#include "monitoring/alert_checks.h"

#include "shell/not_available.h"

namespace {

int ReportCheck(bool show, const char* what)
{
    if (!show)
        return 0;
    ReportNotAvailable(what);
    return 1;
}

} // namespace

int RunAlertCheck(bool show, int)
{
    return ReportCheck(show, "The alerts check");
}

int RunStopLossCheck(bool show, int)
{
    return ReportCheck(show, "The stop-loss check");
}
