#pragma once
// The modal dialog "Manual Data Input": lists the manual-data files and makes,
// shows as a chart, edits and deletes them. On closing, the program's manual
// data are read again from the folder, so changes count at once. Its logic is
// ManualInputSelect.

#include <functional>
#include <string>
#include <wx/dialog.h>

#include "database/manual_input_select.h"
#include "foundation/dlg_showing_indicator.h"

class wxButton;
class wxListCtrl;
class wxStaticText;

class CManualInputSelectDlg : public wxDialog {
public:
    // Asks for a new security's name and code; false when the user gave up.
    using AskNameAndCode = std::function<bool(wxWindow* parent, std::string* name, std::string* code)>;

    explicit CManualInputSelectDlg(wxWindow* parent);

    int ShowModal() override;

    // For the tests: what the user works.
    void SetNameAndCodeQuestion(AskNameAndCode ask) { m_ask = std::move(ask); }
    wxListCtrl* List() const { return m_list; }
    wxStaticText* Info() const { return m_info; }
    wxButton* DisplayButton() const { return m_display; }
    wxButton* EditButton() const { return m_edit; }
    wxButton* DeleteButton() const { return m_delete; }
    void Select(int row);
    void New();
    void Edit();
    void Delete();
    void Display();

private:
    void Open();
    void FillList();
    void SetRow(int index, bool insert);
    // The chosen entry's file as a new curve; null (said to the user) when it cannot be read.
    CPDCurve* ReadSelected(int flags, int* row);
    void OnSelectionChanged();
    void ShowInfo(const std::string& name, const CPDCurve& curve);
    void Tell(const std::string& message);

    ManualInputSelect m_files;
    AskNameAndCode m_ask;
    bool m_opened = false;
    wxListCtrl* m_list = nullptr;
    wxStaticText* m_info = nullptr;
    wxButton* m_edit = nullptr;
    wxButton* m_delete = nullptr;
    wxButton* m_display = nullptr;
    CDlgShowingIndicator m_showing;
};
