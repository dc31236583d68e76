// The portfolio manager's charts: one holding with its purchase marked, the
// portfolio's total value over time, and every holding on one chart.
#include "portfolio/portfolio_manager_dlg.h"

#include <cstdio>
#include <memory>

#include <wx/mdi.h>

#include "charts/chart_text_annotation.h"
#include "charts/curve_colour.h"
#include "charts/date_value_marker.h"
#include "charts/kelvane_doc.h"
#include "charts/kelvane_view.h"
#include "database/price_access.h"
#include "database/program_functions.h"
#include "foundation/formatted_text.h"
#include "foundation/ui/endable_message_box.h"
#include "foundation/ui/cp1252_text.h"
#include "portfolio/holdings_list_ctrl.h"
#include "pricedata/cpdcurve.h"
#include "shell/check_box_dlg.h"
#include "shell/preferences_dlg.h"

namespace {

// Colours hold red in the lowest byte, so 0x0000FF is red and 0xFF0000 would be blue.
constexpr ChartColour kGreen = 0x00FF00;
constexpr ChartColour kWhite = 0xFFFFFF;
// Red as the holdings list's rows at or below their stop loss, seen on any background.
constexpr ChartColour kStopLossRed = 0x0000FF;
constexpr int kSolid = 0;
constexpr int kDashed = 2;

// Adds a marker curve the chart then owns; nothing for a curve not made. An
// empty description keeps the curve's own.
void AddMarkerCurve(
    CKelvaneDoc& doc, CPDCurve* curve, const std::string& description, ChartColour colour, int style)
{
    if (curve == nullptr)
        return;
    if (!description.empty())
        curve->SetDescription(description.c_str());
    curve->SetColour(colour, false);
    curve->SetStyle(style, false);
    doc.AddCurve(curve);
}

// The width the chart gets: a chart just opened is not laid out in its tab yet,
// which takes the whole of the main window's client area.
int ChartWidth(CKelvaneView* view)
{
    // Three sources in turn: the main window's client area, the view's own width if the frame has
    // no such parent, and 400 if there is no view.
    auto* frame = view != nullptr ? wxDynamicCast(view->GetFrame(), wxMDIChildFrame) : nullptr;
    wxMDIParentFrame* main = frame != nullptr ? frame->GetMDIParent() : nullptr;
    if (main != nullptr && main->GetClientWindow() != nullptr)
        return main->GetClientWindow()->GetClientSize().x;
    return view != nullptr ? view->GetClientSize().x : 400;
}

// Places the text from the middle of the chart's width, `below` pixels under the top of the plot.
// Without a view the width counts as 400, which gives x = 200. The note is handed over to the
// document.
void AddTextBox(CKelvaneDoc& doc, const std::string& text, int below)
{
    CKelvaneView* view = doc.GetFirstView();
    auto* note = new CChartTextAnnotation;
    note->SetPosition({ ChartWidth(view) / 2, CKelvaneView::GetPlotTop() + below });
    note->SetColour(thePreferences.GetChartTextColour());
    note->SetText(text.c_str());
    doc.AddTextAnnotation(note);
}

// "/funds/My.Fund.kvp" gives "My.Fund.kvp", or "My.Fund" without the extension, as only the last
// dot counts. A path with no slash works because npos + 1 is 0, and a name with no dot is kept
// whole because npos as a length means the rest.
std::string FileName(const char* path, bool withExtension)
{
    std::string name = path;
    name = name.substr(name.find_last_of('/') + 1);
    if (!withExtension)
        name = name.substr(0, name.find_last_of('.'));
    return name;
}

} // namespace

void CPortfolioManagerDlg::ShowNoHoldings()
{
    const std::string text = "There were no holdings on " + m_format.Date(m_valuationDate);
    EndableMessageBox(FromCp1252(text), ProgramName(), wxOK, this);
    AddMessage(text);
}

