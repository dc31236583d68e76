/*
 * Checks where tips and notes are placed and when they show and close. The first tests drive
 * CPopupNote by plain numbers, without a window. The fixture tests put real wxWidgets windows on a
 * shown frame, pass them a pointer position the test controls, and pump events until the expected
 * state comes. The last test needs a program without a top window, which the fixture's TearDown
 * leaves behind.
 */
#include "app/popup_note.h"

#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/frame.h>

#include "app/tip_window.h"
#include "app/transient_message_window.h"
#include "tests/support/wx_pump.h"

namespace {

struct PlaceCase {
    const char* name;
    IntPoint anchor;
    int right;
    int top;
    IntRect expected;
};

// A tip sits above its anchor: 100 - 24 gives top 76. At the right edge 350 + 114 passes 400, so
// the left becomes 350 - 104 = 246; with the anchor at 60 that would be negative and becomes 0. At
// the top 10 - 24 passes the bound 0, so the tip starts 20 below the anchor, at 30.
TEST(PopupNoteTest, TipTurnsLeftAtTheRightEdgeAndHangsBelowAtTheTop)
{
    // Two lines of height 10 and text 100 wide: 104 x 24, 114 wide in the end.
    const PlaceCase cases[] = {
        { "room everywhere", { 50, 100 }, 400, 0, { 50, 76, 164, 100 } },
        { "right edge", { 350, 100 }, 400, 0, { 246, 76, 360, 100 } },
        { "right edge, no room on the left", { 60, 100 }, 120, 0, { 0, 76, 114, 100 } },
        // Hung below, clear of the pointer at the anchor.
        { "top edge", { 50, 10 }, 400, 0, { 50, 30, 164, 54 } },
        { "top bound lower down", { 50, 40 }, 400, 30, { 50, 60, 164, 84 } },
        { "top right corner", { 350, 10 }, 400, 0, { 246, 30, 360, 54 } },
    };
    for (const PlaceCase& c : cases) {
        CPopupNote note;
        note.AddLine("one");
        note.AddLine("one"); // the same text twice is two lines
        note.SetPosition(c.anchor.x, c.anchor.y);
        note.SetBounds(c.right, c.top);
        const IntRect r = note.PlaceTip(100, 10);
        EXPECT_EQ((IntPoint { r.left, r.top }), (IntPoint { c.expected.left, c.expected.top })) << c.name;
        EXPECT_EQ((IntPoint { r.right, r.bottom }), (IntPoint { c.expected.right, c.expected.bottom }))
            << c.name;
        // Right and bottom are exclusive, so a tip whose bottom equals the anchor's y does not
        // cover the pointer.
        const bool coversPointer = c.anchor.x >= r.left && c.anchor.x < r.right && c.anchor.y >= r.top
            && c.anchor.y < r.bottom;
        EXPECT_FALSE(coversPointer) << c.name;
    }
}

TEST(PopupNoteTest, NoteHasNoHorizontalCorrection)
{
    CPopupNote note;
    note.AddLine("a");
    note.SetPosition(390, 5);
    const IntRect r = note.PlaceNote(100, 10, 16);
    EXPECT_EQ(r.left, 390);
    EXPECT_EQ(r.right, 500);
    EXPECT_EQ(r.top, 5); // would pass the top: hangs below the anchor
    EXPECT_EQ(r.bottom, 5 + 36);
}

TEST(PopupNoteTest, WatchIgnoresASecondStartAndJudgesStillnessWithinTenPixels)
{
    CPopupNote note;
    EXPECT_TRUE(note.StartWatch({ 100, 100 }));
    EXPECT_FALSE(note.StartWatch({ 300, 300 })); // the first saved position stays
    // Each axis is judged on its own and 10 itself still counts as still: (110, 90) is 10 off on
    // both axes, while 111 and 89 are 11 off on one.
    EXPECT_TRUE(note.PointerStayedStill({ 110, 90 }));
    EXPECT_FALSE(note.PointerStayedStill({ 111, 100 }));
    EXPECT_FALSE(note.PointerStayedStill({ 100, 89 }));
}

using testsupport::PumpUntil;

class PopupWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_frame = new wxFrame(nullptr, wxID_ANY, "Kelvane", wxPoint(0, 0), wxSize(600, 400));
        m_frame->Show();
        // ShowTransientMessage needs a top window; TearDown clears it again before the frame goes,
        // so no pointer to a destroyed frame remains.
        wxTheApp->SetTopWindow(m_frame);
    }
    void TearDown() override
    {
        wxTheApp->SetTopWindow(nullptr);
        testsupport::DestroyAndPump(m_frame);
    }
    // The pointer as the windows see it.
    PointerSource Pointer()
    {
        // Reads m_pointer at each call, so a test moves the pointer by assigning to it.
        return [this](const wxWindow*) { return m_pointer; };
    }

    wxFrame* m_frame = nullptr;
    IntPoint m_pointer { 100, 100 };
};

