#pragma once
// Shared pieces of the watch-list and alert tests: fixture paths, whole-file
// bytes and alerts built in one line.

#include <cstdlib>
#include <string>

#include "monitoring/price_alert.h"

inline std::string WatchListFixture(const std::string& name)
{
    return std::string(std::getenv("KELVANE_TEST_DATA")) + "/monitoring/" + name;
}

inline CPriceAlert MakeAlert(int kind, int direction, double value, int ma1Type = 0, double ma2Period = 0,
    int ma2Type = 0, const char* name = nullptr)
{
    CPriceAlert alert;
    alert.SetKind(kind);
    alert.SetDirection(direction);
    alert.SetValue(value);
    alert.SetMA1Type(ma1Type);
    alert.SetMA2Period(ma2Period);
    alert.SetMA2Type(ma2Type);
    alert.SetName(name);
    return alert;
}