// Returns 1 when a chart was opened and 0 otherwise, which OnDisplayChart uses to decide whether
// to hide this window. The price curve belongs to this method until OpenCurveInNewChart succeeds,
// so a failure there has to delete it.
int CPortfolioManagerDlg::ChartHolding(int buyId)
{
    const CPMSRecord* buy = buyId != 0 ? m_portfolio.FindBuyByTransactionID(buyId) : nullptr;
    if (buy == nullptr)
        return 0;
    CPDCurve* curve = GetCurveForCode(buy->GetCode());
    if (curve == nullptr) {
        LogUserMessage(FormattedText("Could not open chart for %s, probably because there are not enough days of data for "
                              "this security yet.",
            buy->GetCode())
                           .c_str());
        return 0;
    }
    curve->SetCurveType(PDCT_HOLDING);
    curve->SetColour(thePreferences.GetPriceCrvColour(), false);
    double factor = 1.0;
    // Scaled before anything is read from the curve, so the latest price and the percentage below
    // come from the scaled prices. Without a factor for this code the prices stay as they are.
    if (m_priceFactors.GetFactor(buy->GetCode(), &factor))
        curve->ScalePriceValues(factor);
    CKelvaneDoc* doc = OpenCurveInNewChart(curve, nullptr);
    if (doc == nullptr) {
        CPDCurve::DeletePDCurve(curve);
        return 0;
    }
    const CDate bought(buy->GetTransactionDate());
    // A stop loss of 0 is none: a line at 0 would only squash the prices.
    if (buy->GetStopLossValue() > 0)
        AddMarkerCurve(*doc, curve->StopLossLine(buy->GetStopLossValue()), "", kStopLossRed, kSolid);
    // The marker lines are made from the price curve, which the document holds by now. A line that
    // could not be made is null, and AddMarkerCurve passes over it.
    AddMarkerCurve(*doc, curve->VerticalLine(bought),
        FormattedText("Indicates purchase date %s", buy->GetTransactionDate()), kGreen, kDashed);
    AddMarkerCurve(*doc, curve->HorizontalLine(buy->GetTransactionPrice()),
        FormattedText("Indicates purchase price %-7.2f", buy->GetTransactionPrice()), kWhite, kDashed);
    CDate latestDay;
    const double latest = curve->GetLatestPrice(&latestDay);
    const double paid = buy->GetTransactionPrice();
    std::string text = FormattedText("%s %s\r\nNumber of shares: %-d\r\nPurchase date: %s\r\nPurchase price: %-8.2f\r\n"
                              "Stop loss value: %-8.2f\r\nLatest price: %-8.2f",
        buy->GetName(), buy->GetCode(), m_portfolio.GetNumberHeld(buy->GetCode(), buyId),
        m_format.Date(bought).c_str(), paid, buy->GetStopLossValue(), latest);
    // A purchase price of 0 would divide by zero, so the percentage line is left out. Bought at
    // 200 and now at 250 gives 50 * 100 / 200, "Profit: 25.00%"; now at 150 gives "Loss: -25.00%",
    // with the sign kept.
    if (paid != 0) {
        const double change = (latest - paid) * 100 / paid;
        text += FormattedText(change > 0 ? "\r\nProfit: %-8.2f%%" : "\r\nLoss: %-8.2f%%", change);
    }
    text += "\r\n\nValuation date: " + m_format.Date(latestDay);
    AddTextBox(*doc, text, 10);
    if (CKelvaneView* view = doc->GetFirstView()) {
        const std::string title = FormattedText("Chart of %s holding", buy->GetName());
        view->SetShowKey(1);
        view->FitValueRangeToDisplayedDates();
        view->SetChartTitle(title.c_str());
        doc->SetChartName(title);
        view->Invalidate();
    }
    // Comes last, so that the lines, text and titles added above do not leave the new chart marked
    // as changed.
    doc->Modify(false);
    return 1;
}

void CPortfolioManagerDlg::OnDisplayChart()
{
    const long id = SelectedHoldingId();
    if (id == 0)
        return;
    // When no chart opened, this window stays in view and the user can pick another holding.
    const bool opened = ChartHolding(static_cast<int>(id)) != 0;
    m_holdings->SetFocus();
    if (opened)
        MakeWayForChart();
}

