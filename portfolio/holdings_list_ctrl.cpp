/*
 * Shows the holdings and passes the user's commands on them to the portfolio manager window. Fill
 * puts in the rows and keeps a copy of each holding under its item data, which is also the number
 * the window's commands take. Sorting compares those copies rather than the texts on screen, then
 * works out the red rows again. The menu commands are bound once, in the constructor, and act on
 * the row selected when they run.
 */
#include "portfolio/holdings_list_ctrl.h"

#include <wx/menu.h>

#include "portfolio/portfolio_list_sort.h"
#include "portfolio/portfolio_manager_dlg.h"

CCustomListCtrlPMSHoldings::CCustomListCtrlPMSHoldings(CPortfolioManagerDlg& owner, wxWindow* parent, int id)
    : CReportListCtrl(parent, id)
    , m_owner(owner)
{
    Bind(wxEVT_LIST_COL_CLICK, [this](wxListEvent& event) { SortByColumn(event.GetColumn()); });
    Bind(wxEVT_LIST_ITEM_ACTIVATED, [this](wxListEvent& event) {
        m_owner.ChartHolding(static_cast<int>(GetRowData(event.GetIndex())));
    });
    Bind(wxEVT_CONTEXT_MENU, &CCustomListCtrlPMSHoldings::OnContextMenu, this);
    // Wraps a command so that it runs only while a row is selected. The returned handler outlives
    // this constructor, so it holds the function pointer by value.
    const auto onSelected = [this](void (*run)(CPortfolioManagerDlg&, const CReportListCtrl&, long)) {
        return [this, run](wxCommandEvent&) {
            const long row = GetSelectedRow();
            if (row >= 0)
                run(m_owner, *this, row);
        };
    };
    Bind(wxEVT_MENU, onSelected([](CPortfolioManagerDlg& o, const CReportListCtrl& l, long row) {
        o.ChartHolding(static_cast<int>(l.GetRowData(row)));
    }), kDisplayChartId);
    Bind(wxEVT_MENU, onSelected([](CPortfolioManagerDlg& o, const CReportListCtrl& l, long row) {
        o.SellHolding(l.GetRowText(row, 1), static_cast<int>(l.GetRowData(row)));
    }), kSellId);
    Bind(wxEVT_MENU, onSelected([](CPortfolioManagerDlg& o, const CReportListCtrl&, long) { o.OnFurtherInformation(); }),
        kFurtherInformationId);
    Bind(wxEVT_MENU, onSelected([](CPortfolioManagerDlg& o, const CReportListCtrl& l, long row) {
        o.EditPriceFactor(l.GetRowText(row, 1), static_cast<int>(l.GetRowData(row)), row);
    }), kEditPriceFactorId);
}

void CCustomListCtrlPMSHoldings::Fill(const std::vector<HoldingRow>& rows)
{
    DeleteAllRows();
    m_shown.clear();
    for (const HoldingRow& row : rows) {
        const long index = AddRow(row.itemData, { row.texts.begin(), row.texts.end() });
        if (row.textColour)
            SetRowTextColour(index, *row.textColour);
        // Item data 0 is shared by the rows that are no holdings, so it cannot serve as a key.
        if (row.itemData != 0)
            m_shown.insert_or_assign(row.itemData, row);
    }
}

void CCustomListCtrlPMSHoldings::SortByColumn(int column)
{
    CReportListCtrl::SortByColumn(
        column,
        [this, column](long a, long b) {
            // A row without a kept copy compares as equal to any other.
            const auto x = m_shown.find(a);
            const auto y = m_shown.find(b);
            return x != m_shown.end() && y != m_shown.end() ? CompareHoldings(x->second, y->second, column) : 0;
        },
        [](long itemData) { return itemData != 0; });
    RecolourStopLossRows();
}

void CCustomListCtrlPMSHoldings::RecolourStopLossRows()
{
    // Old colours go first: they belong to row positions, which now hold other holdings.
    ClearRowColours();
    for (long row = 0; row < GetRowCount(); ++row)
        if (IsAtOrBelowStopLoss(GetRowText(row, 4), GetRowText(row, 5)))
            SetRowTextColour(row, kHoldingBelowStopLossColour);
}

void CCustomListCtrlPMSHoldings::OnContextMenu(wxContextMenuEvent&)
{
    const long row = GetSelectedRow();
    if (row < 0)
        return;
    // Done before the check below, so the window's buttons follow the selection on a cash or
    // dividends row too, where no menu opens.
    m_owner.UpdateButtons();
    if (GetRowData(row) == 0)
        return;
    wxMenu menu;
    menu.Append(kDisplayChartId, "&Display Chart");
    menu.Append(kSellId, "&Sell");
    menu.Append(kFurtherInformationId, "Further Information...");
    menu.Append(kEditPriceFactorId, "Edit Price &Factor");
    PopupMenu(&menu);
}
