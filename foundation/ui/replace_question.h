#pragma once
// The one question before a save writes over a file that is not simply the
// program's to replace: one changed on disk since it was read
// (foundation/file_read_guard.h), or one read only in part.

#include <string>

class wxString;
class wxWindow;

enum class ReplaceChoice { Replace, SaveAs, Cancel };

// Replace (write over it), Save As... (the caller asks for another file and
// leaves this one as it is) or Cancel (nothing written). Escape and the close
// box cancel.
ReplaceChoice AskReplaceSaveAsOrCancel(wxWindow* parent, const wxString& text, const wxString& caption);

// Save As... after the question: a new file chosen in the folder of `beside`
// (an existing one asks to be replaced); empty when none is chosen. A name
// typed without the extension gets it, so that the file is one the program
// lists and opens again.
std::string AskOtherFile(
    wxWindow* parent, const char* caption, const std::string& beside, const char* extension, const char* filter);

// The path with ".<extension>" added unless it ends so already (in any case).
std::string WithExtension(const std::string& path, const char* extension);

// The question's text for a file changed on disk since it was read; `what`
// names it ("The portfolio file"), `replacing` says what Replace does with the
// other program's changes.
inline constexpr const char* kOtherChangesLost = "the other changes are lost";
std::string ChangedOnDiskText(
    const std::string& what, const std::string& path, const std::string& replacing = kOtherChangesLost);
