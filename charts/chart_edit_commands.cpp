/*
 * Carries out the chart's edit commands: BindCommands ties menu ids to the methods, which act on
 * what the mouse handler has selected and change the document, its view or the pane list.
 * Selections count from 1, with 0 for none, while the document and the panes count from 0, hence
 * the - 1 at the lookups. A method that uses a selection reads it before clearing it, since the
 * index is lost afterwards. Copied curves are raw pointers that pass to the clipboard or to
 * another document, or are deleted here when refused.
 */
#include "charts/chart_edit_commands.h"

#include <memory>

#include <wx/menu.h>

#include "charts/add_text_dlg.h"
#include "charts/chart_command_ids.h"
#include "charts/chart_globals.h"
#include "charts/chart_latest_data.h"
#include "charts/chart_mouse_handler.h"
#include "charts/chart_notices.h"
#include "charts/chart_overlays.h"
#include "charts/chart_window.h"
#include "charts/curve_clipboard.h"
#include "charts/kelvane_view.h"
#include "shell/colour_dlg.h"
#include "shell/preferences_dlg.h"
#include "shell/text_list_select_dlg.h"

namespace {
std::string CurveListText(const CPDCurve& c, int index)
{
    const std::string name = c.GetName(), description = c.GetDescription();
    if (!name.empty() && !description.empty())
        return name + ", " + description;
    if (!name.empty() || !description.empty())
        return name + description;
    return "Curve " + std::to_string(index + 1);
}

// Only a step curve may leave a chart whose main curve it is.
bool MainCurveMayGo(const CPDCurve& curve)
{
    return curve.GetCurveType() == PDCT_STEP;
}
} // namespace

ChartEditCommands::ChartEditCommands(CKelvaneView& view)
    : m_view(view)
{
}

void ChartEditCommands::BindCommands()
{
    namespace id = chartcmd;
    // The handlers keep this reference and the this pointer, so both objects must live as long as
    // the view can deliver events.
    ChartMouseHandler& mouse = m_view.GetMouse();
    const auto on = [this](int id, std::function<void()> action) {
        m_view.Bind(
            wxEVT_MENU, [action](wxCommandEvent&) { action(); }, id);
    };
    const auto enable = [this](int id, std::function<bool()> enabled) {
        m_view.Bind(
            wxEVT_UPDATE_UI, [enabled](wxUpdateUIEvent& event) { event.Enable(enabled()); }, id);
    };
    const auto check = [this](int id, std::function<bool()> checked) {
        m_view.Bind(
            wxEVT_UPDATE_UI, [checked](wxUpdateUIEvent& event) { event.Check(checked()); }, id);
    };
    on(id::DrawLine, [&mouse] { mouse.SetDrawLineMode(); });
    on(id::DrawCurve, [&mouse] { mouse.SetDrawCurveMode(); });
    on(id::AddText, [&mouse] { mouse.SetAddTextMode(); });
    on(id::EditDelete, [this] { DeleteSelection(true); });
    // Selection 1 is the main curve, which DeleteSelection refuses, so the item needs 2 or more. A
    // selected curve also takes precedence there over a text or pane, hence the test that no curve
    // is selected.
    enable(id::EditDelete, [&mouse] {
        return mouse.GetSelectedCurve() > 1
            || (!mouse.GetSelectedCurve() && (mouse.GetSelectedAnnotation() || mouse.GetSelectedPane()));
    });
    on(id::DeleteCurve, [this] { DeleteSelectedCurve(); });
    // Without a selected curve the item stays enabled and the command does nothing.
    enable(id::DeleteCurve, [this] {
        const CPDCurve* curve = SelectedCurve();
        return !curve || curve != m_view.GetMainCurve() || MainCurveMayGo(*curve);
    });
    on(id::CurveProperties, [this] { ChooseSelectedCurveColour(); });
    on(id::CopyCurve, [this] { CopySelectedCurve(); });
    on(id::PasteCurve, [this] { PasteCopiedCurve(); });
    on(id::CurveInSeparateChart, [this] { OpenSelectedCurveInSeparateChart(); });
    on(id::HideCurve, [this] { HideSelectedCurve(); });
    enable(id::HideCurve, [&mouse] { return mouse.GetSelectedCurve() != 0; });
    on(id::ShowHiddenCurves, [this] { ShowHiddenCurves(); });
    enable(id::ShowHiddenCurves, [this] { return !HiddenCurves().empty(); });
    on(id::PaneInSeparateChart, [this] { DetachSelectedPane(); });
    on(id::DeleteText, [this] { DeleteSelectedAnnotation(); });
    on(id::ModifyText, [this] { ModifySelectedAnnotation(); });
    on(id::BackgroundColour, [this] { ChooseBackgroundColour(); });
    on(id::LatestData, [this] { GetLatestDataForChart(m_view); });
    enable(id::LatestData, [this] {
        const CPDCurve* main = m_view.GetMainCurve();
        return main && main->GetCurveType() == PDCT_PRICE;
    });
    // Chart windows are tabs of the main window: they have no size or place of their own.
    for (int command : { id::Maximize, id::Restore, id::InitialViewPosition })
        enable(command, [] { return false; });
    const struct {
        int command;
        int type;
    } drawTypes[] = { { id::BarChart, 0 }, { id::Candlesticks, 1 }, { id::LineChart, 2 } };
    for (const auto& d : drawTypes) {
        // The type is copied into the handlers because the table is gone once this method returns.
        on(d.command, [type = d.type] { SetPriceCurveDrawType(type); });
        check(d.command, [type = d.type] { return thePreferences.GetPriceCurveDrawType() == type; });
    }
}

