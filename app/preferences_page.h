#pragma once
// A page of the preferences sheet: a panel that edits thePreferences. Clicks
// change the settings at once; typed fields are handed over by
// TransferFromControls, which the sheet calls before it saves or previews.

#include <wx/panel.h>

#include "shell/preferences_dlg.h"

class CPreferencesSheet;
class wxButton;
class wxCheckBox;
class wxSizer;

class CPreferencesPage : public wxPanel {
public:
    CPreferencesPage(CPreferencesSheet& sheet, wxWindow* parent);

    virtual void TransferFromControls() { }

protected:
    CPreferencesSheet& Sheet() { return m_sheet; }
    // A check box that sets the setting to `on` when ticked, else 0.
    wxCheckBox* AddSettingCheck(wxWindow* parent, wxSizer* sizer, const char* label,
        CPreferencesDlg::IntSetting setting, int on = 1, int id = -1);
    // "Preview": the open charts show the settings; greyed when the sheet was
    // opened outside a chart view.
    wxButton* AddPreviewButton(wxWindow* parent, wxSizer* sizer, int id);
    // F1 on the page opens the help topic, or the help's index for none.
    void ShowHelpOnF1(const char* topic = nullptr);

private:
    CPreferencesSheet& m_sheet;
};
