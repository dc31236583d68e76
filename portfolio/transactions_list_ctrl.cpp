/*
 * Connects the list's mouse, keyboard and menu events to the portfolio manager window, which does
 * the modifying and deleting itself. Rows are identified by their item data, the record id, since
 * sorting changes their positions.
 */
#include "portfolio/transactions_list_ctrl.h"

#include <wx/menu.h>

#include "portfolio/portfolio_list_sort.h"
#include "portfolio/portfolio_manager_dlg.h"

CCustomListCtrlPMSTransactions::CCustomListCtrlPMSTransactions(CPortfolioManagerDlg& owner, wxWindow* parent, int id)
    : CReportListCtrl(parent, id)
    , m_owner(owner)
{
    Bind(wxEVT_LIST_COL_CLICK, [this](wxListEvent& event) { SortByColumn(event.GetColumn()); });
    Bind(wxEVT_LIST_ITEM_ACTIVATED, [this](wxListEvent& event) {
        m_owner.ModifyTransaction(static_cast<int>(GetRowData(event.GetIndex())), event.GetIndex());
    });
    Bind(wxEVT_CONTEXT_MENU, &CCustomListCtrlPMSTransactions::OnContextMenu, this);
    Bind(wxEVT_KEY_DOWN, &CCustomListCtrlPMSTransactions::OnKeyDown, this);
    Bind(wxEVT_MENU, [this](wxCommandEvent&) { m_owner.OnDeleteTransaction(); }, kDeleteId);
    Bind(wxEVT_MENU,
        [this](wxCommandEvent&) {
            // The command may arrive with no row selected, which gives a negative index and is
            // ignored.
            const long row = GetSelectedRow();
            if (row >= 0)
                m_owner.ModifyTransaction(static_cast<int>(GetRowData(row)), row);
        },
        kModifyId);
}

void CCustomListCtrlPMSTransactions::SortByColumn(int column)
{
    const CPortfolio& portfolio = m_owner.GetPortfolio();
    CReportListCtrl::SortByColumn(
        column,
        [&portfolio, column](long a, long b) {
            // The sort passes the item data of two rows, so a and b are record ids and not row
            // positions.
            return CompareTransactions(portfolio, column, static_cast<int>(a), static_cast<int>(b));
        },
        {});
}

void CCustomListCtrlPMSTransactions::OnContextMenu(wxContextMenuEvent&)
{
    if (GetSelectedRow() < 0)
        return;
    // Brings the window's buttons in line with the selection before the menu opens.
    m_owner.UpdateButtons();
    wxMenu menu;
    menu.Append(kDeleteId, "&Delete");
    menu.Append(kModifyId, "&Modify");
    PopupMenu(&menu);
}

void CCustomListCtrlPMSTransactions::OnKeyDown(wxKeyEvent& event)
{
    // The deletion is put off until this key event has been handled, so the rows do not change
    // under the list while it is still processing the key.
    if (event.GetKeyCode() == WXK_DELETE || event.GetKeyCode() == WXK_BACK)
        CallAfter([this] { m_owner.OnDeleteTransaction(); });
    // Lets the list's own key handling, such as moving the selection, go on.
    event.Skip();
}
