/*
 * Reads numbers from typed text and writes them back. Reading takes the whole text or nothing;
 * FormatNumericTextExactly goes beyond two decimals when those would not read back as the same
 * value.
 */
#include "shell/numeric_text.h"

#include <charconv>
#include <cmath>
#include <cstdio>

std::optional<double> ParseNumericText(std::string_view text)
{
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    while (!text.empty() && blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && blank(text.back()))
        text.remove_suffix(1);
    if (text.empty())
        return std::nullopt;
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars reads 12 from "12abc" and also accepts "inf" and "nan"; the end and finite checks
    // refuse these.
    if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

std::string NotANumberMessage(const std::string& what, const std::string& text)
{
    return "The " + what + " \"" + text + "\" is not a number.\nPlease type digits with at most one decimal point, such as 12.50.";
}

std::string FormatNumericText(double value, bool withPoint)
{
    // The largest double has 309 digits before its point, so sign and decimals fit too.
    char text[400];
    // A whole number is written from the cut value as a real, which holds any size.
    const double shown = withPoint ? value : std::trunc(value);
    // Negative zero equals 0, so -0.5 cut to a whole number prints "0", not "-0".
    std::snprintf(text, sizeof text, withPoint ? "%.2f" : "%.0f", shown == 0 ? 0.0 : shown);
    return text;
}

std::string FormatNumericTextExactly(double value)
{
    const std::string twoDecimals = FormatNumericText(value, true);
    // 12.5 reads back from "12.50" and stays so; 1.2345 would come back as 1.23, so it is written
    // in full.
    if (ParseNumericText(twoDecimals) == value)
        return twoDecimals;
    char text[400];
    const auto written = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed);
    return written.ec == std::errc() ? std::string(text, written.ptr) : twoDecimals;
}
