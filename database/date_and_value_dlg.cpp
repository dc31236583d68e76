/*
 * Takes a date and a value, either adding points to a curve one by one or handing a single pair
 * back. The controls are made on the first ShowModal, not in the constructor, so the setters can
 * shape them beforehand. Add and OnOk both read the typed date and pass the value through
 * TypedValue; a refusal goes to the status line and leaves the dialog open. Add changes the curve
 * at once, while OnOk only stores the pair for the getters.
 */
#include "database/date_and_value_dlg.h"

#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/utils.h>

#include "database/database_host.h"
#include "database/date_text.h"
#include "database/dialog_button_row.h"
#include "database/edit_data_list.h"
#include "foundation/ui/cp1252_text.h"
#include "pricedata/cpdcurve.h"
#include "shell/cust_date_time_ctrl.h"
#include "shell/cust_edit_ctrl.h"
#include "shell/numeric_text.h"

CDateAndValueDlg::CDateAndValueDlg(wxWindow* parent, const std::string& caption, CPDCurve* curve, Added added)
    : wxDialog(parent, wxID_ANY, FromCp1252(caption))
    , m_curve(curve)
    , m_added(std::move(added))
    , m_initialCount(curve != nullptr ? curve->Size() : 0)
{
}

int CDateAndValueDlg::ShowModal()
{
    Open();
    return wxDialog::ShowModal();
}

void CDateAndValueDlg::Open()
{
    // A second ShowModal reuses the existing controls, so a later SetDate or HideAddButton no
    // longer changes what they show.
    if (m_opened)
        return;
    m_opened = true;
    auto* column = new wxBoxSizer(wxVERTICAL);
    auto* grid = new wxFlexGridSizer(2, wxSize(8, 6));
    grid->Add(new wxStaticText(this, wxID_ANY, "Date:"), wxSizerFlags().CenterVertical());
    m_picker = new CCustDateTimeCtrl(this, wxID_ANY);
    grid->Add(m_picker);
    grid->Add(new wxStaticText(this, wxID_ANY, "Value:"), wxSizerFlags().CenterVertical());
    m_valueEdit = new CCustEditCtrl(this, wxID_ANY);
    m_valueEdit->SetPositiveOnly(true);
    grid->Add(m_valueEdit);
    column->Add(grid, wxSizerFlags().Border());
    m_status = new wxStaticText(this, wxID_ANY, wxString(), wxDefaultPosition, wxSize(320, -1));
    column->Add(m_status, wxSizerFlags().Expand().Border(wxLEFT | wxRIGHT));
    m_add = new wxButton(this, wxID_ANY, "&Add");
    wxButton* ok = AddButtonRowAndFit(this, column, m_add);

    // With a curve the next point follows its last, else the latest weekday; the value of the last
    // row stays as a start.
    CDate shown = m_date;
    // A date given through SetDate counts only without a curve, and then only if it is valid.
    if (m_curve != nullptr && m_curve->Size() > 0) {
        shown = m_curve->EndDate();
        shown.SetAtNextNonWeekendDay();
    } else if (m_curve != nullptr || !shown.Valid()) {
        shown.SetLatestWeekDay();
    }
    m_picker->SetDate(shown);
    if (m_value > 0)
        m_valueEdit->ChangeValue(TwoDecimals(m_value));
    // Enter presses the default button: Add when points go into a curve, otherwise OK.
    if (m_hideAdd || m_curve == nullptr) {
        m_add->Hide();
        ok->SetDefault();
    } else {
        m_add->SetDefault();
    }
    m_add->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { Add(); });
    ok->Bind(wxEVT_BUTTON, &CDateAndValueDlg::OnOk, this);
    Bind(wxEVT_BUTTON, &CDateAndValueDlg::OnCancel, this, wxID_CANCEL);
    Layout();
    Fit();
    CentreOnParent();
    m_valueEdit->SetFocus();
    m_valueEdit->SelectAll();
}

