/*
 * Wraps the date control in an OK/Cancel dialog; the chosen day reaches m_date only in OnOk, so
 * after Cancel GetDate still returns the caller's date.
 */
#include "shell/date_time_pick_dlg.h"

#include <wx/sizer.h>

#include "foundation/ui/centre_cursor.h"
#include "shell/cust_date_time_ctrl.h"

CDateTimePickDlg::CDateTimePickDlg(
    const CDate& date, const char* time, wxWindow* parent, const CDate* first, const CDate* last)
    : wxDialog(parent, wxID_ANY, "Select Date")
    , m_date(date)
{
    // A null time leaves m_time empty.
    if (time)
        m_time.emplace(time);
    m_picker = new CCustDateTimeCtrl(this, kPickerId);
    // The range is set before the date, so the caller's date is clamped into it.
    m_picker->SetRangeToDatabase(first, last);
    m_picker->SetDate(date);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(m_picker, 0, wxALL | wxEXPAND, 12);
    sizer->Add(CreateSeparatedButtonSizer(wxOK | wxCANCEL), 0, wxALL | wxEXPAND, 12);
    SetSizerAndFit(sizer);
    Bind(wxEVT_BUTTON, &CDateTimePickDlg::OnOk, this, wxID_OK);
    CentreCursorOnControlWhenShown(this, wxID_OK);
}

void CDateTimePickDlg::OnOk(wxCommandEvent& event)
{
    // Text typed but not yet left counts.
    m_picker->TakeTypedText();
    m_date = m_picker->GetDate();
    // Lets wxDialog's own handler close the dialog, now that the date is stored.
    event.Skip();
}
