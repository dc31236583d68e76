#pragma once
// The windows other programs show on the test's display, as a user would see
// them: how a test knows that a program it started has put up a question.

#include <string>

// The number of shown top-level windows with this title.
int CountShownWindowsTitled(const std::string& title);
