#pragma once
// What a chart document's name asks to chart: a chart or price file, a curve
// handed over in memory, a security of the manual input data, an empty chart or
// a security code. Pure text rules, so every form is testable on its own.

#include <cstdint>
#include <string>

enum class ChartDocNameKind {
    Invalid, // empty
    ChartFile, // a path to a ".cht" file
    PriceFile, // a path to a ".csv" price file
    OtherFile, // any other path
    HandedCurve, // "####<token>,<name>": the curve alone
    HandedMainCurve, // "$$$$<token>,<name>": the curve with the default indicators
    ManualSecurity, // "^^^^<code or name>"
    EmptyChart, // "~~~~"
    SecurityCode,
};

struct ChartDocName {
    ChartDocNameKind kind = ChartDocNameKind::Invalid;
    // The path, the code, the manual code or name, or the name after the comma.
    std::string text;
    // For the handed-over forms: the token, 0 when the name was malformed.
    uint64_t token = 0;
};

inline constexpr const char* kHandedCurvePrefix = "####";
inline constexpr const char* kHandedMainCurvePrefix = "$$$$";
inline constexpr const char* kManualSecurityPrefix = "^^^^";
inline constexpr const char* kEmptyChartName = "~~~~";

ChartDocName ParseChartDocName(const std::string& name);
// True when the text ends with the extension, in any letter case.
bool HasExtensionNoCase(const std::string& path, const char* ext);
// True when the name is a file path rather than a security code (see docs/charts.md).
bool IsChartDocFilePath(const std::string& name);
// A file path made absolute and normal; any other name as it is.
std::string FullChartPath(const std::string& name);
// "####" or "$$$$" + the token in hex + "," + the name (or nothing).
std::string MakeHandedCurveName(bool asMainChart, uint64_t token, const char* name);
