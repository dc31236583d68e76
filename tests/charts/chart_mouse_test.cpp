// The mouse on a real chart window: drawn lines, selections, zoom bands, the
// split between the main chart and the panes, the cross wire and capture.
#include <gtest/gtest.h>

#include <cmath>

#include <wx/uiaction.h>

#include "charts/chart_command_ids.h"
#include "charts/chart_mouse_handler.h"
#include "charts/chart_window.h"
#include "charts/curve_tip_window.h"
#include "charts/segment_hit.h"
#include "foundation/registry_helpers.h"
#include "shell/preferences_dlg.h"
#include "shell/settings_table.h"
#include "tests/charts/chart_window_fixture.h"

namespace {

// Feeds made-up mouse events to a chart window and reads the outcome from the view, its mouse
// handler and the document. Tests open a chart with OpenLaidOut, aim with PointOf or MidPlotX,
// then act with Send or Drag.
class ChartMouseTest : public ChartWindowsTest {
protected:
    // The tip tests install makers whose lambdas refer to local variables of the test body.
    // Clearing the maker here, even after a failed ASSERT, keeps a later chart from calling into
    // variables that are gone.
    void TearDown() override
    {
        SetCurveTipWindowMaker(nullptr);
        ChartWindowsTest::TearDown();
    }
    // A chart of "KVA" laid out in its window.
    CKelvaneView* OpenLaidOut(const char* name = "KVA")
    {
        CKelvaneDoc* doc = OpenChartByName(name);
        // EXPECT rather than ASSERT, because ASSERT can only return from a void function. The null
        // goes back to the caller, which has to stop on it itself.
        EXPECT_NE(doc, nullptr);
        if (!doc)
            return nullptr;
        CKelvaneView* view = doc->GetFirstView();
        // The chart grows to its tab in steps: points worked out from a size it
        // is still leaving would miss what they aim at.
        EXPECT_TRUE(testsupport::PumpUntil(
            [&] { return view->GetClientSize().y >= m_frame->GetClientSize().y - 100; }));
        // Called for the painting; the pixels are not looked at. Tests read the scaling and aim at
        // points straight after this.
        DrawnPixels(view, m_dir.File("layout.png"));
        return view;
    }
    // ProcessEvent runs the handlers before it returns, so a test can check the result on the next
    // line. The real pointer does not move, and leftDown is the button state the handler sees with
    // the event.
    static void Send(CKelvaneView* view, wxEventType type, ChartPoint p, bool leftDown)
    {
        wxMouseEvent event(type);
        event.m_x = p.x;
        event.m_y = p.y;
        event.m_leftDown = leftDown;
        event.SetEventObject(view->GetChartWindow());
        view->GetChartWindow()->GetEventHandler()->ProcessEvent(event);
    }
    // Press, move through the points, release at the last.
    static void Drag(CKelvaneView* view, ChartPoint from, std::initializer_list<ChartPoint> through)
    {
        // The release carries the last point passed, with the button already up. An empty list
        // gives a press and a release on one spot, which is how the tests make a plain click.
        Send(view, wxEVT_LEFT_DOWN, from, true);
        ChartPoint last = from;
        for (ChartPoint p : through) {
            Send(view, wxEVT_MOTION, p, true);
            last = p;
        }
        Send(view, wxEVT_LEFT_UP, last, false);
    }
    static ChartPoint PointOf(CKelvaneView* view, int date, double value)
    {
        ChartPoint p;
        view->GetScaling().DateValueToPoint(date, value, &p);
        return p;
    }
    // A share of the plot's width as a window x, rounded down. With the plot starting at 60 and
    // 500 wide, a share of 0.25 gives 60 + 125 = 185.
    static int MidPlotX(CKelvaneView* view, double share)
    {
        const ChartScaling& s = view->GetScaling();
        return s.m_plotLeft + static_cast<int>(s.m_plotWidth * share);
    }
};

// A straight line's hit segment: across the box from side to side, cut where it
// leaves by the top or the bottom.
TEST(SegmentHitTest, LineExtendedAcrossTheBox)
{
    // The box runs from 100 to 500 across and 30 to 330 down. The steep line climbs 4 pixels for
    // each pixel to the right: it meets y 330 at 200 - 30/4 = 192.5, rounded to 193, and y 30 at
    // 250 + 70/4 = 267.5, rounded to 268. The ends come back left to right, or top to bottom for a
    // vertical line, whichever way the line was given.
    const struct {
        const char* what;
        PixelLine line;
        bool inside;
        ChartPoint a, b;
    } cases[] = {
        { "steep, cut at bottom and top", { 200, 300, 250, 100 }, true, { 193, 330 }, { 268, 30 } },
        { "level, side to side", { 150, 200, 300, 200 }, true, { 100, 200 }, { 500, 200 } },
        { "vertical, top to bottom", { 250, 100, 250, 50 }, true, { 250, 30 }, { 250, 330 } },
        { "above the box", { 150, 10, 300, 5 }, false, {}, {} },
        { "vertical, left of the box", { 50, 100, 50, 200 }, false, {}, {} },
    };
    for (const auto& c : cases) {
        ChartPoint a, b;
        ASSERT_EQ(ExtendLineAcrossBox(c.line, 100, 30, 500, 330, &a, &b), c.inside) << c.what;
        // A line that misses the box has no ends to compare, only the false result.
        if (!c.inside)
            continue;
        EXPECT_EQ(a, c.a) << c.what;
        EXPECT_EQ(b, c.b) << c.what;
    }
}

// Follows one line from the drag through saving and closing to a chart read back from the file.
TEST_F(ChartMouseTest, DrawnLineIsSavedAtThePressAndTheLastDisplayedDate)
{
    CKelvaneView* view = OpenLaidOut();
    ASSERT_NE(view, nullptr);
    CKelvaneDoc* doc = view->GetDocument();
    const ChartScaling& s = view->GetScaling();
    const ChartPoint press { MidPlotX(view, 0.3), ChartScaling::kTopMargin + s.m_plotHeight / 2 };
    // Kept as plain numbers, since they are compared only after this chart is closed and s may no
    // longer be used.
    const int pressDate = s.XToDate(press.x);
    const double pressValue = s.YToValue(press.y);
    // The drag ends 40 pixels right of the plot, where no date is displayed, so the line has to be
    // cut. Window y grows downwards, so 20 pixels less means a higher value.
    const ChartPoint beyond { s.PlotRight() + 40, press.y - 20 };

    // The mode has to be set before the press: without it the same drag across the plot would be a
    // zoom band.
    view->GetMouse().SetDrawLineMode();
    Drag(view, press, { { press.x + 30, press.y - 5 }, beyond });
    // The price curve is number 0, so the new line is number 1.
    ASSERT_EQ(doc->GetCurveCount(), 2);
    const CPDCurve* line = doc->GetCurve(1);
    EXPECT_EQ(line->GetCurveType(), PDCT_DRAWN_LINE);
    EXPECT_TRUE(doc->IsModified());
    EXPECT_FALSE(view->GetMouse().IsDrawLineMode()) << "one line per command";

    const std::string path = m_dir.File("line.cht");
    ASSERT_TRUE(doc->DoSave(path.c_str(), true));
    // Closed before reopening, so that the checks below see what the file holds and not the chart
    // still in memory. From here on doc, view, line and s must not be used.
    ASSERT_TRUE(m_manager->CloseDocument(doc));
    CKelvaneDoc* reopened = OpenChartByName(path);
    ASSERT_NE(reopened, nullptr);
    ASSERT_EQ(reopened->GetCurveCount(), 2);
    const CPDCurve* saved = reopened->GetCurve(1);
    ASSERT_EQ(saved->Size(), 2);
    EXPECT_EQ(saved->GetCurveType(), PDCT_DRAWN_LINE);
    EXPECT_EQ(saved->GetDateInt(0), pressDate);
    // The value goes through pixels once, at the press, and is then compared with what the file
    // gave back, so the tolerance needs to cover no more than the saving.
    EXPECT_NEAR(saved->GetY(0), pressValue, 1e-6);
    EXPECT_EQ(saved->GetDateInt(1), reopened->GetCurve(0)->EndDateInt())
        << "clipped at the last displayed date";
    EXPECT_GT(saved->GetY(1), pressValue) << "the line rose to the right";
}

// A steep drawn line is picked up along its whole length, on either scale: its
// extension runs out of the window, and on a log scale its values' line bends
// away from the straight line drawn.
TEST_F(ChartMouseTest, ClicksAlongASlopedDrawnLineSelectIt)
{
    const struct {
        const char* scale;
        bool log;
    } scales[] = { { "linear", false }, { "log", true } };
    const double along[] = { 0.0, 0.04, 0.5, 0.96, 1.0 };
    for (const auto& scale : scales) {
        // Each scale gets a newly opened chart, so the line drawn on one is not there to be hit on
        // the other.
        CKelvaneView* view = OpenLaidOut();
        ASSERT_NE(view, nullptr);
        // The command flips the scale, so it is sent only when the chart has the other one. Sent
        // without the check, it would turn a chart that opened on the right scale to the wrong
        // one.
        if (view->GetScaling().m_logScale != scale.log) {
            wxCommandEvent command(wxEVT_MENU, chartcmd::LogScale);
            view->ProcessEvent(command);
        }
        ASSERT_EQ(view->GetScaling().m_logScale, scale.log);
        // Drawn on the new scale before the user goes on.
        DrawnPixels(view, m_dir.File(std::string(scale.scale) + ".png"));
        const ChartScaling& s = view->GetScaling();
        // From 10 pixels above the plot's bottom to 10 below its top, within 30% of its width:
        // steep enough that a small error across makes a large one in height.
        const ChartPoint from { MidPlotX(view, 0.3), s.PlotBottom() - 10 };
        const ChartPoint to { MidPlotX(view, 0.6), ChartScaling::kTopMargin + 10 };
        view->GetMouse().SetDrawLineMode();
        Drag(view, from, { { from.x + 20, from.y - 20 }, to });
        CKelvaneDoc* doc = view->GetDocument();
        ASSERT_EQ(doc->GetCurveCount(), 2) << scale.scale;
        const CPDCurve* line = doc->GetCurve(1);
        // The clicks are placed between the line's stored ends, turned back into pixels, and not
        // between the drag's own points: the stored ends are dates and values, which need not fall
        // on the same pixels.
        const ChartPoint a = PointOf(view, line->GetDateInt(0), line->GetY(0));
        const ChartPoint b = PointOf(view, line->GetDateInt(1), line->GetY(1));
        for (double t : along) {
            // Rounded to the nearest pixel, so a click is at most half a pixel off the straight
            // line in each direction. From a = (200, 400) to b = (400, 40), t = 0.04 gives (208,
            // 386): 8 across, and -14.4 rounded to -14 in height.
            const ChartPoint click { a.x + static_cast<int>(std::lround((b.x - a.x) * t)),
                a.y + static_cast<int>(std::lround((b.y - a.y) * t)) };
            Drag(view, click, {});
            // GetSelectedCurve counts from 1 and gives 0 for no selection, while the document
            // counts its curves from 0. The line, curve 1 in the document, is therefore 2 here.
            EXPECT_EQ(view->GetMouse().GetSelectedCurve(), 2) << scale.scale << " scale, " << t << " along";
        }
        // Well off the line, not the line (the price curve may lie there).
        Drag(view, { a.x + (b.x - a.x) / 2 + 40, a.y + (b.y - a.y) / 2 + 40 }, {});
        EXPECT_NE(view->GetMouse().GetSelectedCurve(), 2) << scale.scale;
        // Drawing the line marked the chart as changed. The mark is cleared so that closing has no
        // unsaved change to deal with.
        doc->Modify(false);
        ASSERT_TRUE(m_manager->CloseDocument(doc));
    }
}

TEST_F(ChartMouseTest, SmallDragSelectsTheCurveUnderItAndNeverZooms)
{
    CKelvaneView* view = OpenLaidOut();
    ASSERT_NE(view, nullptr);
    CKelvaneDoc* doc = view->GetDocument();
    const CPDCurve& main = *doc->GetCurve(0);
    // Half way between the lowest and highest price, so the level lies inside the displayed
    // values: prices from 80 to 120 put it at 100.
    CPDCurve* flat = main.HorizontalLine((main.MinPrice() + main.MaxPrice()) / 2);
    ASSERT_NE(flat, nullptr);
    flat->SetName("Level");
    flat->SetDescription("Half way");
    ASSERT_EQ(doc->AddCurve(flat), 1);
    const int start = view->GetStartDate(), end = view->GetEndDate();

    // The x is turned into a date and back into a point, so the press lands where that date is
    // plotted and not somewhere between two days.
    const ChartPoint on = PointOf(view, view->GetScaling().XToDate(MidPlotX(view, 0.5)), flat->GetY(0));
    // Three pixels each way still count as a click. The dates noted above must come out unchanged,
    // or the small move was taken for a zoom band.
    Drag(view, on, { { on.x + 3, on.y + 3 } });
    EXPECT_EQ(view->GetMouse().GetSelectedCurve(), 2);
    ASSERT_FALSE(m_notices.status.empty());
    // Selecting a curve sends its name and description, joined by a comma, to the status line.
    EXPECT_EQ(m_notices.status.back(), "Level, Half way");
    EXPECT_EQ(view->GetStartDate(), start);
    EXPECT_EQ(view->GetEndDate(), end);

    // The next press takes the selection away.
    Drag(view, { on.x, ChartScaling::kTopMargin + 2 }, {});
    EXPECT_EQ(view->GetMouse().GetSelectedCurve(), 0);
}

TEST_F(ChartMouseTest, ZoomBandsEitherWayGiveOneRangeAndADoubleClickRestoresTheWhole)
{
    CKelvaneView* view = OpenLaidOut();
    ASSERT_NE(view, nullptr);
    const CPDCurve& main = *view->GetMainCurve();
    const int y = ChartScaling::kTopMargin + 20;
    // Both points are worked out while the whole range is displayed. They stand for the same dates
    // later only if the whole range is displayed again.
    const ChartPoint left { MidPlotX(view, 0.25), y }, right { MidPlotX(view, 0.75), y };

    Drag(view, left, { { left.x + 10, y }, right });
    const int start = view->GetStartDate(), end = view->GetEndDate();
    EXPECT_GT(start, main.StartDateInt());
    EXPECT_LT(end, main.EndDateInt());
    // An index of 0 or more means the curve has a price on exactly that date. A band's edge can
    // fall on a day without one, so the range has to be moved to a day that has.
    EXPECT_GE(main.GetIntDateIndex(start), 0) << "the range starts on a day with a price";
    EXPECT_GE(main.GetIntDateIndex(end), 0);

    // The double click is sent without the press that comes before it on a real display;
    // RealDoubleClickRestoresTheWholeRange covers the full series. The release ends whatever the
    // click began.
    Send(view, wxEVT_LEFT_DCLICK, left, true);
    Send(view, wxEVT_LEFT_UP, left, false);
    EXPECT_EQ(view->GetStartDate(), main.StartDateInt());
    EXPECT_EQ(view->GetEndDate(), main.EndDateInt());

    // Painted at the whole range before the second band, so that right and left mean the dates
    // they meant for the first.
    DrawnPixels(view, m_dir.File("whole.png"));
    // The same band from right to left: the range has to be put in order and not end before it
    // starts.
    Drag(view, right, { { right.x - 10, y }, left });
    EXPECT_EQ(view->GetStartDate(), start);
    EXPECT_EQ(view->GetEndDate(), end);
}

// The wheel is not heard while a zoom band is dragged: the band's dates are
// shown, not a day more or less, and the band still zooms.
TEST_F(ChartMouseTest, AWheelTurnDuringAZoomBandLeavesTheBandToZoom)
{
    CKelvaneView* view = OpenLaidOut();
    ASSERT_NE(view, nullptr);
    const int y = ChartScaling::kTopMargin + 20;
    const ChartPoint left { MidPlotX(view, 0.25), y }, right { MidPlotX(view, 0.75), y };
    // A first band without the wheel gives the dates to expect. ZoomExtents then brings back the
    // whole range, so the second band starts from the same place.
    Drag(view, left, { { left.x + 10, y }, right });
    const int start = view->GetStartDate(), end = view->GetEndDate();
    view->ZoomExtents();

    Send(view, wxEVT_LEFT_DOWN, left, true);
    Send(view, wxEVT_MOTION, { left.x + 10, y }, true);
    // Without a band under way the wheel would be an ordinary turn and the test would prove
    // nothing.
    ASSERT_TRUE(view->GetMouse().IsZoomDragging());
    wxMouseEvent wheel(wxEVT_MOUSEWHEEL);
    // One notch: the rotation equals the delta of 120, and the minus sign means towards the user.
    wheel.m_wheelRotation = -120;
    wheel.m_wheelDelta = 120;
    wheel.m_leftDown = true;
    view->GetChartWindow()->GetEventHandler()->ProcessEvent(wheel);
    // The band changes the range only at its release, so a start date that has moved by now can
    // only be the wheel's doing.
    EXPECT_EQ(view->GetStartDate(), view->GetMainCurve()->StartDateInt()) << "the wheel zoomed";
    Send(view, wxEVT_MOTION, right, true);
    Send(view, wxEVT_LEFT_UP, right, false);
    EXPECT_EQ(view->GetStartDate(), start);
    EXPECT_EQ(view->GetEndDate(), end);
}

// A right click selects one thing, the one whose menu opens: the curve under a
// text rather than both; the text alone where no curve is under it. A left
// click selects both.
TEST_F(ChartMouseTest, ARightClickOnATextOverACurveSelectsTheCurveAlone)
{
    CKelvaneView* view = OpenLaidOut();
    ASSERT_NE(view, nullptr);
    CKelvaneDoc* doc = view->GetDocument();
    const CPDCurve& main = *doc->GetCurve(0);
    // A level at the highest price, so that the text laid over it has the price curve mostly below
    // it and some of its points are off every curve.
    CPDCurve* flat = main.HorizontalLine(main.MaxPrice());
    ASSERT_NE(flat, nullptr);
    ASSERT_EQ(doc->AddCurve(flat), 1);
    const ChartPoint on = PointOf(view, view->GetScaling().XToDate(MidPlotX(view, 0.5)), flat->GetY(0));
    auto* note = new CChartTextAnnotation;
    note->SetText("a long enough note");
    // Ten pixels left of the point and three above it, so that the point falls inside the text.
    // The check on the rectangle below makes sure of it.
    note->SetPosition({ on.x - 10, on.y - 3 });
    ASSERT_EQ(doc->AddTextAnnotation(note), 0);
    // The text is painted before its rectangle is read, because its extent depends on how the
    // words are drawn.
    DrawnPixels(view, m_dir.File("note_over_curve.png"));
    const ChartRect text = note->GetRect();
    ASSERT_TRUE(text.left < on.x && on.x < text.right && text.top < on.y && on.y < text.bottom);
    ChartMouseHandler& mouse = view->GetMouse();
    ASSERT_EQ(mouse.HitTestCurve(on, nullptr), 1);
    // The -1 means not found yet. Both loops stop as soon as a point is stored, and they start one
    // pixel inside the text so that the point is not on its edge.
    ChartPoint offCurves { -1, -1 };
    for (int x = text.left + 1; x < text.right && offCurves.x < 0; ++x)
        for (int y = text.top + 1; y < text.bottom && offCurves.x < 0; ++y)
            if (mouse.HitTestCurve({ x, y }, nullptr) < 0)
                offCurves = { x, y };
    ASSERT_GE(offCurves.x, 0) << "a point of the text off every curve";

    const struct {
        const char* where;
        ChartPoint at;
        int curve, annotation;
        ChartContextMenu menu;
    } cases[] = {
        { "text over the curve", on, 2, 0, ChartContextMenu::Curve },
        { "text alone", offCurves, 0, 1, ChartContextMenu::Text },
    };
    for (const auto& c : cases) {
        // The handler is called directly, and the menu it would lead to is asked for by
        // ChooseContextMenu. The second case also shows that a new right press drops the curve
        // selected by the first.
        mouse.OnRButtonDown(c.at);
        EXPECT_EQ(mouse.GetSelectedCurve(), c.curve) << c.where;
        EXPECT_EQ(mouse.GetSelectedAnnotation(), c.annotation) << c.where;
        EXPECT_EQ(mouse.ChooseContextMenu(), c.menu) << c.where;
    }
    Drag(view, on, {});
    EXPECT_EQ(mouse.GetSelectedCurve(), 2);
    // Annotations are counted from 1 in the selection too: the note was added as number 0 and is 1
    // here, with 0 for none.
    EXPECT_EQ(mouse.GetSelectedAnnotation(), 1);
}

TEST_F(ChartMouseTest, ZoomIsRefusedForPressesOutsideThePlotAndForDrawingModes)
{
    CKelvaneView* view = OpenLaidOut();
    ASSERT_NE(view, nullptr);
    const int start = view->GetStartDate(), end = view->GetEndDate();
    const int y = ChartScaling::kTopMargin + 20;
    const ChartPoint right { MidPlotX(view, 0.75), y };
    // The press is 5 pixels left of the plot and the release well inside it. Where the drag starts
    // decides, not where it ends.
    Drag(view, { view->GetScaling().m_plotLeft - 5, y }, { right });
    // The same stretch of plot that zooms in the band tests, now in a drawing mode: the drag
    // belongs to the curve being drawn.
    view->GetMouse().SetDrawCurveMode();
    Drag(view, { MidPlotX(view, 0.25), y }, { { MidPlotX(view, 0.5), y + 10 }, right });
    EXPECT_EQ(view->GetStartDate(), start);
    EXPECT_EQ(view->GetEndDate(), end);
}

TEST_F(ChartMouseTest, DraggedTextAndKeyMoveWithTheMouseAndMarkTheChart)
{
    CKelvaneView* view = OpenLaidOut();
    ASSERT_NE(view, nullptr);
    CKelvaneDoc* doc = view->GetDocument();
    auto* note = new CChartTextAnnotation;
    note->SetText("note");
    note->SetPosition({ 300, 150 });
    ASSERT_EQ(doc->AddTextAnnotation(note), 0);
    DrawnPixels(view, m_dir.File("note.png"));
    // Adding the note may have marked the chart as changed. The mark is cleared so that the check
    // after the drag speaks for the drag alone.
    doc->Modify(false);
    const ChartPoint grab { note->GetRect().left + 2, note->GetRect().top + 2 };
    Drag(view, grab, { { grab.x + 20, grab.y + 10 }, { grab.x + 40, grab.y + 30 } });
    // The moves are measured from the press, not added up: the last one is 40 across and 30 down,
    // so (300, 150) becomes (340, 180). Adding both moves would give (360, 190).
    EXPECT_EQ(note->GetPosition(), (ChartPoint { 340, 180 }));
    EXPECT_TRUE(doc->IsModified());
    EXPECT_EQ(view->GetStartDate(), view->GetMainCurve()->StartDateInt()) << "a text drag never zooms";

    // Cleared again, or the text's drag would answer for the key's.
    doc->Modify(false);
    const ChartRect key = view->GetLegend().GetRect();
    ASSERT_FALSE(key.IsEmpty());
    // A copy taken before the drag, since the key's own position changes with it.
    const ChartPoint at = view->GetLegend().GetPosition();
    const ChartPoint inKey { key.left + 3, key.top + 3 };
    Drag(view, inKey, { { inKey.x + 30, inKey.y + 5 }, { inKey.x + 60, inKey.y + 40 } });
    EXPECT_EQ(view->GetLegend().GetPosition(), (ChartPoint { at.x + 60, at.y + 40 }));
    EXPECT_FALSE(view->GetLegend().IsDragging());
    EXPECT_TRUE(doc->IsModified());
    EXPECT_EQ(view->GetStartDate(), view->GetMainCurve()->StartDateInt());

    // A click in place on the key selects it.
    DrawnPixels(view, m_dir.File("key.png"));
    // The rectangle is read again after painting, because the key is no longer where inKey was.
    const ChartRect moved = view->GetLegend().GetRect();
    Drag(view, { moved.left + 3, moved.top + 3 }, {});
    EXPECT_TRUE(view->GetMouse().IsLegendSelected());
}

TEST_F(ChartMouseTest, FreehandCurveDrawnBackAndForthKeepsItsDatesInOrder)
{
    CKelvaneView* view = OpenLaidOut();
    ASSERT_NE(view, nullptr);
    CKelvaneDoc* doc = view->GetDocument();
    const int y = ChartScaling::kTopMargin + 40;
    view->GetMouse().SetDrawCurveMode();
    // Goes from 0.4 of the width to 0.5, back to 0.3 and on to 0.6. A curve's dates must not run
    // backwards, so the step back to 0.3 cannot be kept.
    Drag(view, { MidPlotX(view, 0.4), y },
        { { MidPlotX(view, 0.5), y }, { MidPlotX(view, 0.3), y + 5 }, { MidPlotX(view, 0.6), y + 10 } });
    ASSERT_EQ(doc->GetCurveCount(), 2);
    const CPDCurve& drawn = *doc->GetCurve(1);
    EXPECT_EQ(drawn.GetCurveType(), PDCT_FREEHAND);
    EXPECT_EQ(drawn.Size(), 2) << "the point drawn leftwards is left out";
    // Neighbouring dates may be equal, but none may be earlier than the one before it.
    for (int i = 1; i < drawn.Size(); ++i)
        EXPECT_LE(drawn.GetDateInt(i - 1), drawn.GetDateInt(i));
    EXPECT_TRUE(doc->IsModified());
}

TEST_F(ChartMouseTest, DraggingTheSplitToHalfTheHeightStoresTheProportion)
{
    // Set before the chart opens, so that it comes with one pane below the main chart. Without a
    // pane there is no split to drag.
    thePreferences.Set(CPreferencesDlg::kDisplayRSI, 1);
    // The stored proportion would shape every later chart of this program.
    struct ForgetProportion {
        // Done in a destructor because a failed ASSERT returns from the test at once, and the
        // stored value has to go in that case too.
        ~ForgetProportion()
        {
            platform::DeleteRegistryValue(
                platform::RegistryHive::CurrentUser, kKelvaneSettingsKey, "MainChartProportion");
        }
    } forget;
    // The split may rise no higher than 80 pixels: a tall window lets that be
    // under a tenth of the height, once the window has reached its size.
    m_frame->SetSize(900, 900);
    CKelvaneView* view = OpenLaidOut();
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(testsupport::PumpUntil([view] { return view->GetClientSize().y > 650; }));
    ASSERT_EQ(view->GetPaneList().GetCount(), 1);
    const int height = view->GetClientSize().y;
    const int x = MidPlotX(view, 0.5);
    const ChartPoint border { x, view->GetScaling().PlotBottom() };
    EXPECT_TRUE(view->GetMouse().IsOverSplit(border));
    // The proportion is measured below the top margin. With a margin of 20 and a height of 820,
    // half is 20 + 800/2 = 420, and the main chart gets 400 of 800, or 0.5.
    const int half = ChartScaling::kTopMargin + (height - ChartScaling::kTopMargin) / 2;
    Drag(view, border, { { x, border.y - 10 }, { x, half } });
    float stored = 0;
    ASSERT_EQ(GetRegValueFloat(HKEY_CURRENT_USER, kKelvaneSettingsKey, "MainChartProportion", &stored), 0);
    // The tolerance of 0.02 leaves room for whole pixels and for the few pixels between the
    // pointer and the border.
    EXPECT_NEAR(stored, 0.5, 0.02);

    // A split that leaves the main chart under a tenth of the height is shown but not stored.
    const int top = 81;
    DrawnPixels(view, m_dir.File("split.png"));
    // Makes sure the window is tall enough for this case. With a margin of 20 and a height of 820,
    // a split at 81 leaves 61 of 800, or about 0.076.
    ASSERT_LT(double(top - ChartScaling::kTopMargin) / (height - ChartScaling::kTopMargin), 0.1);
    Drag(view, { x, view->GetScaling().PlotBottom() }, { { x, half - 10 }, { x, top } });
    // The main chart's height in use follows the mouse to the pixel, without the top margin, even
    // though the proportion is not stored.
    EXPECT_EQ(view->GetPaneList().GetFixedMainHeight(), top - ChartScaling::kTopMargin);
    // Starts at 0, so a value that could not be read fails the comparison below instead of passing
    // as unchanged.
    float after = 0;
    GetRegValueFloat(HKEY_CURRENT_USER, kKelvaneSettingsKey, "MainChartProportion", &after);
    EXPECT_FLOAT_EQ(after, stored);
}

TEST_F(ChartMouseTest, CrossWireFollowsTheMouseWithoutHoldingIt)
{
    CKelvaneView* view = OpenLaidOut();
    ASSERT_NE(view, nullptr);
    ChartWindow* window = view->GetChartWindow();
    ChartMouseHandler& mouse = view->GetMouse();
    mouse.SetCrossWire(true);
    const ChartPoint p { MidPlotX(view, 0.5), ChartScaling::kTopMargin + 50 };
    // A move with no button down. The wire must appear without the window taking the mouse, or
    // other windows would stop hearing it.
    Send(view, wxEVT_MOTION, p, false);
    EXPECT_TRUE(mouse.GetCrossWire().IsDrawn());
    EXPECT_FALSE(window->HasCapture());
    // Asks about the whole program: no other window of it may hold the mouse either.
    EXPECT_EQ(wxWindow::GetCapture(), nullptr);

    Send(view, wxEVT_LEFT_DOWN, p, true);
    EXPECT_TRUE(window->HasCapture()) << "a press holds the mouse for its drag";
    EXPECT_FALSE(mouse.GetCrossWire().IsDrawn());
    Send(view, wxEVT_LEFT_UP, p, false);
    EXPECT_FALSE(window->HasCapture());

    // The press took the wire away and the release alone is not relied on to bring it back; the
    // next move draws it.
    Send(view, wxEVT_MOTION, { p.x + 5, p.y }, false);
    EXPECT_TRUE(mouse.GetCrossWire().IsDrawn());
    // Once the pointer has left, no further move would come to take the wire off, so leaving has
    // to do it.
    Send(view, wxEVT_LEAVE_WINDOW, { p.x + 5, p.y }, false);
    EXPECT_FALSE(mouse.GetCrossWire().IsDrawn());
    EXPECT_EQ(wxWindow::GetCapture(), nullptr);
}

TEST_F(ChartMouseTest, CaptureLostInADragEndsItUnapplied)
{
    CKelvaneView* view = OpenLaidOut();
    ASSERT_NE(view, nullptr);
    const int start = view->GetStartDate();
    const int y = ChartScaling::kTopMargin + 20;
    Send(view, wxEVT_LEFT_DOWN, { MidPlotX(view, 0.2), y }, true);
    Send(view, wxEVT_MOTION, { MidPlotX(view, 0.6), y }, true);
    // Another window takes the mouse.
    wxMouseCaptureLostEvent lost(view->GetChartWindow()->GetId());
    // The handler has to drop its drag here, since the release that normally ends one may never
    // reach this window.
    view->GetChartWindow()->GetEventHandler()->ProcessEvent(lost);
    EXPECT_FALSE(view->GetMouse().WantsCapture());
    // The loss is made up, so the window still holds the mouse from the press and has to let go of
    // it here. After a real loss it would hold nothing, and releasing would be an error.
    view->GetChartWindow()->ReleaseMouse();
    // A late release must find no band left to apply, so the start date stays as it was.
    Send(view, wxEVT_LEFT_UP, { MidPlotX(view, 0.6), y }, false);
    EXPECT_EQ(view->GetStartDate(), start);
}

// Records the tips a chart asks for.
class RecordedTip : public CurveTipWindow {
public:
    // The vector belongs to the test; the tip only adds to it.
    explicit RecordedTip(std::vector<std::vector<std::string>>* shown)
        : m_shown(shown)
    {
    }
    void Show(const std::vector<std::string>& lines, ChartPoint, int) override { m_shown->push_back(lines); }
    void Hide() override { }
    // Tells the chart that no tip is waiting or showing, so an earlier tip gives it no reason to
    // hold back a new one.
    bool IsActive() const override { return false; }

private:
    std::vector<std::vector<std::string>>* m_shown;
};

TEST_F(ChartMouseTest, CurveTipShowsOverACurveOnlyWhileTipsAreOn)
{
    std::vector<std::vector<std::string>> shown;
    // Installed before the chart opens, so that the chart is given the recording tip and not a
    // real one.
    SetCurveTipWindowMaker(
        [&shown](wxWindow*, std::function<bool()>) { return std::make_unique<RecordedTip>(&shown); });
    CKelvaneView* view = OpenLaidOut();
    ASSERT_NE(view, nullptr);
    const CPDCurve& main = *view->GetMainCurve();
    const int date = view->GetScaling().XToDate(MidPlotX(view, 0.5));
    // The price is taken from the curve's nearest day, as the date under the middle of the plot
    // may have none of its own.
    const ChartPoint on = PointOf(view, date, main.GetY(main.NearIndexFromIntDate(date)));
    const ChartPoint away { on.x + 1, ChartScaling::kTopMargin + 1 };
    Send(view, wxEVT_MOTION, away, false);
    EXPECT_TRUE(shown.empty()) << "nothing under the pointer";
    Send(view, wxEVT_MOTION, on, false);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0][0], "Kelvane Alpha");
    EXPECT_EQ(shown[0][1], "Code:KVA");

    wxCommandEvent tips(wxEVT_MENU, chartcmd::ShowCurveTips);
    // Sent to the frame, as a menu choice would be. Tips were on, as the recorded one shows, so
    // the command turns them off.
    view->GetFrame()->GetEventHandler()->ProcessEvent(tips);
    // One pixel from the last point: still at the curve, but a real move, so the missing tip is
    // due to the switch.
    Send(view, wxEVT_MOTION, { on.x + 1, on.y + 1 }, false);
    EXPECT_EQ(shown.size(), 1u) << "tips are off";
}

