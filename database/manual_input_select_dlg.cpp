/*
 * Shows the entries of m_files in a two-column list and turns button clicks into calls on it.
 * ShowModal builds the controls through Open, runs the dialog and then reloads the program's
 * manual data. A list row and its entry in m_files have the same number, so an insertion or
 * deletion has to be made in both at the same place. Selecting a row reads its file for the
 * information line and the Display button; Edit and Display read the file again, as no curve is
 * kept between actions. The control pointers are null until Open has run.
 */
#include "database/manual_input_select_dlg.h"

#include <memory>
#include <wx/button.h>
#include <wx/listctrl.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "database/database_host.h"
#include "database/edit_data_dlg.h"
#include "database/list_rows.h"
#include "foundation/ui/cp1252_text.h"
#include "foundation/ui/list_header_scroll.h"
#include "pricedata/cpdcurve.h"
#include "pricedata/manual_input_data.h"
#include "pricedata/price_data_library.h"
#include "shell/preferences_dlg.h"
#include "shell/program_services.h"

namespace {

struct SelectedCurveDeleter {
    void operator()(CPDCurve* curve) const { CPDCurve::DeletePDCurve(curve); }
};
using SelectedCurvePtr = std::unique_ptr<CPDCurve, SelectedCurveDeleter>;

// A null folder becomes an empty string, which ManualInputSelect takes as no folder; building a
// std::string from null is undefined.
std::string ManualFolder()
{
    const char* folder = GetManuallyEnteredDataDirectory();
    return folder != nullptr ? folder : "";
}

// The name and code of a new security: OK stays until both are given and
// neither starts with a blank.
bool AskNewSecurity(wxWindow* parent, std::string* name, std::string* code)
{
    wxDialog dialog(parent, wxID_ANY, "Input Name and Code");
    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(new wxStaticText(&dialog, wxID_ANY, "Input the security name and code (symbol):"),
        wxSizerFlags().Border());
    auto* grid = new wxFlexGridSizer(2, wxSize(8, 6));
    grid->AddGrowableCol(1);
    grid->Add(new wxStaticText(&dialog, wxID_ANY, "Name:"), wxSizerFlags().CenterVertical());
    auto* nameEdit = new wxTextCtrl(&dialog, wxID_ANY, wxString(), wxDefaultPosition, wxSize(260, -1));
    grid->Add(nameEdit, wxSizerFlags().Expand());
    grid->Add(new wxStaticText(&dialog, wxID_ANY, "Code:"), wxSizerFlags().CenterVertical());
    auto* codeEdit = new wxTextCtrl(&dialog, wxID_ANY);
    codeEdit->SetMaxLength(static_cast<unsigned long>(CPDCurve::MaximumCodeLength()));
    grid->Add(codeEdit, wxSizerFlags().Expand());
    column->Add(grid, wxSizerFlags().Expand().Border());
    column->Add(dialog.CreateButtonSizer(wxOK | wxCANCEL), wxSizerFlags().Expand().Border());
    dialog.SetSizerAndFit(column);
    // This handler runs before the dialog's own OK handling. Returning without Skip ends the event
    // here, so the dialog stays open with the focus in the first field that is not filled
    // properly; Skip lets the default handling close it with wxID_OK.
    dialog.Bind(
        wxEVT_BUTTON,
        [&](wxCommandEvent& event) {
            for (wxTextCtrl* edit : { nameEdit, codeEdit })
                if (edit->GetValue().empty() || edit->GetValue()[0] == ' ') {
                    edit->SetFocus();
                    return;
                }
            event.Skip();
        },
        wxID_OK);
    dialog.CentreOnParent();
    if (dialog.ShowModal() != wxID_OK)
        return false;
    *name = ToCp1252(nameEdit->GetValue());
    *code = ToCp1252(codeEdit->GetValue());
    return true;
}

} // namespace

// The folder is looked up once, here. m_ask starts with the real question, which
// SetNameAndCodeQuestion can replace.
CManualInputSelectDlg::CManualInputSelectDlg(wxWindow* parent)
    : wxDialog(parent, wxID_ANY, "Manual Data Input", wxDefaultPosition, wxDefaultSize,
        wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER)
    , m_files(ManualFolder())
    , m_ask(AskNewSecurity)
{
}