CPDCurve* ChartEditCommands::SelectedCurve() const
{
    CKelvaneDoc* doc = m_view.GetDocument();
    // With nothing selected this asks for curve -1 and counts on a null answer, which the callers
    // test for.
    return doc ? doc->GetCurve(m_view.GetMouse().GetSelectedCurve() - 1) : nullptr;
}

void ChartEditCommands::ChooseBackgroundColour()
{
    m_view.GetMouse().EraseCrossWire();
    const wxSize size = m_view.GetClientSize();
    CColourDlg dialog(size.x / 2, size.y / 2, m_view.GetBackgroundColour(), m_view.GetChartWindow());
    if (dialog.ShowModal() == wxID_OK)
        SetBackgroundColour(static_cast<ChartColour>(dialog.GetColor()));
}

void ChartEditCommands::ChooseSelectedCurveColour()
{
    const CPDCurve* curve = SelectedCurve();
    if (!curve)
        return;
    m_view.GetMouse().EraseCrossWire();
    const ChartPoint at = m_view.GetMouse().GetClickPoint();
    CColourDlg dialog(at.x, at.y, curve->GetColour(), m_view.GetChartWindow());
    // RecolourSelectedCurve clears the selection itself, so only the cancelled case has to do it
    // here.
    if (dialog.ShowModal() == wxID_OK)
        RecolourSelectedCurve(static_cast<ChartColour>(dialog.GetColor()));
    else
        m_view.GetMouse().ClearCurveSelection();
    m_view.RefreshOverlays();
}

void ChartEditCommands::SetPriceCurveDrawType(int type)
{
    thePreferences.SetPriceCurveDrawType(type);
    // The draw type is a shared preference rather than a property of this chart, so the other
    // chart views must follow too.
    UpdateAllChartViews();
}

bool ChartEditCommands::DeleteCurve(int index, bool allowMain)
{
    CKelvaneDoc* doc = m_view.GetDocument();
    // Index 0 is the main curve and goes only with allowMain. A refused call changes nothing;
    // after a successful one the selection is still set, so the callers clear it.
    if (!doc || index < 0 || index >= doc->GetCurveCount() || (index == 0 && !allowMain))
        return false;
    m_view.GetMouse().EraseCrossWire();
    doc->RemoveCurve(index);
    doc->Modify(true);
    m_view.Invalidate();
    return true;
}