TEST_F(PopupWindowTest, TipShowsWhenThePointerRestsAndNotWhenItMoves)
{
    auto* tip = new CTipWindow(m_frame);
    tip->SetPointerSource(Pointer());
    tip->SetPosition(100, 100);
    tip->SetBounds(600, 0);
    tip->AddLine("Alpha plc (ALP)");
    tip->AddLine("12/03/2024  123.45");
    tip->StartTracking();
    EXPECT_TRUE(tip->IsActive());
    PumpUntil([&] { return tip->IsShown(); });
    EXPECT_TRUE(tip->IsShown());
    EXPECT_EQ(tip->GetPosition().y + tip->GetSize().y, 100); // bottom edge at the anchor
    tip->Hide();
    EXPECT_FALSE(tip->IsActive());
    EXPECT_TRUE(tip->Note().Lines().empty());

    // Hiding emptied the note, so the second round needs a line of its own.
    tip->AddLine("Beta");
    tip->StartTracking();
    // Moved after tracking began: 30 pixels exceed the 10 allowed, so the wait ends without a tip.
    m_pointer = { 130, 100 };
    PumpUntil([&] { return !tip->IsActive(); });
    EXPECT_FALSE(tip->IsActive());
    EXPECT_FALSE(tip->IsShown());
    EXPECT_TRUE(tip->Note().Lines().empty());
}

TEST_F(PopupWindowTest, TransientNotesStackAndCloseThemselves)
{
    const int first = ShowTransientMessage(1, 0, { "one" });
    const int second = ShowTransientMessage(1, 0, { "two" });
    EXPECT_EQ(second - first, 12);
    auto notes = [this] {
        int count = 0;
        // wxWidgets destroys top-level windows with a delay, so one already marked for deletion
        // must not count.
        for (wxWindow* window : wxTopLevelWindows)
            count += dynamic_cast<CTransientMessageWindow*>(window) != nullptr && !window->IsBeingDeleted();
        return count;
    };
    EXPECT_EQ(notes(), 2);
    PumpUntil([&] { return notes() == 0; });
    EXPECT_EQ(notes(), 0);
}

TEST_F(PopupWindowTest, NoteWhosePointerMovedNeverShowsButStillCloses)
{
    auto* note = new CTransientMessageWindow(m_frame);
    bool everShown = false;
    note->Bind(wxEVT_SHOW, [&](wxShowEvent& event) {
        everShown = everShown || event.IsShown();
        event.Skip();
    });
    note->SetPointerSource([&](const wxWindow*) {
        // Two readings are at least 50 pixels apart, so the note can't find the pointer still.
        m_pointer.x += 50;
        return m_pointer;
    });
    note->AddLine("newer version");
    note->SetPosition(200, 200);
    note->ShowFor(1);
    bool closed = false;
    note->Bind(wxEVT_DESTROY, [&](wxWindowDestroyEvent&) { closed = true; });
    PumpUntil([&] { return closed; });
    EXPECT_TRUE(closed);
    EXPECT_FALSE(everShown);
}

TEST(TransientMessageTest, NothingWithoutAMainWindow)
{
    ASSERT_EQ(wxTheApp->GetTopWindow(), nullptr);
    const int before = ShowTransientMessage(1, 0, { "x" });
    // With no window to show, the returned value does not advance by the 12 that separates two
    // stacked notes.
    EXPECT_EQ(ShowTransientMessage(1, 0, { "x" }), before);
}

} // namespace
