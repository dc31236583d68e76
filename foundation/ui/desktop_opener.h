#pragma once
// Opening a folder, file or web page with the desktop's opener from a window,
// with the user told in a box when it cannot be done: at once when the opener
// cannot start, or later when it ends having failed (no program for the page),
// which is watched without holding up the windows.

#include <string>

// `what` names the target in the box ("the help pages"); caption is the box's title.
void OpenWithDesktopOrTell(const std::string& target, const std::string& what, const std::string& caption);
