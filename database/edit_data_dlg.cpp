/*
 * Lets the user edit one curve through a private copy of its rows, m_rows, so the caller's curve
 * stays as it was until OK. The constructor fills the copy, and the first ShowModal makes the
 * controls through Open. Row i of the list control is row i of m_rows, so each handler changes
 * both in step. OK writes the rows into the curve, and Cancel asks first when something was
 * changed.
 */
#include "database/edit_data_dlg.h"

#include <wx/button.h>
#include <wx/listctrl.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "database/database_host.h"
#include "database/date_and_value_dlg.h"
#include "database/dialog_button_row.h"
#include "database/list_rows.h"
#include "foundation/ui/cp1252_text.h"
#include "foundation/ui/list_header_scroll.h"
#include "pricedata/cpdcurve.h"

CEditDataDlg::CEditDataDlg(const std::string& caption, CPDCurve& curve, wxWindow* parent)
    : wxDialog(parent, wxID_ANY, FromCp1252(caption), wxDefaultPosition, wxDefaultSize,
        wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER)
    , m_curve(curve)
{
    m_rows.Fill(curve);
}

int CEditDataDlg::ShowModal()
{
    Open();
    return wxDialog::ShowModal();
}

void CEditDataDlg::Open()
{
    // A dialog shown again keeps its controls; without the flag a second set would be made over
    // the first.
    if (m_opened)
        return;
    m_opened = true;
    auto* column = new wxBoxSizer(wxVERTICAL);
    auto* top = new wxFlexGridSizer(2, wxSize(8, 6));
    top->Add(new wxStaticText(this, wxID_ANY, "Name:"), wxSizerFlags().CenterVertical());
    top->Add(
        new wxStaticText(this, wxID_ANY, LabelFromCp1252(m_rows.Name())), wxSizerFlags().CenterVertical());
    top->Add(new wxStaticText(this, wxID_ANY, "Code:"), wxSizerFlags().CenterVertical());
    m_codeEdit = new wxTextCtrl(this, wxID_ANY, FromCp1252(m_rows.Code()));
    m_codeEdit->SetMaxLength(static_cast<unsigned long>(CPDCurve::MaximumCodeLength()));
    m_codeEdit->ForceUpper();
    top->Add(m_codeEdit);
    column->Add(top, wxSizerFlags().Border());

    auto* middle = new wxBoxSizer(wxHORIZONTAL);
    m_list = new wxListCtrl(
        this, wxID_ANY, wxDefaultPosition, wxSize(260, 300), wxLC_REPORT | wxLC_SINGLE_SEL);
    KeepListHeaderWithRows(*m_list);
    m_list->AppendColumn("Date", wxLIST_FORMAT_LEFT, 120);
    m_list->AppendColumn("Price", wxLIST_FORMAT_RIGHT, 120);
    middle->Add(m_list, wxSizerFlags(1).Expand());
    auto* side = new wxBoxSizer(wxVERTICAL);
    auto* add = new wxButton(this, wxID_ANY, "&Add");
    m_edit = new wxButton(this, wxID_ANY, "&Edit");
    m_delete = new wxButton(this, wxID_ANY, "&Delete");
    for (wxButton* button : { add, m_edit, m_delete })
        side->Add(button, wxSizerFlags().Expand().Border(wxBOTTOM));
    middle->Add(side, wxSizerFlags().Border(wxLEFT));
    column->Add(middle, wxSizerFlags(1).Expand().Border(wxLEFT | wxRIGHT));
    // The row comes last because the call also fits the dialog to the column, which must hold
    // everything by then.
    wxButton* ok = AddButtonRowAndFit(this, column, nullptr);

    FillList();
    EnableRowButtons();
    add->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { Add(); });
    m_edit->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { EditRow(); });
    m_delete->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { DeleteRow(); });
    m_list->Bind(wxEVT_LIST_ITEM_SELECTED, [this](wxListEvent&) { EnableRowButtons(); });
    m_list->Bind(wxEVT_LIST_ITEM_DESELECTED, [this](wxListEvent&) { EnableRowButtons(); });
    m_list->Bind(wxEVT_LIST_ITEM_ACTIVATED, [this](wxListEvent&) { EditRow(); });
    // Bound only after the field has its first text, so opening the dialog does not count as a
    // change of the code.
    m_codeEdit->Bind(wxEVT_TEXT, [this](wxCommandEvent&) { m_rows.SetCode(ToCp1252(m_codeEdit->GetValue())); });
    ok->Bind(wxEVT_BUTTON, &CEditDataDlg::OnOk, this);
    // Bound on the dialog by id, so Escape and the title bar's close button, which wxDialog turns
    // into a Cancel click, reach the question too.
    Bind(wxEVT_BUTTON, &CEditDataDlg::OnCancel, this, wxID_CANCEL);
    CentreOnParent();
}