// A tip window that waits from Show until Hide, as the real one does.
class WaitingTip : public CurveTipWindow {
public:
    explicit WaitingTip(std::vector<std::string>* names)
        : m_names(names)
    {
    }
    void Show(const std::vector<std::string>& lines, ChartPoint, int) override
    {
        // A tip's first line is the curve's name; an empty list is recorded as an empty name so
        // that the request still counts.
        m_names->push_back(lines.empty() ? "" : lines[0]);
        // Stays set until Hide. This is what lets the chart see a waiting tip and keep the wire
        // away from it.
        m_active = true;
    }
    void Hide() override { m_active = false; }
    bool IsActive() const override { return m_active; }

private:
    std::vector<std::string>* m_names;
    bool m_active = false;
};

// The tip over an average must get its chance to show: while it waits or shows,
// small moves keep it and the wire stays off (a wire on screen stops a tip from
// painting); off every curve the tip goes and the wire comes back.
TEST_F(ChartMouseTest, TipOverAnAverageKeepsTheWireOffWhileItWaits)
{
    std::vector<std::string> names;
    SetCurveTipWindowMaker(
        [&names](wxWindow*, std::function<bool()>) { return std::make_unique<WaitingTip>(&names); });
    CKelvaneView* view = OpenLaidOut();
    ASSERT_NE(view, nullptr);
    CPDCurve* average = view->GetMainCurve()->MovingAverage(10, 0);
    ASSERT_GE(view->AddCurveToMainChart(average), 1);
    DrawnPixels(view, m_dir.File("average.png"));
    ChartMouseHandler& mouse = view->GetMouse();
    mouse.SetCrossWire(true);
    const int date = view->GetScaling().XToDate(MidPlotX(view, 0.5));
    const ChartPoint on = PointOf(view, date, average->GetY(average->NearIndexFromIntDate(date)));
    CPDCurve* hit = nullptr;
    // The average runs close to the prices, so the point could belong to either curve. The test
    // goes on only if the average is the one hit, or the names below would be the wrong curve's.
    ASSERT_GE(mouse.HitTestCurve(on, &hit), 0);
    ASSERT_EQ(hit, average) << "the right click would select the average here";

    // Comes up to the curve in two moves, as a hand would. Either may ask for a tip; the last one
    // asked for has to be the average's.
    Send(view, wxEVT_MOTION, { on.x - 3, on.y - 3 }, false);
    Send(view, wxEVT_MOTION, on, false);
    ASSERT_FALSE(names.empty());
    EXPECT_EQ(names.back(), average->GetName());
    EXPECT_FALSE(mouse.GetCrossWire().IsDrawn());
    for (ChartPoint p : { ChartPoint { on.x + 1, on.y }, ChartPoint { on.x + 1, on.y + 1 } }) {
        Send(view, wxEVT_MOTION, p, false);
        EXPECT_FALSE(mouse.GetCrossWire().IsDrawn()) << "the waiting tip keeps the wire off";
    }
    // The small moves may ask again, but not for another curve.
    EXPECT_EQ(names.back(), average->GetName());

    // Counted just before leaving, so that any request made by the next move shows up as a
    // difference.
    const size_t asked = names.size();
    Send(view, wxEVT_MOTION, { MidPlotX(view, 0.1), ChartScaling::kTopMargin + 2 }, false);
    EXPECT_EQ(names.size(), asked) << "no curve there";
    EXPECT_TRUE(mouse.GetCrossWire().IsDrawn());
}