// The manual data are reloaded whatever the result, since New, Edit and Delete change the files at
// once and closing the dialog undoes nothing.
int CManualInputSelectDlg::ShowModal()
{
    Open();
    const int result = wxDialog::ShowModal();
    // Whatever changed here counts everywhere from now on.
    if (CManualInputData* manual = GetManualInputData(); manual != nullptr && GetManuallyEnteredDataDirectory())
        manual->InitializeFromDirectory(GetManuallyEnteredDataDirectory());
    return result;
}

void CManualInputSelectDlg::Open()
{
    // A second ShowModal keeps the controls and rows of the first; without the flag they would be
    // built twice.
    if (m_opened)
        return;
    m_opened = true;
    auto* column = new wxBoxSizer(wxVERTICAL);
    auto* middle = new wxBoxSizer(wxHORIZONTAL);
    m_list = new wxListCtrl(
        this, wxID_ANY, wxDefaultPosition, wxSize(440, 300), wxLC_REPORT | wxLC_SINGLE_SEL);
    KeepListHeaderWithRows(*m_list);
    m_list->AppendColumn("Security Name", wxLIST_FORMAT_LEFT, 300);
    m_list->AppendColumn("Code", wxLIST_FORMAT_LEFT, 120);
    middle->Add(m_list, wxSizerFlags(1).Expand());
    auto* side = new wxBoxSizer(wxVERTICAL);
    auto* newButton = new wxButton(this, wxID_ANY, "&New");
    m_edit = new wxButton(this, wxID_ANY, "&Edit");
    m_delete = new wxButton(this, wxID_ANY, "&Delete");
    m_display = new wxButton(this, wxID_ANY, "D&isplay");
    for (wxButton* button : { newButton, m_edit, m_delete, m_display })
        side->Add(button, wxSizerFlags().Expand().Border(wxBOTTOM));
    middle->Add(side, wxSizerFlags().Border(wxLEFT));
    column->Add(middle, wxSizerFlags(1).Expand().Border());
    m_info = new wxStaticText(this, wxID_ANY, wxString(), wxDefaultPosition, wxSize(440, -1),
        wxST_NO_AUTORESIZE | wxST_ELLIPSIZE_END);
    column->Add(m_info, wxSizerFlags().Expand().Border(wxLEFT | wxRIGHT));
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->AddStretchSpacer();
    buttons->Add(new wxButton(this, wxID_CANCEL, "Close"));
    column->Add(buttons, wxSizerFlags().Expand().Border());
    SetSizerAndFit(column);

    m_display->Disable();
    m_delete->Disable();
    m_edit->Disable();
    FillList();
    newButton->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { New(); });
    m_edit->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { Edit(); });
    m_delete->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { Delete(); });
    m_display->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { Display(); });
    m_list->Bind(wxEVT_LIST_ITEM_SELECTED, [this](wxListEvent&) { OnSelectionChanged(); });
    m_list->Bind(wxEVT_LIST_ITEM_ACTIVATED, [this](wxListEvent&) { Edit(); });
    CentreOnParent();
}

// With insert, a new row is made at index and the rows below move down; otherwise the row's texts
// are replaced. The entry must already be in m_files, as the texts are read from there.
void CManualInputSelectDlg::SetRow(int index, bool insert)
{
    const ManualDataEntry& entry = m_files.Entry(index);
    if (insert)
        m_list->InsertItem(index, FromCp1252(entry.name));
    else
        m_list->SetItem(index, 0, FromCp1252(entry.name));
    m_list->SetItem(index, 1, FromCp1252(entry.code));
}

void CManualInputSelectDlg::FillList()
{
    m_files.Load();
    m_list->Freeze();
    m_list->DeleteAllItems();
    for (int i = 0; i < m_files.Size(); ++i)
        SetRow(i, true);
    m_list->Thaw();
}

// OnSelectionChanged is called directly because a row that is already selected, as after an edit,
// may send no selection event, and the information line would keep the old figures.
void CManualInputSelectDlg::Select(int row)
{
    SelectRow(m_list, row);
    OnSelectionChanged();
}

