// The main frame's count of modal dialogs, and what it does as each one opens.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>

#include <wx/app.h>
#include <wx/dialog.h>

#include "app/modal_dialog_counter.h"

namespace {

class RaiseRecordingDialog : public wxDialog {
public:
    RaiseRecordingDialog()
        : wxDialog(nullptr, wxID_ANY, "Question")
    {
    }
    void Raise() override
    {
        raisedWhileShown = raisedWhileShown || IsShown();
        wxDialog::Raise();
    }
    bool raisedWhileShown = false;
};

// A window manager that maps a window which did not take the focus under the
// focused one hid the start-up's first question behind the main window, which
// then took no input: the dialog must come to the top itself.
TEST(ModalDialogCounterTest, AModalDialogIsCountedAndRaisedWhileItShows)
{
    if (!wxTheApp)
        GTEST_SKIP() << "no display";
    ModalDialogCounter counter;
    RaiseRecordingDialog dialog;
    int openWhileShown = 0;
    const auto giveUpAt = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    std::function<void()> endOnceRaised = [&] {
        openWhileShown = counter.Open();
        if (dialog.raisedWhileShown)
            dialog.EndModal(wxID_OK);
        else if (std::chrono::steady_clock::now() > giveUpAt)
            dialog.EndModal(wxID_CANCEL);
        else
            wxTheApp->CallAfter(endOnceRaised);
    };
    wxTheApp->CallAfter(endOnceRaised);

    EXPECT_EQ(dialog.ShowModal(), wxID_OK) << "never raised";
    EXPECT_EQ(openWhileShown, 1);
    EXPECT_EQ(counter.Open(), 0);
}

} // namespace
