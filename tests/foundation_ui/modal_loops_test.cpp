// The program's modal loops: each dialog comes to the top as it shows, and
// one ended under a window that runs its own loop still ends.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>

#include <wx/app.h>
#include <wx/dialog.h>
#include <wx/evtloop.h>
#include <wx/timer.h>

#include "foundation/ui/endable_message_box.h"
#include "foundation/ui/modal_loops.h"

namespace {

// Leaves the active loop after a minute: a loop that never ends fails the test
// instead of hanging it.
class StuckLoopRescue {
public:
    StuckLoopRescue()
    {
        m_timer.Bind(wxEVT_TIMER, [this](wxTimerEvent&) {
            m_rescued = true;
            if (wxEventLoopBase* loop = wxEventLoopBase::GetActive())
                loop->Exit(wxID_ABORT);
        });
        m_timer.StartOnce(60000);
    }
    bool Rescued() const { return m_rescued; }

private:
    wxTimer m_timer;
    bool m_rescued = false;
};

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
TEST(ModalLoopsTest, AModalDialogIsCountedAndRaisedWhileItShows)
{
    if (!wxTheApp)
        GTEST_SKIP() << "no display";
    RaiseRecordingDialog dialog;
    int openWhileShown = 0;
    const auto giveUpAt = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    std::function<void()> endOnceRaised = [&] {
        openWhileShown = OpenModalDialogs();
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
    EXPECT_EQ(OpenModalDialogs(), 0);
}

// A downloader told to quit while its list editor was open hid its window but
// went on running its loop: wx ends only the innermost loop. Both loops end,
// whichever dialog is ended first.
TEST(ModalLoopsTest, ADialogEndedUnderAnotherModalOneStillEnds)
{
    if (!wxTheApp)
        GTEST_SKIP() << "no display";
    for (const bool outerFirst : { true, false }) {
        SCOPED_TRACE(outerFirst ? "outer ended first" : "inner ended first");
        wxDialog outer(nullptr, wxID_ANY, "Outer");
        wxDialog inner(&outer, wxID_ANY, "Inner");
        int innerAnswer = -1;
        int openUnderInner = 0;
        // Each call comes from the loop of the dialog it is queued in.
        outer.CallAfter([&] {
            inner.CallAfter([&] {
                openUnderInner = OpenModalDialogs();
                EndModalLoop(outerFirst ? outer : inner, wxID_CANCEL);
                EndModalLoop(outerFirst ? inner : outer, wxID_CANCEL);
            });
            innerAnswer = inner.ShowModal();
        });
        const StuckLoopRescue rescue;

        EXPECT_EQ(outer.ShowModal(), wxID_CANCEL);
        EXPECT_FALSE(rescue.Rescued());
        EXPECT_EQ(innerAnswer, wxID_CANCEL);
        EXPECT_EQ(openUnderInner, 2);
        EXPECT_EQ(OpenModalDialogs(), 0);
        EXPECT_FALSE(outer.IsShown());
    }
}

// The main program's and the downloader's Quit end every modal window but the one kept.
TEST(ModalLoopsTest, EndingTheModalWindowsEndsNestedOnesAndKeepsTheOneKept)
{
    if (!wxTheApp)
        GTEST_SKIP() << "no display";
    wxDialog kept(nullptr, wxID_ANY, "Kept");
    wxDialog outer(&kept, wxID_ANY, "Outer");
    wxDialog inner(&outer, wxID_ANY, "Inner");
    int outerAnswer = -1;
    int innerAnswer = -1;
    bool ended = false;
    kept.CallAfter([&] {
        outer.CallAfter([&] {
            inner.CallAfter([&] { ended = EndModalWindows(&kept); });
            innerAnswer = inner.ShowModal();
        });
        outerAnswer = outer.ShowModal();
        kept.EndModal(wxID_OK);
    });
    const StuckLoopRescue rescue;

    EXPECT_EQ(kept.ShowModal(), wxID_OK);
    EXPECT_FALSE(rescue.Rescued());
    EXPECT_TRUE(ended);
    EXPECT_EQ(outerAnswer, wxID_CANCEL);
    EXPECT_EQ(innerAnswer, wxID_CANCEL);
}

} // namespace
