#pragma once
// The list window of the stop-loss and alert checks: a red heading, the rows
// of a warning list in columns sized to their texts, a button for the row's
// file and one for its chart (also on the row's right-click menu), the e-mail
// set-up, and Close. It may close itself after a time.

#include <functional>
#include <string>
#include <vector>

#include "monitoring/auto_dismiss_dlg.h"

class CWarningList;
class wxButton;
class wxListCtrl;
class wxListEvent;

class CWarningsDlg : public CAutoDismissDlgClass {
public:
    static constexpr int kListButtonId = 1309;
    static constexpr int kRowButtonId = 1310;
    static constexpr int kEmailSetupButtonId = 1403;
    static constexpr int kListId = 1000;
    // Gets the selected row's text (each cell followed by a tab) and its key.
    using Callback = std::function<void(const std::string& text, const std::string& key)>;

    // Gets a clicked column; gives the rows' indexes in their new order, or
    // nothing to leave the order as it is.
    using RowOrder = std::function<std::vector<int>(int column)>;

    CWarningsDlg(wxWindow* parent, const CWarningList& list);

    // With withoutSelection the list button works with no row selected (the
    // callback then gets empty texts).
    void SetListButton(Callback callback, const char* caption, bool withoutSelection = false);
    void SetRowButton(Callback callback, const char* caption);
    void HideEmailSetupButton();
    void SetRowOrder(RowOrder order) { m_rowOrder = std::move(order); }
    wxListCtrl* GetList() const { return m_list; }
    // The key of the row shown at a position, in the order shown.
    const std::string& GetShownRowKey(int position) const;

private:
    void FillList();
    void SortByColumn(int column);
    void UpdateButtons();
    // The two buttons' actions as a menu at the pointer.
    void ShowRowMenu();
    // Calls the callback with the selected row; nothing without one.
    void CallWithSelection(const Callback& callback);

    const CWarningList& m_rows;
    wxListCtrl* m_list = nullptr;
    wxButton* m_listButton = nullptr;
    wxButton* m_rowButton = nullptr;
    wxButton* m_emailButton = nullptr;
    std::vector<int> m_order;
    RowOrder m_rowOrder;
    bool m_listWithoutSelection = false;
    Callback m_listCallback;
    Callback m_rowCallback;
};
