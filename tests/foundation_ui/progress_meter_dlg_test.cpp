/*
 * Takes the progress window through a task's life without a modal loop: each window test builds
 * one, steps it or sends it an event, then reads its title, size, gauge, labels or cancel state. A
 * cancel request only sets a state that the task learns from IsCancelled or from a callback result
 * of 1; the window stays shown until its creator destroys it. The last two tests check what the
 * paint pump holds back from handlers. Destroy is followed by Flush, so that no window lingers
 * into the next test.
 */
#include "foundation/ui/progress_meter_dlg.h"

#include <gtest/gtest.h>


#include <wx/app.h>
#include <wx/button.h>
#include <wx/frame.h>
#include <wx/gauge.h>
#include <wx/stattext.h>
#include <wx/uiaction.h>

#include "foundation/ui/paint_message_pump.h"
#include "foundation/ui/title_width.h"
#include "tests/support/wx_pump.h"

namespace {

// A window is destroyed for real only once the event loop has run idle.
void Flush()
{
    wxTheApp->ProcessPendingEvents();
    wxTheApp->ProcessIdle();
}

// Only direct children are searched; a gauge inside a nested panel would give null.
wxGauge* FindGauge(wxWindow* dialog)
{
    for (wxWindow* child : dialog->GetChildren())
        if (auto* gauge = dynamic_cast<wxGauge*>(child))
            return gauge;
    return nullptr;
}

// Ten callbacks take the gauge from empty to 10 of 20, each returning 0 to let the task go on.
// After the click the same call returns 1.
TEST(ProgressMeterDlgTest, OpensAdvancesCancelsAndCloses)
{
    auto* dlg = new CProgressMeterDlg(nullptr);
    dlg->SetCaption("Updating prices");
    dlg->SetRangeAndStep(20, 1);
    ASSERT_TRUE(dlg->Create());
    dlg->SetPump(true);
    dlg->Show();
    EXPECT_EQ(dlg->GetTitle(), "Updating prices");

    wxGauge* bar = FindGauge(dlg);
    ASSERT_NE(bar, nullptr);
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(ProgressMeterCallback(dlg, 1, true, "working"), 0);
    EXPECT_EQ(bar->GetRange(), 20);
    EXPECT_EQ(bar->GetValue(), 10);

    ASSERT_NE(dlg->CancelButton(), nullptr);
    // The event goes straight to the button's handlers, so neither pointer nor event loop is
    // needed. A hand-made event has no sender until one is set.
    wxCommandEvent click(wxEVT_BUTTON, dlg->CancelButton()->GetId());
    click.SetEventObject(dlg->CancelButton());
    dlg->CancelButton()->ProcessWindowEvent(click);
    EXPECT_EQ(ProgressMeterCallback(dlg, 1, true, nullptr), 1);
    EXPECT_TRUE(dlg->IsShown());

    dlg->Destroy();
    Flush();
}

// The window is wide enough for its caption in the title bar, beside the
// bar's buttons: the update's caption is longer than the window's controls.
TEST(ProgressMeterDlgTest, TitleBarHoldsTheWholeCaption)
{
    for (auto style : { ProgressMeterStyle::Main, ProgressMeterStyle::Downloader }) {
        auto* dlg = new CProgressMeterDlg(nullptr, style);
        dlg->SetCaption("Downloading Data and Updating Database");
        ASSERT_TRUE(dlg->Create());
        dlg->Show();
        // At least, not equal: the controls may need more room than the caption does.
        EXPECT_GE(dlg->GetSize().x, TitleBarWidth(*dlg)) << "the caption is cut";
        dlg->Destroy();
        Flush();
    }
}

// The percentage of the steps done: none before the first step, with the bar empty.
TEST(ProgressMeterDlgTest, OpensAtNoneDone)
{
    auto* dlg = new CProgressMeterDlg(nullptr);
    dlg->SetRangeAndStep(20, 1);
    ASSERT_TRUE(dlg->Create());
    dlg->Show();
    // Compares the whole label, padding included: "0.00   %" and "100.00 %" are both eight
    // characters long.
    auto shows = [dlg](const char* label) {
        for (wxWindow* child : dlg->GetChildren())
            if (auto* text = dynamic_cast<wxStaticText*>(child); text && text->GetLabel() == label)
                return true;
        return false;
    };
    EXPECT_TRUE(shows("0.00   %"));
    EXPECT_FALSE(shows("100.00 %"));
    EXPECT_EQ(FindGauge(dlg)->GetValue(), 0);
    // StepTo takes a position, not an increment: 20 of 20 gives 100.00 % in one call.
    dlg->StepTo(20);
    EXPECT_TRUE(shows("100.00 %"));
    dlg->Destroy();
    Flush();
}

// This style has no Cancel button, so the close box has to carry the request. Close returns false
// because the close event was vetoed, which leaves the task's window in place.
TEST(ProgressMeterDlgTest, CloseBoxRequestsCancelAndKeepsTheWindow)
{
    auto* dlg = new CProgressMeterDlg(nullptr, ProgressMeterStyle::Downloader);
    ASSERT_TRUE(dlg->Create());
    dlg->Show();
    EXPECT_EQ(dlg->CancelButton(), nullptr);
    EXPECT_FALSE(dlg->Close());
    EXPECT_TRUE(dlg->IsCancelled());
    EXPECT_TRUE(dlg->IsShown());
    dlg->Destroy();
    Flush();
}

TEST(ProgressMeterDlgTest, EscapeCancelsWithoutClosing)
{
    auto* dlg = new CProgressMeterDlg(nullptr);
    ASSERT_TRUE(dlg->Create());
    dlg->Show();
    wxKeyEvent escape(wxEVT_CHAR_HOOK);
    escape.m_keyCode = WXK_ESCAPE;
    escape.SetEventObject(dlg);
    dlg->ProcessWindowEvent(escape);
    // Runs whatever the key may have queued, so that a delayed close would show in the checks
    // below.
    Flush();
    EXPECT_TRUE(dlg->IsShown());
    EXPECT_EQ(ProgressMeterCallback(dlg, 1, true, nullptr), 1);
    dlg->Destroy();
    Flush();
}

// A click on Cancel reaches the button while only the progress steps pump.
TEST(ProgressMeterDlgTest, CancelButtonWorksWhilePumping)
{
    auto* dlg = new CProgressMeterDlg(nullptr);
    ASSERT_TRUE(dlg->Create());
    dlg->SetPump(true);
    dlg->Show();
    ASSERT_TRUE(testsupport::PumpUntil([&] { return dlg->CancelButton()->IsShownOnScreen(); }));
    testsupport::PumpEvents();
    wxUIActionSimulator mouse;
    // Real pointer input needs the button on the screen and its place settled, hence the waiting
    // above. The offset of 5 lands inside the button, not on its corner.
    mouse.MouseMove(dlg->CancelButton()->GetScreenRect().GetPosition() + wxPoint(5, 5));
    mouse.MouseClick();
    EXPECT_TRUE(testsupport::Eventually([&] { return dlg->IsCancelled(); }, testsupport::kPatience,
        [&] { dlg->StepIt(); }));
    dlg->Destroy();
    Flush();
}

// What arrives during the pump waits for the loop after it: a command, a
// thread's update, a call queued by another program's message (a Quit, a
// hand-over) and a timer that falls due must not be lost.
TEST(PaintMessagePumpTest, KeepsQueuedWorkAndTimersForTheLoopAfterIt)
{
    auto* frame = new wxFrame(nullptr, wxID_ANY, "work");
    int commands = 0;
    int updates = 0;
    int ticks = 0;
    frame->Bind(wxEVT_MENU, [&](wxCommandEvent&) { ++commands; });
    frame->Bind(wxEVT_THREAD, [&](wxThreadEvent&) { ++updates; });
    wxTimer timer(frame);
    frame->Bind(wxEVT_TIMER, [&](wxTimerEvent&) { ++ticks; });
    frame->GetEventHandler()->QueueEvent(new wxCommandEvent(wxEVT_MENU, 33019));
    frame->GetEventHandler()->QueueEvent(new wxThreadEvent());
    frame->CallAfter([&] { ++commands; });
    timer.StartOnce(1);
    // Lets the 1 ms timer fall due before the pump runs; otherwise a tick count of 0 would prove
    // nothing.
    wxMilliSleep(50);
    EXPECT_EQ(PumpPaintMessages(), 1);
    EXPECT_EQ(commands, 0);
    EXPECT_EQ(updates, 0);
    EXPECT_EQ(ticks, 0);
    // Two commands are expected because the queued menu event and the CallAfter call raise the
    // same counter.
    EXPECT_TRUE(testsupport::PumpUntil([&] { return commands == 2 && updates == 1 && ticks == 1; }))
        << commands << " commands, " << updates << " updates, " << ticks << " ticks";
    frame->Destroy();
    Flush();
}

TEST(PaintMessagePumpTest, CloseRequestsOfOtherWindowsAreDropped)
{
    auto* frame = new wxFrame(nullptr, wxID_ANY, "main window");
    frame->Show();
    // Should the event arrive after all, the veto keeps the frame alive for the rest of the test.
    bool closeSeen = false;
    frame->Bind(wxEVT_CLOSE_WINDOW, [&](wxCloseEvent& event) {
        closeSeen = true;
        event.Veto();
    });
    auto* close = new wxCloseEvent(wxEVT_CLOSE_WINDOW, frame->GetId());
    close->SetEventObject(frame);
    // Queued, because a direct Close would run the handler at once, before the pump had any part
    // in it.
    frame->GetEventHandler()->QueueEvent(close);
    PumpPaintMessages();
    EXPECT_FALSE(closeSeen);
    frame->Destroy();
    Flush();
}

} // namespace
