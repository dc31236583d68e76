#pragma once
// The modal dialog that edits the dated values and the code of one manual-data
// curve: rows are added (through CDateAndValueDlg), changed and removed, and OK
// makes the curve again from them. Its logic is EditDataList.

#include <string>
#include <wx/dialog.h>

#include "database/edit_data_list.h"
#include "foundation/dlg_showing_indicator.h"

class CPDCurve;
class wxButton;
class wxListCtrl;
class wxTextCtrl;

class CEditDataDlg : public wxDialog {
public:
    // The curve is the caller's; OK rebuilds it from the rows.
    CEditDataDlg(const std::string& caption, CPDCurve& curve, wxWindow* parent);

    int ShowModal() override;
    // After OK: whether anything was changed.
    bool Modified() const { return m_rows.Modified(); }

    // For the tests: what the user works.
    wxListCtrl* List() const { return m_list; }
    wxTextCtrl* CodeEdit() const { return m_codeEdit; }
    void Select(int row);
    void Add();
    void EditRow();
    void DeleteRow();

private:
    void Open();
    void FillList();
    void AppendRow(int index);
    void EnableRowButtons();
    void OnOk(wxCommandEvent& event);
    void OnCancel(wxCommandEvent& event);

    CPDCurve& m_curve;
    EditDataList m_rows;
    bool m_opened = false;
    wxListCtrl* m_list = nullptr;
    wxTextCtrl* m_codeEdit = nullptr;
    wxButton* m_edit = nullptr;
    wxButton* m_delete = nullptr;
    CDlgShowingIndicator m_showing;
};
