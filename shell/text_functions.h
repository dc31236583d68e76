#pragma once
// Small text and number helpers shared by the database windows.

#include <cstddef>

// Replaces every `from` in place; returns how many. 0 for a null text.
int ReplaceChar(char* text, char from, char to);
// Overwrites every occurrence of `pattern` with `mask` characters, in place.
int MaskSubstring(char* text, const char* pattern, char mask);
int CountChar(const char* text, char c);
// Field `index` (from 0) of a tab-separated row: blanks and control characters
// after each tab are skipped (accented letters are kept), trailing blanks cut.
// False for a null row or one with fewer fields.
bool GetTabField(const char* row, int index, char* out, size_t outSize);
double GetFractionalPart(double x);
// a to the power 1/b when both are above 0, else 0.
double NthRoot(double a, double b);
