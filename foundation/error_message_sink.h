#pragma once
// Where the window-less foundation sends a message the user must see: the
// programs install a sink that shows a message box; without one it goes to stderr.

#include <string>

using ErrorMessageSink = void (*)(const char* title, const char* text);

// Installs the sink; nullptr returns to stderr.
void SetErrorMessageSink(ErrorMessageSink sink);

void ShowErrorMessage(const char* title, const std::string& text);