std::optional<double> CDateAndValueDlg::TypedValue() const
{
    // The preset shows two decimals; left as shown it stands for the exact value.
    const std::string text = ToCp1252(m_valueEdit->GetValue());
    // With a preset of 12.3456 the box shows 12.35, and leaving it so returns 12.3456 rather than
    // the rounded figure. Typing 12.36 falls through to the parser.
    if (m_value > 0 && text == TwoDecimals(m_value))
        return m_value;
    // A value below zero is a number, which the checks refuse in their own words.
    if (text.find_first_not_of(' ') == std::string::npos)
        return 0.0;
    // Empty when the text is not a number, which callers must test before using the value.
    return ParseNumericText(text);
}

void CDateAndValueDlg::RefuseNotANumber()
{
    Refuse(NotANumberMessage("value", ToCp1252(m_valueEdit->GetValue())));
}

int CDateAndValueDlg::AddedCount() const
{
    // The difference from the size at construction: a curve that had 250 points and now has 253
    // gives 3.
    return m_curve != nullptr ? m_curve->Size() - m_initialCount : 0;
}

void CDateAndValueDlg::Refuse(const std::string& problem)
{
    wxBell();
    m_status->SetLabel(LabelFromCp1252(problem));
    // The next value typed replaces the refused one.
    m_valueEdit->SetFocus();
    // Selecting the whole text is what lets the next keystroke replace it.
    m_valueEdit->SelectAll();
}

void CDateAndValueDlg::Add()
{
    if (m_curve == nullptr)
        return Refuse("Value must be greater than zero");
    const DateFormatSpecifier order = ReadUserDateFormat();
    // Typed text must be taken over before GetDate, or the date read could be the one from before
    // the typing.
    m_picker->TakeTypedText();
    const CDate date = m_picker->GetDate();
    const std::optional<double> typed = TypedValue();
    if (!typed)
        return RefuseNotANumber();
    const double value = *typed;
    // Whether the date is already in the curve is looked up before AddPoint, while the answer
    // still concerns the older points alone.
    std::string problem = CheckDateAndValue(date, value, m_curve->DateExists(date), order);
    if (!problem.empty())
        return Refuse(problem);
    if (m_curve->AddPoint(date, value) != 0)
        return;
    // A point before the last would leave the curve out of order for the next check.
    m_curve->SortInDateOrder();
    // The picker moves on from the date just added, not from the end of the curve, so filling a
    // gap can continue from there.
    CDate next = date;
    next.SetAtNextNonWeekendDay();
    m_picker->SetDate(next);
    m_status->SetLabel(LabelFromCp1252(AddedText(date, value, order)));
    // Calling an empty std::function throws, so the callback is optional only through this test.
    // It runs after the point is in the curve and sorted.
    if (m_added)
        m_added(date, value);
    m_valueEdit->SetFocus();
    m_valueEdit->SelectAll();
}

void CDateAndValueDlg::OnOk(wxCommandEvent&)
{
    m_picker->TakeTypedText();
    const CDate date = m_picker->GetDate();
    const std::optional<double> typed = TypedValue();
    if (!typed)
        return RefuseNotANumber();
    const double value = *typed;
    // Without a check any number is accepted here, including the 0 that stands for an empty box.
    if (m_check) {
        std::string problem = m_check(date, value);
        if (!problem.empty())
            return Refuse(problem);
    }
    // Stored only after the checks pass, so a refused entry leaves the earlier date and value in
    // place.
    m_date = date;
    m_value = value;
    EndModal(wxID_OK);
}

void CDateAndValueDlg::OnCancel(wxCommandEvent& event)
{
    // Points added here are dropped by the caller on Cancel: ask before losing them.
    const int added = AddedCount();
    // With nothing added the question is skipped. No is the default answer, and any reply but Yes
    // keeps the dialog open.
    if (added > 0
        && GetDatabaseHost().MessageBox("Are you sure you want to cancel?\n" + std::to_string(added)
                   + " new points have been added.",
               GetDatabaseHost().ApplicationName(), wxYES_NO | wxNO_DEFAULT | wxICON_QUESTION, this)
            != wxYES)
        return;
    // Skipping passes the event on to wxDialog, which does the actual closing.
    event.Skip();
}
