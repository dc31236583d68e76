/*
 * Shows a modal window in which a chosen security and day give a closing price. Choosing a
 * security, changing the date or pressing Return in the date all end in LookUp, which reads the
 * controls afresh and puts the sentence from PriceLookupText in the result label. The two
 * read-only boxes are the only place where the chosen code and name are kept. The button that
 * lists all the data works from the same boxes and fetches a curve of its own for the list.
 */
#include "database/price_lookup_dlg.h"

#include <memory>
#include <wx/button.h>
#include <wx/dateevt.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "database/database_host.h"
#include "database/information_reports.h"
#include "database/price_access.h"
#include "database/price_lookup.h"
#include "database/select_companies_dlg.h"
#include "foundation/ui/cp1252_text.h"
#include "pricedata/cpdcurve.h"
#include "shell/cust_date_time_ctrl.h"

CPriceLookupDlg::CPriceLookupDlg(wxWindow* parent)
    : wxDialog(parent, wxID_ANY, "Price Look Up")
{
    auto* column = new wxBoxSizer(wxVERTICAL);
    auto* security = new wxStaticBoxSizer(wxVERTICAL, this, "Security name and code");
    m_name = new wxTextCtrl(security->GetStaticBox(), wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize,
        wxTE_READONLY);
    // Kept off the group's frame, which the theme draws over its inner edge.
    const wxSizerFlags inFrame = wxSizerFlags().Expand().Border(wxLEFT | wxRIGHT | wxBOTTOM);
    security->Add(m_name, inFrame);
    auto* codeRow = new wxBoxSizer(wxHORIZONTAL);
    m_code = new wxTextCtrl(security->GetStaticBox(), wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize,
        wxTE_READONLY);
    codeRow->Add(m_code, wxSizerFlags(1));
    auto* select = new wxButton(security->GetStaticBox(), wxID_ANY, "Select...");
    codeRow->Add(select, wxSizerFlags().Border(wxLEFT));
    security->Add(codeRow, inFrame);
    column->Add(security, wxSizerFlags().Expand().Border());

    auto* dateRow = new wxBoxSizer(wxHORIZONTAL);
    dateRow->Add(new wxStaticText(this, wxID_ANY, "Date:"), wxSizerFlags().CenterVertical().Border(wxRIGHT));
    m_picker = new CCustDateTimeCtrl(this, wxID_ANY);
    dateRow->Add(m_picker);
    column->Add(dateRow, wxSizerFlags().Border(wxLEFT | wxRIGHT));
    // The label starts empty, so its width is fixed at 320 to make the fitted dialog leave room
    // for the answers set later.
    m_result = new wxStaticText(this, wxID_ANY, wxString(), wxDefaultPosition, wxSize(320, -1));
    column->Add(m_result, wxSizerFlags().Expand().Border());

    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    m_displayAll = new wxButton(this, wxID_ANY, "&Display All Data");
    buttons->Add(m_displayAll);
    buttons->AddStretchSpacer();
    buttons->Add(new wxButton(this, wxID_CANCEL, "Close"));
    column->Add(buttons, wxSizerFlags().Expand().Border());
    SetSizerAndFit(column);

    // The date and range are set before the handlers below are bound, so filling the picker cannot
    // start a look-up. Without a price database the pointer is null and the picker keeps its own
    // starting date.
    if (const CDate* latest = GetLatestDataDay())
        m_picker->SetDate(*latest);
    m_picker->SetRangeToDatabase(GetEarliestDataDay(), GetLatestDataDay());
    // There is nothing to list until SetSecurity has filled the boxes and enabled the button.
    m_displayAll->Disable();
    select->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { Select(); });
    m_displayAll->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { DisplayAllData(); });
    m_picker->Bind(wxEVT_DATE_CHANGED, [this](wxDateEvent&) { LookUp(); });
    // Return in the date looks the price up (the dialog has no default button
    // to press); without a security it asks for one first.
    m_picker->Bind(wxEVT_TEXT_ENTER, [this](wxCommandEvent&) {
        if (m_code->IsEmpty())
            Select();
        else
            LookUp();
    });
    CentreOnParent();
}

// Fills the boxes and then looks the price up at once for the day already in the picker.
// ChangeValue, unlike SetValue, sends no text event.
void CPriceLookupDlg::SetSecurity(const std::string& code, const std::string& name)
{
    if (!code.empty())
        m_code->ChangeValue(FromCp1252(code));
    if (!name.empty())
        m_name->ChangeValue(FromCp1252(name));
    m_displayAll->Enable();
    LookUp();
}

void CPriceLookupDlg::Select()
{
    CSelectCompaniesDlg select(this);
    select.SetSingleSelection();
    if (select.ShowModal() == wxID_OK)
        SetSecurity(select.GetSelectedCode(), select.GetSelectedName());
}

// The boxes hold wxString text while the price functions take Windows-1252 bytes, so the text is
// converted on the way in and the answer on the way out.
void CPriceLookupDlg::LookUp()
{
    const std::string answer = PriceLookupText(
        ToCp1252(m_code->GetValue()), ToCp1252(m_name->GetValue()), m_picker->GetDate(), ReadUserDateFormat());
    // An empty answer means that no security is chosen and the day is a weekday; the label then
    // keeps what it showed.
    if (!answer.empty())
        m_result->SetLabel(LabelFromCp1252(answer));
}

void CPriceLookupDlg::DisplayAllData()
{
    const std::string name = ToCp1252(m_name->GetValue());
    if (name.empty())
        return;
    // The converted code is a temporary that lives until the end of this statement, so its c_str()
    // must not be kept for later use.
    CPDCurve* curve = GetCurveForCode(ToCp1252(m_code->GetValue()).c_str());
    if (curve == nullptr)
        curve = GetCurveForName(name.c_str());
    if (curve == nullptr)
        return;
    ShowCurveDataList(this, curve, true);
    // The curve is the caller's to free on both ways of finding it, and must last until the list
    // has been shown.
    CPDCurve::DeletePDCurve(curve);
}

void ShowPriceLookupDialog()
{
    CPriceLookupDlg dialog(GetDatabaseHost().MainWindow());
    dialog.ShowModal();
}