void ChartEditCommands::DeleteSelection(bool fromMenu)
{
    ChartMouseHandler& mouse = m_view.GetMouse();
    CKelvaneDoc* doc = m_view.GetDocument();
    if (!doc)
        return;
    // One thing is deleted per call, in the order curve, text, pane, legend. A selected main curve
    // is refused by DeleteCurve, yet its selection is cleared and nothing further down is tried.
    if (mouse.GetSelectedCurve()) {
        DeleteCurve(mouse.GetSelectedCurve() - 1, false);
        mouse.ClearCurveSelection();
    } else if (mouse.GetSelectedAnnotation()) {
        DeleteSelectedAnnotation();
    } else if (mouse.GetSelectedPane()) {
        m_view.GetPaneList().RemovePane(mouse.GetSelectedPane() - 1);
        mouse.ClearPaneSelection();
        doc->Modify(true);
        m_view.Invalidate();
    } else if (mouse.IsLegendSelected() && !fromMenu) {
        // The legend is switched off rather than removed, and not from the menu, where the user
        // gets the status message instead.
        m_view.SetShowKey(0);
        mouse.ClearLegendSelection();
        doc->Modify(true);
        m_view.Invalidate();
    } else if (fromMenu) {
        GetChartNotices().StatusMessage("Select curve to delete");
    }
    m_view.RefreshOverlays();
}

void ChartEditCommands::DeleteSelectedCurve()
{
    ChartMouseHandler& mouse = m_view.GetMouse();
    CKelvaneDoc* doc = m_view.GetDocument();
    const CPDCurve* curve = doc ? doc->GetCurve(mouse.GetSelectedCurve() - 1) : nullptr;
    if (!curve)
        return;
    // MainCurveMayGo is evaluated before the removal, while the curve is still in the document.
    // Unlike DeleteSelection, this lets a step curve go even as the main curve.
    DeleteCurve(mouse.GetSelectedCurve() - 1, MainCurveMayGo(*curve));
    mouse.ClearCurveSelection();
    m_view.RefreshOverlays();
}

void ChartEditCommands::HideSelectedCurve()
{
    ChartMouseHandler& mouse = m_view.GetMouse();
    CKelvaneDoc* doc = m_view.GetDocument();
    CPDCurve* curve = doc ? doc->GetCurve(mouse.GetSelectedCurve() - 1) : nullptr;
    if (!curve)
        return;
    mouse.EraseCrossWire();
    // The curve stays in the document at its index, where HiddenCurves finds it again.
    curve->SetHiddenStatus(1);
    mouse.ClearCurveSelection();
    doc->Modify(true);
    m_view.Invalidate();
}

void ChartEditCommands::RecolourSelectedCurve(ChartColour colour)
{
    ChartMouseHandler& mouse = m_view.GetMouse();
    CKelvaneDoc* doc = m_view.GetDocument();
    CPDCurve* curve = doc ? doc->GetCurve(mouse.GetSelectedCurve() - 1) : nullptr;
    mouse.ClearCurveSelection();
    if (!curve)
        return;
    // A chain in one colour (the bands of one average) keeps one colour.
    curve->SetColour(colour, curve->AllCurvesSameColour());
    doc->Modify(true);
    m_view.Invalidate();
}

std::vector<std::pair<std::string, int>> ChartEditCommands::HiddenCurves() const
{
    std::vector<std::pair<std::string, int>> hidden;
    CKelvaneDoc* doc = m_view.GetDocument();
    // The doc test in the loop condition makes a view without a document give an empty list. The
    // pairs keep document indexes: with curves 1 and 3 hidden, the second values are 1 and 3.
    for (int i = 0; doc && i < doc->GetCurveCount(); ++i)
        if (const CPDCurve* c = doc->GetCurve(i); c && c->Hidden())
            hidden.emplace_back(CurveListText(*c, i), i);
    return hidden;
}