// Without a selection *row is -1 and the result is null with nothing said.
CPDCurve* CManualInputSelectDlg::ReadSelected(int flags, int* row)
{
    *row = SelectedRow(m_list);
    if (*row < 0)
        return nullptr;
    std::string message;
    CPDCurve* curve = m_files.ReadCurve(*row, flags, &message);
    Tell(message);
    return curve;
}

// An empty message shows nothing, so callers can pass on whatever ManualInputSelect left, its
// silent refusals included.
void CManualInputSelectDlg::Tell(const std::string& message)
{
    if (!message.empty())
        GetDatabaseHost().MessageBox(message, GetDatabaseHost().ApplicationName(), wxOK | wxICON_EXCLAMATION, this);
}

void CManualInputSelectDlg::ShowInfo(const std::string& name, const CPDCurve& curve)
{
    m_info->SetLabel(LabelFromCp1252(ManualInputSelect::InfoText(name, curve, ReadUserDateFormat())));
    m_display->Enable(ManualInputSelect::CanDisplay(curve));
}

void CManualInputSelectDlg::OnSelectionChanged()
{
    const int row = SelectedRow(m_list);
    m_edit->Enable(row >= 0);
    m_delete->Enable(row >= 0);
    // Off until the file has been read, so it stays off for an unreadable file. Edit and Delete
    // stay on, so that such a file can still be deleted.
    m_display->Disable();
    if (row < 0)
        return;
    // This message is not passed to Tell; the information line reports the failure without a box.
    std::string message;
    SelectedCurvePtr curve(m_files.ReadCurve(row, CPDCurve::kCsvKeepAsWritten, &message));
    if (curve)
        ShowInfo(m_files.Entry(row).name, *curve);
    else
        m_info->SetLabel(LabelFromCp1252(m_files.Entry(row).name + " cannot be read"));
}

void CManualInputSelectDlg::New()
{
    std::string name;
    std::string code;
    if (!m_ask(this, &name, &code) || name.empty())
        return;
    std::string message;
    // The row returned is the sorted position: "B" added between "A" and "C" gets 1 and "C" moves
    // to 2, in the entries and in the list alike.
    const int row = m_files.AddNewDataFile(name, code, &message);
    if (row < 0)
        return Tell(message);
    SetRow(row, true);
    Select(row);
}

void CManualInputSelectDlg::Delete()
{
    const int row = SelectedRow(m_list);
    if (row < 0)
        return;
    const std::string question
        = "Are you sure you want to delete: " + ManualInputSelect::RowText(m_files.Entry(row)) + "?";
    if (GetDatabaseHost().MessageBox(question, GetDatabaseHost().ApplicationName(),
            wxYES_NO | wxNO_DEFAULT | wxICON_QUESTION, this)
        != wxYES)
        return;
    std::string message;
    if (!m_files.Delete(row, &message))
        return Tell(message);
    // The entry has already left m_files, so the row must go too or the rows below would point at
    // the wrong entries.
    m_list->DeleteItem(row);
    // OnSelectionChanged leaves the information line alone when no row is selected, so it is
    // cleared here.
    m_info->SetLabel(wxString());
    OnSelectionChanged();
}

void CManualInputSelectDlg::Edit()
{
    int row = -1;
    // The edit dialog works on this curve in memory. Unless it ends with OK and a change, the
    // curve is freed here and the file is not written.
    SelectedCurvePtr curve(ReadSelected(CPDCurve::kCsvKeepAsWritten, &row));
    if (!curve)
        return;
    CEditDataDlg edit("Edit Data", *curve, this);
    std::string message;
    if (edit.ShowModal() != wxID_OK || !edit.Modified())
        return;
    if (!m_files.Save(row, *curve, &message))
        return Tell(message);
    // Save does not change the entry's name, so the row keeps its place and is only rewritten.
    SetRow(row, false);
    Select(row);
}

void CManualInputSelectDlg::Display()
{
    int row = -1;
    CPDCurve* curve = ReadSelected(0, &row);
    if (curve == nullptr)
        return;
    curve->SetColour(static_cast<uint32_t>(thePreferences.GetPriceCrvColour()), false);
    // OpenCurveAsChart is handed the curve, which is not freed here afterwards; without program
    // services it has to be freed at once.
    if (ProgramServices* services = GetProgramServices())
        services->OpenCurveAsChart(curve, m_files.Entry(row).name.c_str());
    else
        CPDCurve::DeletePDCurve(curve);
}
