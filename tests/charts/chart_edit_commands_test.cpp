// The commands on what the mouse selected, on real chart windows: deleting,
// hiding and recolouring curves, copying a curve between charts, detaching a
// pane, hidden curves, text annotations through the add-text dialog, and what
// they leave marked as modified. After a data update, the charts' dates.
#include <gtest/gtest.h>

#include <wx/button.h>
#include <wx/textctrl.h>

#include "charts/add_text_dlg.h"
#include "charts/chart_command_ids.h"
#include "charts/chart_edit_commands.h"
#include "charts/chart_latest_data.h"
#include "charts/chart_mouse_handler.h"
#include "charts/chart_window.h"
#include "charts/curve_clipboard.h"
#include "charts/recording_canvas.h"
#include "foundation/registry_helpers.h"
#include "pricedata/price_data_library.h"
#include "pricedata/price_data_list.h"
#include "shell/preferences_dlg.h"
#include "shell/settings_table.h"
#include "tests/charts/chart_window_fixture.h"
#include "tests/database/fake_web_source.h"
#include "tests/support/modal_dialog_script.h"
#include "tests/support/wx_screenshot.h"

namespace {

// Opens charts from the database, from a file or from a curve, and draws each one once before
// handing back its view. The helpers report a failure with EXPECT and return null, which does not
// stop the calling test; each test therefore asserts on the view before using it.
class ChartEditTest : public ChartWindowsTest {
protected:
    void TearDown() override
    {
        // The clipboard is shared by the whole program, so a curve left on it would change which
        // context menu a later test is offered.
        CurveClipboard::Get().Clear();
        ChartWindowsTest::TearDown();
    }
    CKelvaneView* Open(const char* name = "KVA")
    {
        CKelvaneDoc* doc = OpenChartByName(name);
        EXPECT_NE(doc, nullptr);
        if (!doc)
            return nullptr;
        // The pixels are not used. Tests go on to read the scaling, the legend and the pane
        // rectangles of a view that has been drawn.
        DrawnPixels(doc->GetFirstView(), m_dir.File("chart.png"));
        return doc->GetFirstView();
    }
    // A chart of its own for a curve of `type`, with an average beside it.
    CKelvaneView* OpenCurveChart(PDCurveType type, const char* name)
    {
        // `main` is still used after it has been handed to the new chart, so the chart must keep
        // this very curve and not a copy.
        CPDCurve* main = MakeCurve(type, 30000, 200);
        main->SetName(name);
        CKelvaneDoc* doc = OpenCurveInNewChart(main, name);
        EXPECT_NE(doc, nullptr);
        if (!doc)
            return nullptr;
        // AddCurve returns the index of the new curve. The main curve is 0, so the average is 1
        // and the chart starts with two curves.
        EXPECT_EQ(doc->AddCurve(main->MovingAverage(10, 0)), 1);
        DrawnPixels(doc->GetFirstView(), m_dir.File("curve.png"));
        return doc->GetFirstView();
    }
    // The document holds the average after AddCurve, and the returned pointer is only for looking
    // at it or changing it. The average becomes curve 1 only if nothing was added before it; a
    // second call gives curve 2.
    static CPDCurve* AddAverage(CKelvaneDoc* doc, int period)
    {
        CPDCurve* average = doc->GetCurve(0)->MovingAverage(period, 0);
        EXPECT_GE(doc->AddCurve(average), 1);
        return average;
    }
    // Chart `from` with its average copied, and an RSI chart `to` with `before` curves.
    struct CopiedCurve {
        CKelvaneView* from;
        CKelvaneView* to;
        int before;
    };
    // Leaves the average on the clipboard and both charts open. `before` is read after the copy
    // and is 2 for a chart from OpenCurveChart; it is 0 if either chart failed to open, so callers
    // check both pointers first.
    CopiedCurve CopyAverageForAnotherChart()
    {
        CKelvaneView* a = Open();
        CKelvaneView* b = OpenCurveChart(PDCT_RSI, "Other");
        if (!a || !b)
            return { a, b, 0 };
        AddAverage(a->GetDocument(), 20);
        a->GetMouse().SelectCurve(1);
        EXPECT_TRUE(a->GetEditCommands().CopySelectedCurve());
        return { a, b, b->GetDocument()->GetCurveCount() };
    }
    // OK or Cancel on the add-text dialog after typing.
    static testsupport::ModalDialogScript::Action TypeAnd(const char* text, int button)
    {
        // EndModal closes the dialog with the given code but sends no button event, so a handler
        // of the OK button does not run. Tests that depend on that handler press the real button
        // instead. The action keeps only the pointer to `text`, which must outlive it; string
        // literals do.
        return [text, button](wxDialog& dialog) {
            auto* box = dynamic_cast<wxTextCtrl*>(dialog.FindWindow(CAddTextDlg::kTextId));
            ASSERT_NE(box, nullptr);
            box->SetValue(text);
            dialog.EndModal(button);
        };
    }
};

TEST_F(ChartEditTest, CurveCopiedInOneChartIsPastedOnceIntoAnother)
{
    auto [a, b, before] = CopyAverageForAnotherChart();
    ASSERT_TRUE(a && b);
    // Copying puts the selection back to 0, so a Delete key pressed right after a copy has no
    // curve to remove.
    EXPECT_EQ(a->GetMouse().GetSelectedCurve(), 0);
    // Choosing the menu in another chart only looks at the copy; the paste on the next line still
    // finds it.
    EXPECT_EQ(b->GetMouse().ChooseContextMenu(), ChartContextMenu::Paste);
    EXPECT_TRUE(b->GetEditCommands().PasteCopiedCurve());
    EXPECT_EQ(b->GetDocument()->GetCurveCount(), before + 1);
    EXPECT_TRUE(b->GetDocument()->IsModified());
    EXPECT_EQ(CurveClipboard::Get().GetCurve(), nullptr) << "one paste per copy";
    EXPECT_FALSE(b->GetEditCommands().PasteCopiedCurve());
    EXPECT_EQ(b->GetMouse().ChooseContextMenu(), ChartContextMenu::General);

    // A copy would go back into its own chart: the right click there discards it.
    a->GetMouse().SelectCurve(1);
    ASSERT_TRUE(a->GetEditCommands().CopySelectedCurve());
    EXPECT_EQ(a->GetMouse().ChooseContextMenu(), ChartContextMenu::General);
    EXPECT_EQ(CurveClipboard::Get().GetCurve(), nullptr);
}

TEST_F(ChartEditTest, CopyOutlivesADismissedPasteMenuAndCtrlVPastesIt)
{
    auto [a, b, before] = CopyAverageForAnotherChart();
    ASSERT_TRUE(a && b);

    // The right click offers Paste; the menu is dismissed and the plot clicked.
    ASSERT_EQ(b->GetMouse().ChooseContextMenu(), ChartContextMenu::Paste);
    const ChartScaling& s = b->GetScaling();
    // A point inside the plot, a little right of its left edge and below the top of the window.
    // Press and release at the same point make a plain click with no drag.
    const ChartPoint plot { s.m_plotLeft + 20, s.m_clientRect.top + 40 };
    b->GetMouse().OnLButtonDown(plot);
    b->GetMouse().OnLButtonUp(plot);
    EXPECT_NE(CurveClipboard::Get().GetCurve(), nullptr) << "the copy lives until it is pasted";

    // Only the release of V is sent. The Ctrl flag it carries is enough for a paste, without any
    // key press seen before it.
    wxKeyEvent ctrlV(wxEVT_KEY_UP);
    ctrlV.m_keyCode = 'V';
    ctrlV.m_controlDown = true;
    b->GetChartWindow()->GetEventHandler()->ProcessEvent(ctrlV);
    EXPECT_EQ(b->GetDocument()->GetCurveCount(), before + 1);
    EXPECT_EQ(CurveClipboard::Get().GetCurve(), nullptr);
}

TEST_F(ChartEditTest, PasteThatTheChartRefusesKeepsTheCopyAndChangesNothing)
{
    CKelvaneView* b = OpenCurveChart(PDCT_RSI, "Other");
    ASSERT_NE(b, nullptr);
    // Opening the chart and adding its average may have set the flag; clearing it makes the later
    // check speak for the paste alone.
    b->GetDocument()->Modify(false);
    // A curve of a single point is one that the chart refuses. It has to stay on the clipboard
    // afterwards, because a failed paste must not use up the copy.
    CurveClipboard::Get().SetCurve(MakeCurve(PDCT_RSI, 30000, 1));
    EXPECT_FALSE(b->GetEditCommands().PasteCopiedCurve());
    EXPECT_NE(CurveClipboard::Get().GetCurve(), nullptr);
    EXPECT_FALSE(b->GetDocument()->IsModified());
    EXPECT_EQ(b->GetDocument()->GetCurveCount(), 2);
}

TEST_F(ChartEditTest, MainCurveIsDeletedOnlyWhenItsKindAllows)
{
    // Each chart starts with its main curve and an average. An RSI main curve cannot be deleted,
    // so two curves stay. A step curve can, which leaves only the average, now curve 0 itself.
    const struct {
        PDCurveType type;
        int curvesLeft;
    } cases[] = { { PDCT_RSI, 2 }, { PDCT_STEP, 1 } };
    for (const auto& c : cases) {
        CKelvaneView* view = OpenCurveChart(c.type, "Main");
        ASSERT_NE(view, nullptr);
        view->GetMouse().SelectCurve(0);
        view->GetEditCommands().DeleteSelectedCurve();
        EXPECT_EQ(view->GetDocument()->GetCurveCount(), c.curvesLeft) << "type " << c.type;
        // The Delete key never takes the main curve.
        view->GetMouse().SelectCurve(0);
        // For the step chart this aims at the average that moved up to index 0, which the key must
        // spare as well.
        view->GetEditCommands().DeleteSelection(false);
        EXPECT_EQ(view->GetDocument()->GetCurveCount(), c.curvesLeft) << "type " << c.type;
        // With the flag cleared, the close below has no unsaved change to ask about, and the next
        // round starts without this chart.
        view->GetDocument()->Modify(false);
        ASSERT_TRUE(m_manager->CloseDocument(view->GetDocument()));
    }
}

TEST_F(ChartEditTest, DetachedMacdPaneOpensWithBothCurvesAndStays)
{
    CKelvaneView* view = Open();
    ASSERT_NE(view, nullptr);
    CPDCurve* macd = view->GetMainCurve()->MACD(12, 26, 9, 0x00FF00, 0x0000FF);
    ASSERT_NE(macd, nullptr);
    // The signal line belongs to the MACD curve and is not a curve of its own in the chart. That
    // is why the detached chart below counts one curve, with one related curve behind it.
    ASSERT_EQ(macd->NumberOfRelatedCurves(), 1) << "the MACD brings its signal line";
    ASSERT_EQ(view->AddPaneCurve(macd), 0);
    DrawnPixels(view, m_dir.File("macd.png"));
    ChartRect pane;
    ASSERT_TRUE(view->GetPaneList().GetPaneRect(0, &pane));
    // A point half way across and 5 above the bottom edge of the pane. The right button selects
    // the pane there; selected panes count from 1, with 0 for none, while the pane list counts
    // from 0.
    view->GetMouse().OnRButtonDown({ (pane.left + pane.right) / 2, pane.bottom - 5 });
    ASSERT_EQ(view->GetMouse().GetSelectedPane(), 1);
    EXPECT_EQ(view->GetMouse().ChooseContextMenu(), ChartContextMenu::Pane);

    const size_t charts = m_manager->GetDocumentsVector().size();
    view->GetEditCommands().DetachSelectedPane();
    ASSERT_EQ(m_manager->GetDocumentsVector().size(), charts + 1);
    // A newly opened chart is added at the end of the manager's list, so the last entry is the
    // detached one.
    auto* detached = dynamic_cast<CKelvaneDoc*>(m_manager->GetDocumentsVector().back());
    ASSERT_NE(detached, nullptr);
    ASSERT_EQ(detached->GetCurveCount(), 1);
    EXPECT_EQ(detached->GetCurve(0)->NumberOfRelatedCurves(), 1);
    // Detaching leaves the pane in the chart it came from and only clears the selection.
    EXPECT_EQ(view->GetPaneList().GetCount(), 1);
    EXPECT_EQ(view->GetMouse().GetSelectedPane(), 0);
}

// HiddenCurves gives pairs of a label and a curve index. With curves 1, 2 and 3 hidden, the
// entries follow that order, and the third must carry index 3 even though the second has neither
// name nor description to build a label from.
TEST_F(ChartEditTest, HiddenCurveListHoldsEveryHiddenCurve)
{
    CKelvaneView* view = Open();
    ASSERT_NE(view, nullptr);
    CKelvaneDoc* doc = view->GetDocument();
    CPDCurve* named = AddAverage(doc, 10);
    CPDCurve* nameless = AddAverage(doc, 20);
    CPDCurve* last = AddAverage(doc, 30);
    nameless->SetName("");
    nameless->SetDescription("");
    for (CPDCurve* c : { named, nameless, last })
        c->SetHiddenStatus(1);
    const auto hidden = view->GetEditCommands().HiddenCurves();
    ASSERT_EQ(hidden.size(), 3u);
    EXPECT_EQ(hidden[0].first, std::string(named->GetName()) + ", " + named->GetDescription());
    EXPECT_EQ(hidden[2].second, 3) << "a curve after one without a name is listed too";

    // One hidden curve comes back at once, without a list.
    view->GetEditCommands().ShowCurves({ 1, 2 });
    view->GetEditCommands().ShowHiddenCurves();
    EXPECT_FALSE(last->Hidden());
}

// Every change a chart file keeps marks a chart that came from a file, so
// closing it asks before the change is lost.
TEST_F(ChartEditTest, EditsOfAChartFileMarkItModified)
{
    CKelvaneView* view = Open();
    ASSERT_NE(view, nullptr);
    CKelvaneDoc* doc = view->GetDocument();
    const std::string path = m_dir.File("edits.cht");
    // Saving gives the chart a file of its own, which is the condition for its edits to count as
    // changes worth keeping.
    ASSERT_TRUE(doc->DoSave(path.c_str(), true));
    const struct {
        const char* what;
        std::function<void(CKelvaneView*)> edit;
    } edits[] = {
        { "delete",
            [](CKelvaneView* v) {
                v->GetMouse().SelectCurve(1);
                v->GetEditCommands().DeleteSelection(true);
            } },
        { "recolour",
            [](CKelvaneView* v) {
                v->GetMouse().SelectCurve(1);
                v->GetEditCommands().RecolourSelectedCurve(0x123456);
            } },
        { "hide",
            [](CKelvaneView* v) {
                v->GetMouse().SelectCurve(1);
                v->GetEditCommands().HideSelectedCurve();
            } },
        { "background", [](CKelvaneView* v) { v->GetEditCommands().SetBackgroundColour(0x202020); } },
        { "delete pane",
            [this](CKelvaneView* v) {
                // An ASSERT inside these functions leaves only the function, not the test, so the
                // loop goes on to the next edit.
                ASSERT_EQ(v->AddPaneCurve(v->GetMainCurve()->RSICurve(14)), 0);
                // The pane has to be drawn before its rectangle is asked for, since the click
                // below is aimed at it.
                DrawnPixels(v, m_dir.File("pane.png"));
                // Adding the pane is a change too. Without this line the flag could come from the
                // addition and hide a deletion that marks nothing.
                v->GetDocument()->Modify(false);
                ChartRect pane;
                ASSERT_TRUE(v->GetPaneList().GetPaneRect(0, &pane));
                v->GetMouse().OnRButtonDown({ (pane.left + pane.right) / 2, pane.bottom - 5 });
                v->GetEditCommands().DeleteSelection(true);
                EXPECT_EQ(v->GetPaneList().GetCount(), 0);
            } },
        { "delete all panes",
            [this](CKelvaneView* v) {
                ASSERT_EQ(v->AddPaneCurve(v->GetMainCurve()->RSICurve(14)), 0);
                v->GetDocument()->Modify(false);
                // Sent to the frame as a menu command, so this entry also covers the path from the
                // menu to the chart. It needs no click and therefore no drawing first.
                wxCommandEvent all(wxEVT_MENU, chartcmd::DeleteAllIndicators);
                v->GetFrame()->GetEventHandler()->ProcessEvent(all);
                EXPECT_EQ(v->GetPaneList().GetCount(), 0);
            } },
    };
    for (const auto& e : edits) {
        // Each round adds an average so that curve 1 exists whatever the earlier edits removed.
        // The flag is cleared after that, so only the edit itself can set it.
        AddAverage(doc, 15);
        doc->Modify(false);
        e.edit(view);
        EXPECT_TRUE(doc->IsModified()) << e.what;
    }
}

TEST_F(ChartEditTest, AddedTextLandsAtTheClickOnOkAndNowhereOnCancel)
{
    CKelvaneView* view = Open();
    ASSERT_NE(view, nullptr);
    CKelvaneDoc* doc = view->GetDocument();
    const ChartPoint click { 200, 120 };
    {
        // The inner block ends this script before the next one starts, so each dialog meets only
        // the action meant for it.
        testsupport::ModalDialogScript script({ TypeAnd("abc", wxID_CANCEL) });
        view->GetEditCommands().AddTextAt(click);
        // Shows that the dialog really opened. Without it, finding no annotation would also fit a
        // command that did nothing.
        EXPECT_EQ(script.Played(), 1u);
    }
    EXPECT_EQ(doc->GetTextAnnotationCount(), 0);
    {
        testsupport::ModalDialogScript script({ [](wxDialog& dialog) {
            auto* box = dynamic_cast<wxTextCtrl*>(dialog.FindWindow(CAddTextDlg::kTextId));
            ASSERT_NE(box, nullptr);
            box->SetValue("abc");
            // Presses the dialog's own OK button so that its handler runs. Closing with EndModal
            // would skip that handler, and the font size checked below might never be stored.
            wxCommandEvent ok(wxEVT_BUTTON, wxID_OK);
            ok.SetEventObject(dialog.FindWindow(wxID_OK));
            dialog.FindWindow(wxID_OK)->GetEventHandler()->ProcessEvent(ok);
        } });
        view->GetEditCommands().AddTextAt(click);
        EXPECT_EQ(script.Played(), 1u);
    }
    ASSERT_EQ(doc->GetTextAnnotationCount(), 1);
    EXPECT_STREQ(doc->GetTextAnnotation(0)->GetText(), "abc");
    EXPECT_EQ(doc->GetTextAnnotation(0)->GetPosition(), click);
    EXPECT_TRUE(doc->IsModified());
    int size = 0;
    // GetRegValueInt returns 0 for success. `size` starts at 0, so a value of 20 can only have
    // come from the stored setting.
    EXPECT_EQ(GetRegValueInt(HKEY_CURRENT_USER, kKelvaneSettingsKey, "AnnotatedTextFontSize", &size), 0)
        << "OK keeps the font for the next annotation";
    EXPECT_EQ(size, 20);
}

// The whole way: the command, a click on the chart, the dialog, OK.
TEST_F(ChartEditTest, AddTextCommandPlacesTheTextWhereTheChartIsClicked)
{
    CKelvaneView* view = Open();
    ASSERT_NE(view, nullptr);
    ChartWindow* window = view->GetChartWindow();
    // The command does not open the dialog itself; it only puts the mouse into add-text mode, and
    // the next click on the chart decides the place.
    wxCommandEvent command(wxEVT_MENU, chartcmd::AddText);
    view->GetFrame()->GetEventHandler()->ProcessEvent(command);
    ASSERT_TRUE(view->GetMouse().IsAddTextMode());
    // The script is set up before the click, because the dialog may open while the click is still
    // being handled.
    testsupport::ModalDialogScript script({ [](wxDialog& dialog) {
        auto* box = dynamic_cast<wxTextCtrl*>(dialog.FindWindow(CAddTextDlg::kTextId));
        ASSERT_NE(box, nullptr);
        box->SetValue("abc");
        wxCommandEvent ok(wxEVT_BUTTON, wxID_OK);
        ok.SetEventObject(dialog.FindWindow(wxID_OK));
        dialog.FindWindow(wxID_OK)->GetEventHandler()->ProcessEvent(ok);
    } });
    // Press and release go through the window's own event handler, as real mouse input would. The
    // capture is checked after each, since a chart that kept the mouse would starve the dialog of
    // clicks.
    for (wxEventType type : { wxEVT_LEFT_DOWN, wxEVT_LEFT_UP }) {
        wxMouseEvent click(type);
        click.m_x = 250;
        click.m_y = 140;
        window->GetEventHandler()->ProcessEvent(click);
        EXPECT_FALSE(window->HasCapture()) << "the dialog must get the mouse";
    }
    CKelvaneDoc* doc = view->GetDocument();
    // The dialog and the new annotation may come only after the click handler has returned, so
    // events are pumped until both are there.
    EXPECT_TRUE(testsupport::PumpUntil([&] { return script.Played() == 1 && doc->GetTextAnnotationCount() == 1; }));
    ASSERT_EQ(doc->GetTextAnnotationCount(), 1);
    EXPECT_STREQ(doc->GetTextAnnotation(0)->GetText(), "abc");
    EXPECT_EQ(doc->GetTextAnnotation(0)->GetPosition(), (ChartPoint { 250, 140 }));
    // The mode serves one click; a later click must select as usual and not ask for text again.
    EXPECT_FALSE(view->GetMouse().IsAddTextMode());
}

TEST_F(ChartEditTest, EditedAnnotationIsRestoredOnCancelAndRemovedWhenEmptied)
{
    CKelvaneView* view = Open();
    ASSERT_NE(view, nullptr);
    CKelvaneDoc* doc = view->GetDocument();
    auto* note = new CChartTextAnnotation;
    note->SetText("keep me");
    note->SetPosition({ 150, 100 });
    ASSERT_EQ(doc->AddTextAnnotation(note), 0);
    // Selects the note afresh for each run, because the earlier edit may have cleared the
    // selection, and requires that exactly one dialog was answered. The note must still exist when
    // this is called, so the run that empties it comes last.
    const auto edit = [&](testsupport::ModalDialogScript::Action action) {
        view->GetMouse().SelectAnnotation(0);
        testsupport::ModalDialogScript script({ std::move(action) });
        view->GetEditCommands().ModifySelectedAnnotation();
        EXPECT_EQ(script.Played(), 1u);
    };
    edit(TypeAnd("changed", wxID_CANCEL));
    ASSERT_EQ(doc->GetTextAnnotationCount(), 1);
    EXPECT_STREQ(doc->GetTextAnnotation(0)->GetText(), "keep me");
    // Cancel has to bring back the place as well as the text.
    EXPECT_EQ(doc->GetTextAnnotation(0)->GetPosition(), (ChartPoint { 150, 100 }));

    edit(TypeAnd("", wxID_OK));
    EXPECT_EQ(doc->GetTextAnnotationCount(), 0);
}

// Ctrl+C and Ctrl+V in whatever order a quick tap lets go of its keys, and with
// the modifiers each event carries read after Ctrl is already up: the keys'
// own order tells whether Ctrl was held.
TEST_F(ChartEditTest, QuickCtrlTapsCopyAndPaste)
{
    struct Key {
        wxEventType type;
        int code;
        bool controlFlag;
    };
    const auto down = [](int code, bool flag) { return Key { wxEVT_KEY_DOWN, code, flag }; };
    const auto up = [](int code, bool flag) { return Key { wxEVT_KEY_UP, code, flag }; };
    // Builds the four events of one shortcut. When Ctrl goes up first, the letter's release
    // carries no flag in any case, because Ctrl is no longer down by then. With `flags` false
    // nothing carries the flag, and only the order of the presses shows that Ctrl was held.
    const auto chord = [&](int code, bool flags, bool controlFirstUp) {
        std::vector<Key> keys { down(WXK_CONTROL, flags), down(code, flags) };
        if (controlFirstUp)
            keys.insert(keys.end(), { up(WXK_CONTROL, flags), up(code, false) });
        else
            keys.insert(keys.end(), { up(code, flags), up(WXK_CONTROL, flags) });
        return keys;
    };
    const struct {
        const char* what;
        bool flags;
        bool controlFirstUp;
    } cases[] = {
        { "held, flags on every event", true, false },
        { "tapped, flags read after Ctrl went up", false, false },
        { "Ctrl let go before the letter", true, true },
        { "Ctrl let go first, no flags", false, true },
    };
    CKelvaneView* view = Open();
    ASSERT_NE(view, nullptr);
    CKelvaneDoc* doc = view->GetDocument();
    wxEvtHandler* window = view->GetChartWindow()->GetEventHandler();
    const auto type = [&](const std::vector<Key>& keys) {
        for (const Key& k : keys) {
            wxKeyEvent event(k.type);
            event.m_keyCode = k.code;
            event.m_controlDown = k.controlFlag;
            window->ProcessEvent(event);
        }
    };
    AddAverage(doc, 10);
    for (const auto& c : cases) {
        // An empty clipboard makes the check after Ctrl+C speak for this round's copy and not for
        // one left from the round before.
        CurveClipboard::Get().Clear();
        const int before = doc->GetCurveCount();
        view->GetMouse().SelectCurve(1);
        type(chord('C', c.flags, c.controlFirstUp));
        EXPECT_NE(CurveClipboard::Get().GetCurve(), nullptr) << "Ctrl+C " << c.what;
        type(chord('V', c.flags, c.controlFirstUp));
        // The keys paste into the very chart the curve was copied from, where a right click would
        // discard the copy. The chart gains one curve a round: two before the first case, six
        // after the fourth.
        EXPECT_EQ(doc->GetCurveCount(), before + 1) << "Ctrl+V " << c.what;
    }
    // The letters alone, and a letter typed before Ctrl went down, do nothing.
    for (const std::vector<Key>& keys : { std::vector<Key> { down('C', false), up('C', false) },
             std::vector<Key> { down('C', false), down(WXK_CONTROL, false), up('C', false), up(WXK_CONTROL, false) } }) {
        CurveClipboard::Get().Clear();
        view->GetMouse().SelectCurve(1);
        type(keys);
        EXPECT_EQ(CurveClipboard::Get().GetCurve(), nullptr);
    }
}

TEST_F(ChartEditTest, KeysDeleteTheSelectionAndCopyAndPasteCurves)
{
    CKelvaneView* view = Open();
    ASSERT_NE(view, nullptr);
    CKelvaneDoc* doc = view->GetDocument();
    wxEvtHandler* window = view->GetChartWindow()->GetEventHandler();
    // Only the Ctrl bit of `modifiers` reaches the event. Copy and paste are sent as key releases
    // and deleting as key presses, matching the events on which the chart acts.
    const auto key = [&](wxEventType type, int code, int modifiers) {
        wxKeyEvent event(type);
        event.m_keyCode = code;
        event.m_controlDown = (modifiers & wxMOD_CONTROL) != 0;
        window->ProcessEvent(event);
    };
    AddAverage(doc, 10);
    view->GetMouse().SelectCurve(1);
    key(wxEVT_KEY_UP, 'C', wxMOD_CONTROL);
    ASSERT_NE(CurveClipboard::Get().GetCurve(), nullptr);
    key(wxEVT_KEY_DOWN, WXK_DELETE, 0);
    EXPECT_EQ(doc->GetCurveCount(), 2) << "the selection was cleared by the copy: nothing to delete";
    // This deletes the curve that was copied. The paste below still works, so the clipboard cannot
    // depend on the original staying in the chart.
    view->GetMouse().SelectCurve(1);
    key(wxEVT_KEY_DOWN, WXK_DELETE, 0);
    EXPECT_EQ(doc->GetCurveCount(), 1);

    key(wxEVT_KEY_UP, 'V', wxMOD_CONTROL);
    ASSERT_EQ(doc->GetCurveCount(), 2) << "the copy comes back";
    view->GetMouse().SelectCurve(1);
    // Backspace deletes the selected curve just as Delete does.
    key(wxEVT_KEY_DOWN, WXK_BACK, 0);
    EXPECT_EQ(doc->GetCurveCount(), 1);
    view->GetMouse().SelectCurve(0);
    key(wxEVT_KEY_DOWN, WXK_DELETE, 0);
    EXPECT_EQ(doc->GetCurveCount(), 1) << "the main curve stays";

    // With the key selected, Backspace hides it.
    const ChartRect legend = view->GetLegend().GetRect();
    ASSERT_FALSE(legend.IsEmpty());
    // Two units inside the top left corner of the key, so the right button selects the key and not
    // a curve or a pane.
    view->GetMouse().OnRButtonDown({ legend.left + 2, legend.top + 2 });
    ASSERT_TRUE(view->GetMouse().IsLegendSelected());
    key(wxEVT_KEY_DOWN, WXK_BACK, 0);
    EXPECT_FALSE(view->GetShowKey());
}

TEST_F(ChartEditTest, LatestDataOfTheChartsSecurityIsFetchedOrReportedMissing)
{
    CKelvaneView* view = Open();
    ASSERT_NE(view, nullptr);
    // The fake source starts empty, so the first request finds neither a price nor a history and
    // has to report the failure.
    FakeWebSource web;
    EXPECT_FALSE(GetLatestDataForChart(*view));
    ASSERT_FALSE(m_notices.log.empty());
    EXPECT_EQ(m_notices.log.back(), "Could not obtain data for Kelvane Alpha (KVA)");
    ASSERT_GE(m_notices.status.size(), 2u);
    // The last message is the empty one that clears the bar, so the text shown during the fetch is
    // the one before it. The assertion above makes sure that there are two to look at.
    EXPECT_EQ(m_notices.status[m_notices.status.size() - 2], "Getting latest data for Kelvane Alpha (KVA)");
    EXPECT_EQ(m_notices.status.back(), "") << "the status bar is cleared afterwards";

    // The stored days stop months ago: the missing days are fetched.
    web.latest["KVA"] = 21.5;
    // The stored history ends on 30/07/2021, a Friday, so these rows are the Monday and Tuesday
    // that follow. Their arrival takes the count past the 150 days loaded at the start.
    web.histories["KVA"] = "2021-08-02,21.0,21.5,20.5,21.2,900\n2021-08-03,21.2,21.6,20.9,21.4,950\n";
    m_notices.log.clear();
    EXPECT_TRUE(GetLatestDataForChart(*view));
    EXPECT_TRUE(m_notices.log.empty());
    EXPECT_GT(GetPriceDataList()->NumberOfDaysOfDataForCode("KVA"), 150);
}

// The header says "at close" only for a close: a quote of 4:10 in the
// afternoon shows its time until the day's close comes, and a latest price
// without a time says that.
TEST_F(ChartEditTest, LatestDataHeaderGivesTheQuotesTimeAndCloseOnlyForAClose)
{
    CKelvaneView* view = Open();
    ASSERT_NE(view, nullptr);
    FakeWebSource web;
    web.latest["KVA"] = 250.25;
    web.times["KVA"] = CTimeOfDay(16, 10, 0);
    web.histories["KVA"] = "2021-08-02,21.0,21.5,20.5,21.2,900\n";
    // As the program's own refresh of every chart does after an update.
    const auto header = [&] {
        // The refresh makes the view take up the updated price list before it is painted. The
        // title is the first text drawn, and an empty result means that nothing was drawn at all.
        view->RefreshAfterDataUpdate();
        RecordingCanvas canvas;
        view->Paint(canvas, { 0, 0, 2000, 600 });
        return canvas.texts.empty() ? std::string() : canvas.texts[0].text;
    };
    ASSERT_TRUE(GetLatestDataForChart(*view));
    std::string title = header();
    EXPECT_NE(title.find("latest  250.25"), std::string::npos) << title;
    // The last 12 characters are " at 16:10:00". Comparing the end of the title shows that nothing
    // follows the time.
    EXPECT_EQ(title.substr(title.size() - 12), " at 16:10:00") << title;

    // The quote keeps its time of 16:10, but once it is marked as a close the title has to say so
    // in place of the time.
    web.closing = { "KVA" };
    ASSERT_TRUE(GetLatestDataForChart(*view));
    title = header();
    EXPECT_EQ(title.substr(title.size() - 9), " at close") << title;

    // A latest price whose time did not come with it (the downloader's day file).
    SecurityPrices& kva = GetPriceDataList()->FindOrAdd("KVA", "");
    // FindOrAdd gives a reference into the price list, so the change reaches the chart at the next
    // refresh without another fetch. The zero is a latest price with a date but no time.
    kva.latest = { kva.dates.back(), 0 };
    title = header();
    EXPECT_EQ(title.substr(title.size() - 19), " at an unknown time") << title;
}

TEST_F(ChartEditTest, MenuCommandsReachTheChartThroughItsFrame)
{
    CKelvaneView* view = Open();
    ASSERT_NE(view, nullptr);
    wxEvtHandler* frame = view->GetFrame()->GetEventHandler();
    wxCommandEvent line(wxEVT_MENU, chartcmd::DrawLine);
    frame->ProcessEvent(line);
    EXPECT_TRUE(view->GetMouse().IsDrawLineMode());
    // Chart windows are tabs: nothing to maximize or place.
    for (int id : { chartcmd::Maximize, chartcmd::Restore, chartcmd::InitialViewPosition }) {
        wxUpdateUIEvent state(id);
        frame->ProcessEvent(state);
        // GetSetEnabled tells that a handler answered. Without it, a command that nobody handles
        // could pass for one that is switched off.
        EXPECT_TRUE(state.GetSetEnabled()) << id;
        EXPECT_FALSE(state.GetEnabled()) << id;
    }
    wxUpdateUIEvent hide(chartcmd::HideCurve);
    frame->ProcessEvent(hide);
    EXPECT_FALSE(hide.GetEnabled()) << "nothing selected to hide";
}

// An update that adds a day: a chart that showed its whole history ends on the
// new day, a zoomed one keeps its dates, one opened from a file is unchanged.
TEST_F(ChartEditTest, DataUpdateExtendsWholeChartsAndKeepsZoomedAndFileCharts)
{
    // This first chart exists only to be saved as a file. It is closed again so that opening the
    // path later reads the file and not a chart already on screen.
    CKelvaneView* view = Open();
    ASSERT_NE(view, nullptr);
    const std::string path = m_dir.File("kept.cht");
    ASSERT_TRUE(view->GetDocument()->DoSave(path.c_str(), true));
    ASSERT_TRUE(m_manager->CloseDocument(view->GetDocument()));

    int days = 150;
    // Writes the whole history again with one more weekday, applies it and refreshes only the view
    // it is given. `days` goes on counting across calls: 151 for the file chart, 152 for the whole
    // chart and 153 after the zoom.
    const auto update = [&](CKelvaneView* v) {
        ApplyPriceHistory(++days);
        v->RefreshAfterDataUpdate();
    };

    CKelvaneView* file = Open(path.c_str());
    ASSERT_NE(file, nullptr);
    const int fileEnd = file->GetMainCurve()->EndDateInt();
    update(file);
    // The price list now has a 151st day, but a chart from a file shows the curve saved with it,
    // so neither its data nor its dates may move.
    EXPECT_EQ(file->GetMainCurve()->EndDateInt(), fileEnd);
    EXPECT_EQ(file->GetEndDate(), fileEnd);
    ASSERT_TRUE(m_manager->CloseDocument(file->GetDocument()));

    CKelvaneView* whole = Open();
    ASSERT_NE(whole, nullptr);
    // This chart opens after the first update and ends on day 151. Dates are weekday numbers, so
    // one more trading day is exactly + 1, even across a weekend.
    const int oldEnd = whole->GetEndDate();
    update(whole);
    EXPECT_EQ(whole->GetMainCurve()->EndDateInt(), oldEnd + 1);
    EXPECT_EQ(whole->GetEndDate(), oldEnd + 1);

    // After zooming in, the chart no longer shows its whole history. The next update still
    // lengthens the curve, to oldEnd + 2, while the dates on view stay as they were.
    whole->ZoomBy(-40);
    const int start = whole->GetStartDate(), end = whole->GetEndDate();
    update(whole);
    EXPECT_EQ(whole->GetMainCurve()->EndDateInt(), oldEnd + 2);
    EXPECT_EQ(whole->GetStartDate(), start);
    EXPECT_EQ(whole->GetEndDate(), end);
}

// A chart opened on its last months ("Open charts with this default start
// date") goes on ending on the last day when an update brings new days, as
// wide as before, and its value axis takes in the new prices; one that ended
// earlier keeps its dates.
TEST_F(ChartEditTest, DataUpdateMovesAChartEndingOnTheLastDayToTheNewLastDay)
{
    // Turns the start date option on for this test and off again at the end of the scope, also
    // when an assertion leaves the test early. The setting belongs to the whole program and would
    // otherwise cut short the charts of later tests.
    struct DefaultStartDate {
        explicit DefaultStartDate(const char* date)
        {
            thePreferences.SetChartDefaultStartDate(CDate(date));
            thePreferences.SetOpenChartWithDefaultStartDate(1);
        }
        ~DefaultStartDate() { thePreferences.SetOpenChartWithDefaultStartDate(0); }
    } opensOn("01/06/2021");
    // KVA's 150 days end on Friday 30/07/2021; its closes lie between 20 and 31.
    const auto addDays = [&](const char* rows) {
        m_dir.Write("data/update/pt/KVA.csv", std::string("Date,Open,High,Low,Close,Volume\n") + rows);
        UpdateShareDataFromLocalDataFiles(nullptr);
    };

    CKelvaneView* view = Open();
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(view->GetStartDate(), CDate("01/06/2021").ToIntValue());
    const int start = view->GetStartDate(), end = view->GetEndDate();
    ASSERT_EQ(end, CDate("30/07/2021").ToIntValue());
    // Three weekdays follow 30/07/2021, so the curve ends at end + 3. The last close, 5.00, lies
    // far below the earlier prices, so an axis left at its old range would not show it.
    addDays("2021-08-04,5.30,5.50,4.90,5.00,900\n2021-08-03,18.1,18.4,17.9,18.0,900\n"
            "2021-08-02,18.5,18.6,18.3,18.53,900\n");
    view->RefreshAfterDataUpdate();
    ASSERT_EQ(view->GetMainCurve()->EndDateInt(), end + 3);
    EXPECT_EQ(view->GetEndDate(), end + 3);
    // Both ends move by the same three days, which keeps the width.
    EXPECT_EQ(view->GetStartDate(), start + 3);
    EXPECT_LE(view->GetScaling().m_valueMin, 5.00) << "the new close lies inside the value axis";
    // The older prices are still in view: day 147 of the history closed at 20 + 36 * 0.25 + 1.47 =
    // 30.47, so the axis must stretch down to the new low without losing its top.
    EXPECT_GE(view->GetScaling().m_valueMax, 28.0);
    testsupport::TakeScreenshot(*m_frame, "chart_follows_new_last_day");

    // Ended a week before the last day: the dates stay.
    view->ZoomBy(-5);
    const int zoomedStart = view->GetStartDate(), zoomedEnd = view->GetEndDate();
    // The case depends on the chart ending before the last day. If it still ended there, it would
    // rightly follow the update and the checks below would test something else.
    ASSERT_LT(zoomedEnd, view->GetMainCurve()->EndDateInt());
    addDays("2021-08-05,5.10,5.20,5.00,5.10,900\n");
    view->RefreshAfterDataUpdate();
    // The curve itself must grow to end + 4, which proves that the update arrived and that the
    // dates stayed by choice and not for lack of new data.
    ASSERT_EQ(view->GetMainCurve()->EndDateInt(), end + 4);
    EXPECT_EQ(view->GetStartDate(), zoomedStart);
    EXPECT_EQ(view->GetEndDate(), zoomedEnd);
}

// Earlier history is followed as a new day is: a chart that showed its whole
// history shows the new whole, from the new first day.
TEST_F(ChartEditTest, DataUpdateWithEarlierHistoryWidensAWholeChart)
{
    CKelvaneView* view = Open();
    ASSERT_NE(view, nullptr);
    const int oldStart = view->GetStartDate(), end = view->GetEndDate();
    // 260 weekdays are 52 weeks, so a history from 06/01/2020 reaches the old first day,
    // 04/01/2021, after exactly 260 rows. The last day stays the same and only the start moves.
    ApplyPriceHistory(150 + 260, "06/01/2020");
    view->RefreshAfterDataUpdate();
    ASSERT_EQ(view->GetMainCurve()->StartDateInt(), oldStart - 260);
    EXPECT_EQ(view->GetStartDate(), oldStart - 260);
    EXPECT_EQ(view->GetEndDate(), end);
}

} // namespace