void ChartEditCommands::ShowCurves(const std::vector<int>& indexes)
{
    CKelvaneDoc* doc = m_view.GetDocument();
    if (!doc || indexes.empty())
        return;
    for (int index : indexes)
        if (CPDCurve* c = doc->GetCurve(index))
            c->SetHiddenStatus(0);
    doc->Modify(true);
    m_view.Invalidate();
}

void ChartEditCommands::ShowHiddenCurves()
{
    const auto hidden = HiddenCurves();
    // A single hidden curve leaves nothing to choose, so it is shown without the dialog.
    if (hidden.size() == 1) {
        ShowCurves({ hidden.front().second });
        return;
    }
    if (hidden.empty())
        return;
    m_view.GetMouse().EraseCrossWire();
    // The callback below yields one row per call and false after the last. It captures next and
    // hidden by reference, so both are declared before the dialog and outlive it.
    size_t next = 0;
    CTextListSelectDlg dialog(
        m_view.GetChartWindow(), "Select Hidden Curves to Display", [&](std::string& text, long& value) {
            if (next >= hidden.size())
                return false;
            text = hidden[next].first;
            value = hidden[next].second;
            ++next;
            return true;
        });
    if (dialog.ShowModal() != wxID_OK)
        return;
    std::vector<int> chosen;
    // The item data is the document index that the callback gave as value, not the row in the
    // list.
    for (int i = 0; i < dialog.GetSelectedCount(); ++i)
        chosen.push_back(static_cast<int>(dialog.GetSelectedItemData(i)));
    ShowCurves(chosen);
}

bool ChartEditCommands::CopySelectedCurve()
{
    ChartMouseHandler& mouse = m_view.GetMouse();
    CKelvaneDoc* doc = m_view.GetDocument();
    const CPDCurve* curve = doc ? doc->GetCurve(mouse.GetSelectedCurve() - 1) : nullptr;
    CPDCurve* copy = curve ? curve->CopyCurve() : nullptr;
    // A failed copy leaves the clipboard as it was; the pending paste and the selection are
    // cleared either way.
    if (copy)
        CurveClipboard::Get().SetCurve(copy);
    mouse.SetPastePending(false);
    mouse.ClearCurveSelection();
    m_view.RefreshOverlays();
    return copy != nullptr;
}

bool ChartEditCommands::PasteCopiedCurve()
{
    ChartMouseHandler& mouse = m_view.GetMouse();
    mouse.SetPastePending(false);
    CurveClipboard& clipboard = CurveClipboard::Get();
    CKelvaneDoc* doc = m_view.GetDocument();
    CPDCurve* held = clipboard.GetCurve();
    // The document takes the curve only when it accepts it; a refused one stays held.
    if (!held || !doc || doc->AddCurve(held) < 0)
        return false;
    // Called after AddCurve has succeeded, so the curve does not stay with the clipboard as well
    // as the document.
    clipboard.Take();
    m_view.FitValueRangeToDisplayedDates();
    doc->Modify(true);
    m_view.Invalidate();
    return true;
}

void ChartEditCommands::OpenSelectedCurveInSeparateChart()
{
    ChartMouseHandler& mouse = m_view.GetMouse();
    CKelvaneDoc* doc = m_view.GetDocument();
    const CPDCurve* curve = doc ? doc->GetCurve(mouse.GetSelectedCurve() - 1) : nullptr;
    mouse.ClearCurveSelection();
    m_view.RefreshOverlays();
    if (!curve)
        return;
    CPDCurve* copy = curve->CopyCurve();
    // When no chart opens, the copy still belongs to this method and must be deleted.
    if (copy && !OpenCurveInNewChart(copy, copy->GetName()))
        CPDCurve::DeletePDCurve(copy);
}

