#include "monitoring/alert_checks.h"

int RunAlertCheck(bool, int)
{
    return 0;
}

int RunStopLossCheck(bool, int)
{
    return 0;
}
