#pragma once
// The modal "Define Alert" dialog: the security of a watch-list entry, chosen
// from the security selection, and the kind, parameters and name of its alert.
// The caller reads the security and the alert after OK.

#include <string>

#include <wx/dialog.h>
#include <wx/timer.h>

#include "foundation/dlg_showing_indicator.h"
#include "monitoring/watch_record_editor.h"

class CWatchRecord;
class wxButton;
class wxChoice;
class wxStaticBox;
class wxTextCtrl;

class CSpecifyWatchRecordDlg : public wxDialog, private AlertParameterAsker {
public:
    enum {
        kSecurityNameId = 1315,
        kChooseSecurityId = 1316,
        kCodeId = 1317,
        kAlertTypeId = 1318,
        kParametersId = 1319,
        kAlertGroupId = 1320,
        kAlertNameId = 1321,
    };

    // A new entry: the security selection opens by itself shortly after the dialog.
    explicit CSpecifyWatchRecordDlg(wxWindow* parent);
    // An existing entry, with a copy of its alert.
    CSpecifyWatchRecordDlg(const CWatchRecord& entry, wxWindow* parent);

    const char* GetSecurityName() const { return m_editor.GetName().c_str(); }
    const char* GetCode() const { return m_editor.GetCode().c_str(); }
    // Null without an alert; the dialog keeps it, the caller stores a copy.
    const CPriceAlert* GetAlert() const { return m_editor.GetAlert(); }

    // What the buttons and the type list do (tests call them without clicks).
    void ChooseSecurity();
    void SelectAlertType(int kind);
    void RunParameters();

private:
    void CreateControls();
    // Shows the editor's state in the controls.
    void ShowState();
    // Once there is a security, typing starts on the alert kinds, never on the
    // read-only name or on OK, where Space would take an entry with no alert.
    void StartOnAlertKinds();
    void OnOk(wxCommandEvent& event);

    bool AskLevel(const std::string& explanation, double* value) override;
    bool AskAverage(
        const std::string& title, const std::string& explanation, int* period, int* type) override;

    CDlgShowingIndicator m_showing;
    WatchRecordEditor m_editor;
    wxTimer m_chooseTimer { this };
    wxTextCtrl* m_securityName = nullptr;
    wxTextCtrl* m_code = nullptr;
    wxStaticBox* m_alertGroup = nullptr;
    wxChoice* m_alertType = nullptr;
    wxButton* m_parameters = nullptr;
    wxTextCtrl* m_alertName = nullptr;
    wxButton* m_ok = nullptr;
};