// Copies the pane's curves into a new chart, opening it with the first and adding the rest. The
// pane itself stays where it is.
void ChartEditCommands::DetachSelectedPane()
{
    ChartMouseHandler& mouse = m_view.GetMouse();
    const int pane = mouse.GetSelectedPane() - 1;
    mouse.ClearPaneSelection();
    m_view.RefreshOverlays();
    const CPDCurve* first = m_view.GetPaneCurve(pane, 0);
    if (!first)
        return;
    CPDCurve* copy = first->CopyCurve();
    const std::string title = std::string(first->GetName()) + " " + first->GetDescription();
    CKelvaneDoc* chart = copy ? OpenCurveInNewChart(copy, title.c_str()) : nullptr;
    if (!chart) {
        CPDCurve::DeletePDCurve(copy);
        return;
    }
    // Starts at 1 as curve 0 is already in the new chart, and stops at the first index without a
    // curve. A copy the chart refuses is deleted here.
    for (int i = 1; const CPDCurve* c = m_view.GetPaneCurve(pane, i); ++i) {
        CPDCurve* more = c->CopyCurve();
        if (more && chart->AddCurve(more) < 0)
            CPDCurve::DeletePDCurve(more);
    }
    // The range is fitted once the added curves are in, so that it can take them into account.
    if (CKelvaneView* view = chart->GetFirstView()) {
        view->FitValueRangeToDisplayedDates();
        view->Invalidate();
    }
}

void ChartEditCommands::DeleteSelectedAnnotation()
{
    ChartMouseHandler& mouse = m_view.GetMouse();
    CKelvaneDoc* doc = m_view.GetDocument();
    const int index = mouse.GetSelectedAnnotation() - 1;
    mouse.ClearAnnotationSelection();
    if (!doc || !doc->GetTextAnnotation(index))
        return;
    doc->RemoveTextAnnotation(index);
    doc->Modify(true);
    m_view.Invalidate();
}

void ChartEditCommands::ModifySelectedAnnotation()
{
    ChartMouseHandler& mouse = m_view.GetMouse();
    CKelvaneDoc* doc = m_view.GetDocument();
    const int index = mouse.GetSelectedAnnotation() - 1;
    mouse.ClearAnnotationSelection();
    CChartTextAnnotation* live = doc ? doc->GetTextAnnotation(index) : nullptr;
    if (!live)
        return;
    // The dialog edits the document's own annotation, so a copy is kept beforehand to undo the
    // edit on cancel.
    auto kept = std::make_unique<CChartTextAnnotation>(*live);
    mouse.EraseCrossWire();
    CAddTextDlg dialog(m_view.GetChartWindow(), [this] { m_view.Invalidate(); });
    dialog.SetAnnotation(live);
    if (dialog.ShowModal() != wxID_OK) {
        // release passes the copy to the document. The live pointer must not be used after this,
        // as its annotation has been replaced.
        doc->ReplaceTextAnnotation(kept.release(), index);
    } else if (live->GetTextLength() == 0) {
        // Text edited down to nothing: nothing is left to show.
        doc->RemoveTextAnnotation(index);
        doc->Modify(true);
    } else {
        doc->Modify(true);
    }
    m_view.Invalidate();
}

void ChartEditCommands::AddTextAt(ChartPoint p)
{
    CKelvaneDoc* doc = m_view.GetDocument();
    if (!doc)
        return;
    m_view.GetMouse().EraseCrossWire();
    CAddTextDlg dialog(m_view.GetChartWindow(), [this] { m_view.RefreshOverlays(); });
    dialog.SetPosition(p);
    // Lets the view reach the text being typed while the dialog is open; the annotation still
    // belongs to the dialog.
    m_view.SetLiveAnnotation(dialog.GetAnnotation());
    const bool ok = dialog.ShowModal() == wxID_OK;
    // The view must drop its pointer before the annotation is taken, since a cancelled or empty
    // text is destroyed when this method returns.
    m_view.SetLiveAnnotation(nullptr);
    std::unique_ptr<CChartTextAnnotation> added = dialog.TakeAnnotation();
    if (ok && added && added->GetTextLength() > 0)
        doc->AddTextAnnotation(added.release());
    m_view.Invalidate();
}

void ChartEditCommands::SetBackgroundColour(ChartColour colour)
{
    m_view.SetBackgroundColour(colour);
    if (CKelvaneDoc* doc = m_view.GetDocument())
        doc->Modify(true);
    m_view.Invalidate();
}
