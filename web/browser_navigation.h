#pragma once
// Which pages the program's browser window may go to: web addresses only and,
// with input blocked, only the page the program asked for.

#include <string>

// The same page: the scheme and host compared without letter case, a lone
// trailing '/' and any "#fragment" ignored.
bool IsSameWebPage(const std::string& a, const std::string& b);
// Whether the window follows a navigation to target: "about:blank" (an empty
// frame) always; otherwise a web address (IsWebAddress) and, with input blocked,
// only the requested page.
bool MayNavigate(const std::string& requested, const std::string& target, bool blockInput);
