#pragma once
// Numbers typed into edit boxes: read strictly, so that a text that is not a
// number is never taken as 0.

#include <optional>
#include <string>
#include <string_view>

// The value of a text that is one finite number (blanks around it allowed,
// '.' as the decimal point whatever the locale); nothing otherwise.
std::optional<double> ParseNumericText(std::string_view text);

// What a box says at OK when its text (pasted, say) is not a number; what names the box.
std::string NotANumberMessage(const std::string& what, const std::string& text);

// "12.50" when withPoint, else the value cut to a whole number ("12").
std::string FormatNumericText(double value, bool withPoint);

// The value as a box shows it for OK to keep unedited: "12.50" when two
// decimals read back as the value, else as many as it takes ("0.3333333333333333",
// "0.004"); never in exponent form, which no box takes.
std::string FormatNumericTextExactly(double value);