// Only queues the hiding, so the calling handler finishes first, including whatever it still does
// with the focus.
void CPortfolioManagerDlg::MakeWayForChart()
{
    // Hidden rather than minimised: a window manager may minimise an owned
    // window together with its owner, and the main window would go with the
    // chart. The Portfolio Manager command brings it back. Once the question
    // that came first has closed and given this window back the focus, which
    // would otherwise show it again.
    CallAfter([this] { Hide(); });
}

void CPortfolioManagerDlg::OnTotalValueChart()
{
    if (m_holdings->GetRowCount() == 0) {
        ShowNoHoldings();
        return;
    }
    // The first box, ticked at the start, decides whether purchase and sale points are drawn; the
    // second, unticked, limits the calculation to current holdings.
    CDoubleCheckDlg ask(this, "Portfolio Total Value Chart", "Show purchase and sell date points", true,
        "Only consider current holdings", false);
    if (ask.ShowModal() != wxID_OK)
        return;
    PortfolioValueChart chart;
    // Two results come back: the curve itself, and in `chart` the totals, flags and markers that
    // belong to it.
    CPDCurve* curve = m_portfolio.MakeValueChartCurve(
        ask.GetSecondCheck(), m_valuationDate, &m_priceFactors, nullptr, &chart);
    if (curve == nullptr)
        return;
    // A curve without points is still an object to be freed, unlike the null above. Both cases end
    // without a chart, and this window stays open.
    if (curve->Size() == 0) {
        CPDCurve::DeletePDCurve(curve);
        return;
    }
    const std::string name = "Portfolio Value Curve for " + FileName(m_portfolio.GetFilePath(), false).substr(0, 255);
    curve->SetName(name.c_str());
    curve->SetCurveType(PDCT_PORTFOLIO_VALUE);
    curve->SetColour(thePreferences.GetPriceCrvColour(), false);
    CKelvaneDoc* doc = OpenCurveInNewChart(curve, nullptr);
    if (doc == nullptr) {
        CPDCurve::DeletePDCurve(curve);
        return;
    }
    // release() passes each marker to the document. When the box is not ticked the markers stay in
    // `chart` and go with it at the end of this method.
    if (ask.GetFirstCheck())
        for (auto& marker : chart.markers)
            doc->AddMarker(marker.release());
    const std::string date = m_format.Date(m_valuationDate);
    std::string text = FormattedText(ask.GetSecondCheck() ? "No. shares (current holdings): %d\r\n" : "No. shares: %d\r\n",
        chart.securityCount);
    text += "Valuation date: " + date + "\r\nCurrent total value: " + m_format.Money(chart.value)
        + "\r\nTotal cost: " + m_format.Money(chart.totalBought) + "\r\nTotal sold: " + m_format.Money(chart.totalSold);
    // The flag decides and not the amount, so a cash value of 0 is still shown when hasCash is
    // set.
    if (chart.hasCash)
        text += "\r\nCash value on " + date + ": " + m_format.Money(chart.cash);
    if (chart.hasDividends)
        text += "\r\nTotal of dividends on " + date + ": " + m_format.Money(chart.dividends);
    AddTextBox(*doc, text, 20);
    if (CKelvaneView* view = doc->GetFirstView()) {
        view->SetLogScale(false);
        view->SetShowKey(1);
        view->SetPortfolioChart(true);
        view->LayOutAsPortfolioValueChart();
        view->Invalidate();
    }
    doc->Modify(false);
    FocusSelectedList();
    MakeWayForChart();
}

