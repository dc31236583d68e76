#pragma once
// The windows other programs show on the test's display, as a user would see
// them: how a test knows that a program it started has put up a question.

#include <string>

#include <sys/types.h>

// The number of shown top-level windows with this title that the process put
// up (the toolkit marks its windows with their process): the tests run side by
// side on one display, and another test's program may show the same question.
int CountShownWindowsTitled(const std::string& title, pid_t pid);

// Asks each such window to close, as its close box does; the number asked.
int CloseShownWindowsTitled(const std::string& title, pid_t pid);
