/*
 * Builds the controls that pages share, a check box tied to one integer setting and a button that
 * runs the sheet's preview, and hands each back after adding it to the sizer.
 */
#include "app/preferences_page.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/sizer.h>

#include "app/preferences_sheet.h"

CPreferencesPage::CPreferencesPage(CPreferencesSheet& sheet, wxWindow* parent)
    : wxPanel(parent)
    , m_sheet(sheet)
{
}

wxCheckBox* CPreferencesPage::AddSettingCheck(
    wxWindow* parent, wxSizer* sizer, const char* label, CPreferencesDlg::IntSetting setting, int on, int id)
{
    auto* check = new wxCheckBox(parent, id, label);
    check->SetValue(thePreferences.Get(setting) != 0);
    // The handler holds copies of setting and on, as it runs after this call has returned. With on
    // = 4 a tick stores 4 and clearing stores 0.
    check->Bind(wxEVT_CHECKBOX, [setting, on](wxCommandEvent& event) {
        thePreferences.Set(setting, event.IsChecked() ? on : 0);
    });
    sizer->Add(check, 0, wxALL, 3);
    return check;
}

wxButton* CPreferencesPage::AddPreviewButton(wxWindow* parent, wxSizer* sizer, int id)
{
    auto* button = new wxButton(parent, id, "Preview");
    button->Enable(!m_sheet.OpenedOutsideChart());
    button->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { m_sheet.Preview(); });
    sizer->Add(button, 0, wxALL, 3);
    return button;
}