void CEditDataDlg::AppendRow(int index)
{
    const long row = m_list->InsertItem(index, FromCp1252(m_rows.DateText(index, ReadUserDateFormat())));
    m_list->SetItem(row, 1, FromCp1252(m_rows.ValueText(index)));
}

void CEditDataDlg::FillList()
{
    // Freeze holds back repainting while the rows are replaced and needs its Thaw at the end.
    m_list->Freeze();
    m_list->DeleteAllItems();
    for (int i = 0; i < m_rows.Size(); ++i)
        AppendRow(i);
    m_list->Thaw();
}

void CEditDataDlg::Select(int row)
{
    SelectRow(m_list, row);
    EnableRowButtons();
}

void CEditDataDlg::EnableRowButtons()
{
    // SelectedRow is negative when no row is selected, and then there is nothing to edit or
    // delete.
    const bool selected = SelectedRow(m_list) >= 0;
    m_edit->Enable(selected);
    m_delete->Enable(selected);
}

void CEditDataDlg::Add()
{
    // The add dialog gets a scratch curve made from the current rows, since m_curve may still hold
    // the points from before the edits.
    CPDCurve points(PDCT_PRICE);
    m_rows.Rebuild(points);
    // Taken before the dialog can append anything. With 10 rows and 3 added, Cancel goes back to
    // 10 rows and to the modified flag of this moment.
    const EditDataList::Mark mark = m_rows.GetMark();
    // Runs while the add dialog is still open. New rows go to the end whatever their date, which
    // keeps the two lists in step; Rebuild sorts them later.
    CDateAndValueDlg add(this, "Add", &points, [this](const CDate& date, double value) {
        m_rows.Append(date, value);
        AppendRow(m_rows.Size() - 1);
        m_list->EnsureVisible(m_rows.Size() - 1);
    });
    if (m_rows.Size() > 0)
        add.SetValue(m_rows.Row(m_rows.Size() - 1).value);
    if (add.ShowModal() != wxID_OK) {
        m_rows.RollBack(mark);
        // The added rows are on screen as well, so the list is filled again; that drops the
        // selection, hence the button update.
        FillList();
        EnableRowButtons();
    }
}

void CEditDataDlg::EditRow()
{
    const int row = SelectedRow(m_list);
    if (row < 0)
        return;
    const DateFormatSpecifier order = ReadUserDateFormat();
    CDateAndValueDlg edit(this, "Edit", nullptr, nullptr);
    edit.HideAddButton();
    edit.SetDate(m_rows.Row(row).date);
    edit.SetValue(m_rows.Row(row).value);
    // The checks of Add: the dialog stays open until the point passes them.
    EditDataList trial = m_rows;
    // The check works on a copy because Replace stores a point that passes. Trying it on m_rows
    // would change the rows even if the user then cancelled.
    edit.SetCheck([&trial, row, order](const CDate& date, double value) {
        return trial.Replace(row, date, value, order);
    });
    if (edit.ShowModal() != wxID_OK)
        return;
    m_rows.Replace(row, edit.GetDate(), edit.GetValue(), order);
    // The texts come from m_rows and not from the dialog, so the screen shows what is really held.
    m_list->SetItem(row, 0, FromCp1252(m_rows.DateText(row, order)));
    m_list->SetItem(row, 1, FromCp1252(m_rows.ValueText(row)));
}

void CEditDataDlg::DeleteRow()
{
    const int row = SelectedRow(m_list);
    if (row < 0)
        return;
    // Both removals use the same index, and the later rows move up by one in both lists.
    m_rows.Remove(row);
    m_list->DeleteItem(row);
    EnableRowButtons();
}

void CEditDataDlg::OnOk(wxCommandEvent&)
{
    // The curve is rebuilt before the modal loop ends, so the caller finds it finished when
    // ShowModal returns.
    m_rows.Rebuild(m_curve);
    EndModal(wxID_OK);
}

void CEditDataDlg::OnCancel(wxCommandEvent& event)
{
    // Returning without Skip swallows the click and keeps the dialog open. Skip passes it on to
    // wxDialog, which closes with the cancel result.
    if (m_rows.Modified()
        && GetDatabaseHost().MessageBox(m_rows.CancelQuestion(), GetDatabaseHost().ApplicationName(),
               wxYES_NO | wxNO_DEFAULT | wxICON_QUESTION, this)
            != wxYES)
        return;
    event.Skip();
}
