#pragma once
// A note the user confirms with OK, or silences for good with its check box:
// each silenced note is one bit of the "MessageBoxFlags" setting.

#include <functional>
#include <string>

class wxWindow;

struct OkCancelCheckRequest {
    bool wide = false;
    wxWindow* owner = nullptr;
    std::string title;
    std::string message;
    bool noCancel = false;
    std::string helpTopic;
    bool hideCheckBox = false;
};
struct OkCancelCheckAnswer {
    bool ok = false;
    bool dontShowAgain = false;
};
// What shows the note; the default is COkCancelCheckDlg. Tests put a stand-in
// here; an empty function restores the dialog.
using OkCancelCheckAsker = std::function<OkCancelCheckAnswer(const OkCancelCheckRequest&)>;
void SetOkCancelCheckAsker(OkCancelCheckAsker asker);

// 1 at once when the note's bit is set (it counts as confirmed). Otherwise the
// note shows: Cancel (or closing) gives 0; OK gives 1 and, with the box
// ticked, sets the bit for good.
int OkCancelWithDontAskAgain(bool wide, wxWindow* owner, const char* title, const char* message, int bit,
    bool noCancel, const char* helpTopic, bool hideCheckBox);

// The stored flags, 0 when missing.
int ReadMessageBoxFlags();
