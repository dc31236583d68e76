/*
 * Sorts a chart name into its kind by looking at the text alone, apart from FullChartPath, which
 * needs the current directory to complete a relative path. The marked prefixes are tried first,
 * then the path rules, and what is left counts as a security code. MakeHandedCurveName writes the
 * form that ParseChartDocName reads back, so the two must change together.
 */
#include "charts/chart_doc_name.h"

#include <cstring>
#include <filesystem>

#include <cstdio>
#include <strings.h>

namespace {

// A token is at most 16 hex digits; longer text cannot be one of ours.
constexpr size_t kMaxTokenDigits = 16;

bool StartsWith(const std::string& s, const char* prefix)
{
    return s.compare(0, std::strlen(prefix), prefix) == 0;
}

// "<hex>,<name>" after the prefix: the token (0 when malformed) and the name.
void ParseHandedCurve(const std::string& rest, ChartDocName* out)
{
    size_t comma = rest.find(',');
    // Sixteen hex digits fill the 64 bits of the token, so this limit also keeps the sum below
    // from overflowing. Later commas belong to the name.
    if (comma == std::string::npos || comma == 0 || comma > kMaxTokenDigits)
        return;
    uint64_t token = 0;
    for (size_t i = 0; i < comma; ++i) {
        char c = rest[i];
        int digit = c >= '0' && c <= '9' ? c - '0'
            : c >= 'a' && c <= 'f'       ? c - 'a' + 10
            : c >= 'A' && c <= 'F'       ? c - 'A' + 10
                                         : -1;
        if (digit < 0)
            return;
        // For "1f," this gives 1, then 1 * 16 + 15 = 31.
        token = token * 16 + static_cast<uint64_t>(digit);
    }
    out->token = token;
    out->text = rest.substr(comma + 1);
}

} // namespace

bool HasExtensionNoCase(const std::string& path, const char* ext)
{
    size_t n = std::strlen(ext);
    // The length test comes first, as the subtraction would otherwise point before the text.
    return path.size() >= n && strcasecmp(path.c_str() + path.size() - n, ext) == 0;
}

bool IsChartDocFilePath(const std::string& name)
{
    // A relative path without a leading dot, such as "data/x.txt", counts as a code unless its
    // extension is one of those below.
    if (StartsWith(name, "/") || StartsWith(name, "./") || StartsWith(name, "../"))
        return true;
    return HasExtensionNoCase(name, ".cht") || HasExtensionNoCase(name, ".csv");
}

std::string FullChartPath(const std::string& name)
{
    if (!IsChartDocFilePath(name))
        return name;
    std::error_code ec;
    auto full = std::filesystem::absolute(name, ec);
    return ec ? name : full.lexically_normal().string();
}

ChartDocName ParseChartDocName(const std::string& name)
{
    ChartDocName out;
    if (name.empty())
        return out;
    // Tested before the path rules, so "####1f,a.csv" stays a handed curve and is not taken for a
    // price file.
    if (StartsWith(name, kHandedCurvePrefix) || StartsWith(name, kHandedMainCurvePrefix)) {
        out.kind = name[0] == '#' ? ChartDocNameKind::HandedCurve : ChartDocNameKind::HandedMainCurve;
        ParseHandedCurve(name.substr(4), &out);
        return out;
    }
    if (StartsWith(name, kManualSecurityPrefix)) {
        out.kind = ChartDocNameKind::ManualSecurity;
        out.text = name.substr(4);
        return out;
    }
    if (StartsWith(name, kEmptyChartName)) {
        out.kind = ChartDocNameKind::EmptyChart;
        return out;
    }
    out.text = name;
    if (!IsChartDocFilePath(name)) {
        out.kind = ChartDocNameKind::SecurityCode;
        return out;
    }
    // The file's own extension decides, not a folder name that happens to hold one.
    out.kind = HasExtensionNoCase(name, ".csv") ? ChartDocNameKind::PriceFile
        : HasExtensionNoCase(name, ".cht")      ? ChartDocNameKind::ChartFile
                                                : ChartDocNameKind::OtherFile;
    return out;
}

std::string MakeHandedCurveName(bool asMainChart, uint64_t token, const char* name)
{
    char hex[24];
    // At most 16 digits, the comma and the terminator: 18 characters, within the 24.
    std::snprintf(hex, sizeof hex, "%llx,", static_cast<unsigned long long>(token));
    std::string out = asMainChart ? kHandedMainCurvePrefix : kHandedCurvePrefix;
    out += hex;
    if (name)
        out += name;
    return out;
}
