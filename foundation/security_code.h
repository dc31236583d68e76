#pragma once
// The one rule of what a security code may be. Codes name files ({code}.csv,
// {code}.lp, {code}.idd) and lead the lines of day files and name tables, so a
// code that could step out of its folder, split a line or be cut by a reader is
// refused by every window where codes are typed, every writer and every reader.

#include <string_view>

inline constexpr size_t kMaxSecurityCodeLength = 27;

// Why a code was refused, for the windows where codes are typed.
inline constexpr const char* kUnsafeCodeMessage
    = "A code (symbol) has 1 to 27 characters and cannot be \".\", or hold \"..\", blanks, '/', '\\', ',' "
      "or control characters.";

// True for 1 to 27 printable characters without a blank, comma, slash or
// backslash, other than "." and codes holding "..".
bool IsUsableCode(std::string_view code);