// Under GTK a double click arrives as press, release, press, double click,
// release: the second press must not start a zoom, and the range comes back whole.
TEST_F(ChartMouseTest, RealDoubleClickRestoresTheWholeRange)
{
    CKelvaneView* view = OpenLaidOut();
    ASSERT_NE(view, nullptr);
    const CPDCurve& main = *view->GetMainCurve();
    // A negative step zooms in. The check below makes sure the start has really moved, or the
    // double click would have nothing to restore.
    view->ZoomBy(-20);
    ASSERT_GT(view->GetStartDate(), main.StartDateInt());
    ChartWindow* window = view->GetChartWindow();
    // The simulator works in screen positions, unlike Send, which takes positions in the chart
    // window.
    const wxPoint at = window->ClientToScreen(wxPoint(MidPlotX(view, 0.5), ChartScaling::kTopMargin + 30));
    // Makes real input through the display, so the chart gets the whole series of events in the
    // order the platform sends it.
    wxUIActionSimulator mouse;
    bool whole = false;
    // The display is shared: a click that another test's window took is made again.
    for (int attempt = 0; attempt < 5 && !whole; ++attempt) {
        m_frame->Raise();
        mouse.MouseMove(at);
        // Lets the raise and the move take effect before the clicks, which go to whatever window
        // is under the pointer by then.
        testsupport::PumpEvents();
        mouse.MouseDblClick();
        whole = testsupport::PumpUntil(
            [&] { return view->GetStartDate() == main.StartDateInt(); }, std::chrono::seconds(5));
    }
    EXPECT_TRUE(whole);
    // The range can be whole before the last release has arrived, so the end of the capture is
    // waited for too.
    EXPECT_TRUE(testsupport::PumpUntil([&] { return !window->HasCapture(); }));
    EXPECT_EQ(view->GetEndDate(), main.EndDateInt());
}

} // namespace
