#pragma once
// The main program's code (symbol) look-up: the name search in the program's
// browser window, from the Tools menu.

class wxWindow;

// The look-up context of the main program: its temp folder, its browser window,
// and the maker's site tested before each search.
struct CodeLookupContext;
CodeLookupContext KelvaneCodeLookupContext();

// Runs the look-up dialog modally.
void RunCodeLookupDialog(wxWindow* parent);
