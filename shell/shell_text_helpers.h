#pragma once
// The main program's small text and number helpers: fields of delimited
// texts, e-mail address checks, money values with digit groups, and trimming.

#include <cstddef>
#include <string>

// Field n (0 = first) of text split at separator: blanks and control characters
// before a field are skipped, trailing blanks cut. False for a missing text or
// field, an empty field, or one that does not fit capacity - 1 characters.
bool GetDelimitedField(const char* text, char separator, int n, char* out, std::size_t capacity);

// One "@", a ".", more than 8 characters, no blank or control character, and
// more than 4 places where a character differs from the one before.
bool IsPlausibleEmailAddress(const char* text);

// The comma-separated fields of text, trailing blanks cut, joined with ", ";
// empty fields are left out. Stops at the first piece that would not fit.
void JoinFieldsWithCommaSpace(const char* text, char* out, std::size_t capacity);

// The value with two decimals, a comma before every group of digits counted
// from the decimal point (none right after a minus sign); no groups for group <= 0.
std::string FormatWithDigitGroups(double value, int group);
// The value as FormatWithDigitGroups by the "FormatTotalValuesWithCommas" setting.
std::string FormatMoneyValue(double value);
// The "CurrencySymbol" setting.
const char* GetCurrencySymbol();

// The text without its commas, read as atof reads it; 0 for no text.
double ParseNumberIgnoringCommas(const char* text);
std::string RemoveCommas(const char* text);

// Double quotes become blanks and trailing blanks are cut, though the first
// character always stays; returns the last character kept (null for no text).
char* ReplaceQuotesAndTrim(char* text);

// "simple", "linearly weighted" or "exponentially weighted" for types 0, 1 and
// 2; "unknown" for any other, whatever was asked before.
const char* GetMovingAverageTypeName(int type);

// Cuts suffix from the end of text; 1 when it did, else 0 and the text unchanged.
int RemoveSuffix(char* text, const char* suffix);

// Prints value with the printf format (one double) into buffer, cut to size - 1
// characters, then cuts trailing blanks; returns the length.
int FormatNumberTrimmed(double value, const char* format, char* buffer, std::size_t size);
