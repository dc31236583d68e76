#pragma once
// The portfolio manager's holdings list: one row per holding, then the cash
// and dividends rows (item data 0), which stay in place when a column sorts
// the holdings by the figures their rows show. A sort drops the row shading
// and colours red the rows at or below their stop loss. Its context menu and
// double click run the window's holding commands.

#include <unordered_map>
#include <vector>

#include "portfolio/portfolio_rows.h"
#include "shell/report_list_ctrl.h"

class CPortfolioManagerDlg;

class CCustomListCtrlPMSHoldings : public CReportListCtrl {
public:
    enum { kDisplayChartId = 22813, kSellId = 22911, kFurtherInformationId = 23020, kEditPriceFactorId = 23051 };
    static constexpr const char* kColumnTitles[] = { "Name                                      ", "Code        ",
        "Number    ", "Purchase Price", "Stop Loss (%loss)", "Current Price                        ",
        "% Change", "Purchase Date", "Purchase Cost  ", "Current Value    ", "Price Factor                  " };

    CCustomListCtrlPMSHoldings(CPortfolioManagerDlg& owner, wxWindow* parent, int id);

    // Shows these rows in place of the list's.
    void Fill(const std::vector<HoldingRow>& rows);
    void SortByColumn(int column);
    void RecolourStopLossRows();

private:
    void OnContextMenu(wxContextMenuEvent& event);

    CPortfolioManagerDlg& m_owner;
    // The holdings shown, by item data, for the sort.
    std::unordered_map<long, HoldingRow> m_shown;
};
