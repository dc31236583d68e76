#pragma once
// The help of the indicator parameter windows, on a chart and on the
// preferences' chart-layout page: the topic their F1 and Help button open. An
// empty topic opens the help's index.

#include <optional>
#include <string>

#include "charts/default_indicators.h"

namespace indicatorhelp {

constexpr const char* kIndex = "";
constexpr const char* kBestFitLine = "/html/BestFitLine.html";
constexpr const char* kCoppock = "/html/coppock.html";
constexpr const char* kTicks = "/html/Ticks.html";
constexpr const char* kVolume = "/html/volume.html";

} // namespace indicatorhelp

// The help of the indicator's window; none for the windows without help
// (bands, gap curve, stochastics, point and figure).
std::optional<std::string> IndicatorHelp(IndicatorId id);
