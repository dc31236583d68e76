#pragma once
// The portfolio manager's transactions list: one row per record that passes
// the window's filter, item data its record id. Its context menu offers Delete
// and Modify; the Delete and Backspace keys ask the window to delete.

#include "shell/report_list_ctrl.h"

class CPortfolioManagerDlg;

class CCustomListCtrlPMSTransactions : public CReportListCtrl {
public:
    enum { kDeleteId = 22814, kModifyId = 22815, kCommentColumn = 8 };
    static constexpr const char* kColumnTitles[] = { "Name                                      ", "Code        ",
        "Transaction   ", "Number   ", "Price     ", "Date           ", "Time     ", "Total Value        ",
        "Comment" };

    CCustomListCtrlPMSTransactions(CPortfolioManagerDlg& owner, wxWindow* parent, int id);

    void SortByColumn(int column);

private:
    void OnContextMenu(wxContextMenuEvent& event);
    void OnKeyDown(wxKeyEvent& event);

    CPortfolioManagerDlg& m_owner;
};
