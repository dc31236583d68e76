#pragma once
// A page of the preferences sheet: a panel that edits thePreferences. Clicks
// change the settings at once; typed fields are handed over by
// TransferFromControls, which the sheet calls before it saves or previews.

#include <optional>
#include <string>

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
    // What F1 opens while the page shows: its topic, empty for the help's
    // index; none for a page without help.
    const std::optional<std::string>& HelpTopic() const { return m_helpTopic; }
    // The page comes to the front: texts that hang on another page's settings
    // are shown as those now stand.
    virtual void OnShown() { }

protected:
    CPreferencesSheet& Sheet() { return m_sheet; }
    // A check box that sets the setting to `on` when ticked, else 0.
    wxCheckBox* AddSettingCheck(wxWindow* parent, wxSizer* sizer, const char* label,
        CPreferencesDlg::IntSetting setting, int on = 1, int id = -1);
    // "Preview": the open charts show the settings; greyed when the sheet was
    // opened outside a chart view.
    wxButton* AddPreviewButton(wxWindow* parent, wxSizer* sizer, int id);
    // F1 on the page opens the help topic, or the help's index for none.
    void ShowHelpOnF1(const char* topic = nullptr) { m_helpTopic = topic ? topic : ""; }

private:
    CPreferencesSheet& m_sheet;
    std::optional<std::string> m_helpTopic;
};