// Puts a curve for each listed holding, and on request cash and dividends, into one document.
// Holdings without a record or a price curve are left out, and if no curve could be placed there
// is no chart and this window stays.
void CPortfolioManagerDlg::OnChartAll()
{
    if (m_holdings->GetRowCount() == 0) {
        ShowNoHoldings();
        FocusSelectedList();
        return;
    }
    CSingleCheckDlg ask(this, "Portfolio Chart All", "Include cash and dividend curves", false);
    if (ask.ShowModal() != wxID_OK) {
        FocusSelectedList();
        return;
    }
    CKelvaneDoc* doc = nullptr;
    // Takes over the curve in every case. The first one opens the chart and later ones join it; if
    // opening fails the curve is deleted and `doc` stays null, so the next curve tries again.
    const auto place = [&doc](CPDCurve* curve, uint32_t colour) {
        curve->SetColour(colour, false);
        if (doc != nullptr) {
            doc->AddCurve(curve);
        } else if ((doc = OpenCurveInNewChart(curve, nullptr)) == nullptr) {
            CPDCurve::DeletePDCurve(curve);
        }
    };
    for (long row = 0; row < m_holdings->GetRowCount(); ++row) {
        // The list keeps the purchase's transaction id as row data, so a row is found again
        // however the list is ordered.
        const CPMSRecord* buy = m_portfolio.FindBuyByTransactionID(static_cast<int>(m_holdings->GetRowData(row)));
        CPDCurve* curve = buy ? GetCurveForCode(buy->GetCode()) : nullptr;
        if (curve == nullptr)
            continue;
        double factor = 1.0;
        if (m_priceFactors.GetFactor(buy->GetCode(), &factor))
            curve->ScalePriceValues(factor);
        curve->SetCurveType(PDCT_CHART_ALL);
        // Truncated before the purchase date is compared, so EndDateInt below is the end of the
        // shortened curve.
        curve->TruncateCurve(m_valuationDate);
        const int bought = CDate(buy->GetTransactionDate()).ToIntValue();
        // Cuts off the days before the purchase, but only if that date lies strictly inside the
        // curve. For a curve over days 100 to 200, a purchase on day 150 leaves 150 to 200; one on
        // day 100 or earlier leaves nothing to cut, and one on day 200 or later keeps the whole
        // curve.
        if (curve->Size() > 0 && curve->StartDateInt() < bought && bought < curve->EndDateInt()) {
            // CutCurve returns a separate curve, so the long one is deleted. If it returns null,
            // the long curve is charted instead.
            if (CPDCurve* cut = curve->CutCurve(CDate(buy->GetTransactionDate()), curve->EndDate())) {
                CPDCurve::DeletePDCurve(curve);
                curve = cut;
            }
        }
        // Only the first row gets the price colour from the preferences. If that row has no curve,
        // the others still take theirs from the running sequence.
        place(curve,
            row == 0 ? static_cast<ChartColour>(thePreferences.GetPriceCrvColour())
                     : NextChartCurveColour(kLightCurveColour));
    }
    if (ask.GetCheck()) {
        // Both curves are made before the loop begins, and either may be null. If no holding had a
        // curve, the first of these opens the chart.
        for (CPDCurve* curve : { m_portfolio.MakeCashCurve(m_valuationDate, false),
                 m_portfolio.MakeDividendCurve(m_valuationDate, false) })
            if (curve != nullptr)
                place(curve, NextChartCurveColour(kLightCurveColour));
    }
    if (doc != nullptr) {
        const std::string title = "Chart of All Securities In Portfolio "
            + FileName(m_portfolio.GetFilePath(), true).substr(0, 99) + " on " + m_format.Date(m_valuationDate);
        // The curves were added in the order of the list, which need not be the order of their
        // first days.
        doc->MoveEarliestCurveFirst();
        if (CKelvaneView* view = doc->GetFirstView()) {
            // Prices of many securities, with cash that may be negative, share one linear axis.
            view->SetLogScale(false);
            view->SetPortfolioChart(true);
            view->SetChartTitle(title.c_str());
            view->SetShowKey(1);
            // The full range comes first, because the next call fits the values to the dates then
            // displayed.
            view->SetFullRange();
            view->FitValueRangeToDisplayedDates();
            view->Invalidate();
        }
        doc->Modify(false);
        doc->SetChartName(title);
    }
    FocusSelectedList();
    if (doc != nullptr)
        MakeWayForChart();
}
