/*
 * Runs the modal window in which the user finds and selects securities. Row i of the list control
 * is entry i of m_entries, so one index serves both. The caller sets the options first, then Open
 * builds the controls once, fills the list and applies the initial filter. Typing and Find Next
 * look up an index and pass it to SelectFound, which moves the selection. OK or activating a row
 * runs Accept, which copies the choice into the members that the result getters read.
 */
#include "database/select_companies_dlg.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/listctrl.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "database/database_host.h"
#include "database/dialog_button_row.h"
#include "database/program_functions.h"
#include "foundation/registry_helpers.h"
#include "foundation/ui/cp1252_text.h"
#include "foundation/ui/list_header_scroll.h"
#include "pricedata/price_data_library.h"
#include "shell/preferences_dlg.h"

namespace {

constexpr const char* kMutexName = "SelectCompaniesDlgMutex";
constexpr const char* kAddMoreText
    = "This will launch Pulldock (Kelvane Data Downloader) that will allow you to edit the main download "
      "list.\n"
      "It will then download the data and then update Kelvane.\nYou must wait for this to finish before the "
      "'Select Security' list is updated";

} // namespace

CSelectCompaniesDlg* CSelectCompaniesDlg::currentInstance = nullptr;

CSelectCompaniesDlg::CSelectCompaniesDlg(wxWindow* parent)
    : wxDialog(parent, wxID_ANY, "Select Security", wxDefaultPosition, wxDefaultSize,
        wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER)
{
    currentInstance = nullptr;
}

CSelectCompaniesDlg::~CSelectCompaniesDlg()
{
    // Cleared only when it is still this dialog, so destroying an old one does not drop the
    // pointer to another that has been opened since.
    if (currentInstance == this)
        currentInstance = nullptr;
}

// Null keeps the filter set before, whereas SetCaption takes null as an empty caption, which
// leaves the default title.
void CSelectCompaniesDlg::SetInitialFilterText(const char* text)
{
    if (text != nullptr)
        m_initialFilter = text;
}

void CSelectCompaniesDlg::SetCaption(const char* text)
{
    m_caption = text != nullptr ? text : "";
}

// Looks for the mutex that Open creates. The dialog keeps it in m_mutex until it is destroyed, so
// this can still be true after ShowModal has returned and GetCurrentInstance is null.
bool CSelectCompaniesDlg::IsOpen()
{
    return platform::NamedMutex::Exists(kMutexName, platform::MutexScope::Process);
}

const char* CSelectCompaniesDlg::GetSelectedCodeAt(int index) const
{
    return !m_single && index >= 0 && index < GetSelectionCount()
        ? m_chosen[static_cast<size_t>(index)].code.c_str()
        : nullptr;
}

// The plain name, without the manual-data suffix shown in the list, because Accept copies the
// entry's own name.
const char* CSelectCompaniesDlg::GetSelectedNameAt(int index) const
{
    return !m_single && index >= 0 && index < GetSelectionCount()
        ? m_chosen[static_cast<size_t>(index)].name.c_str()
        : nullptr;
}

// 0 is also the answer in single mode or out of range, so check the index before taking it for a
// database security.
int CSelectCompaniesDlg::IsSelectedManualDataAt(int index) const
{
    return !m_single && index >= 0 && index < GetSelectionCount() ? m_chosen[static_cast<size_t>(index)].type
                                                                  : 0;
}

int CSelectCompaniesDlg::ShowModal()
{
    Open();
    int result = wxDialog::ShowModal();
    // Covers ways of closing that pass through neither Accept nor the Cancel button.
    currentInstance = nullptr;
    return result;
}

void CSelectCompaniesDlg::CreateControls()
{
    auto* column = new wxBoxSizer(wxVERTICAL);
    auto* filters = new wxFlexGridSizer(3, wxSize(6, 4));
    filters->AddGrowableCol(1);
    filters->Add(new wxStaticText(this, wxID_ANY, "Find security name"), wxSizerFlags().CenterVertical());
    m_nameFilter = new wxTextCtrl(this, wxID_ANY);
    filters->Add(m_nameFilter, wxSizerFlags().Expand());
    m_findNext = new wxButton(this, wxID_ANY, "Find &Next");
    filters->Add(m_findNext);
    filters->Add(new wxStaticText(this, wxID_ANY, "Find code"), wxSizerFlags().CenterVertical());
    m_codeFilter = new wxTextCtrl(this, wxID_ANY);
    filters->Add(m_codeFilter, wxSizerFlags().Expand());
    column->Add(filters, wxSizerFlags().Expand().Border());

    // The selection mode is fixed when the control is created, so SetSingleSelection has to come
    // before Open.
    long style = wxLC_REPORT | (m_single ? wxLC_SINGLE_SEL : 0);
    m_listCtrl = new wxListCtrl(this, wxID_ANY, wxDefaultPosition, wxSize(460, 320), style);
    KeepListHeaderWithRows(*m_listCtrl);
    m_listCtrl->AppendColumn("Security Name", wxLIST_FORMAT_LEFT, 320);
    m_listCtrl->AppendColumn("Code", wxLIST_FORMAT_LEFT, 110);
    column->Add(m_listCtrl, wxSizerFlags(1).Expand().Border(wxLEFT | wxRIGHT));
    m_info = new wxStaticText(this, wxID_ANY, wxString());
    column->Add(m_info, wxSizerFlags().Expand().Border());
    m_deleteCheck = new wxCheckBox(this, wxID_ANY, "Delete from working list as well");
    column->Add(m_deleteCheck, wxSizerFlags().Border(wxLEFT | wxRIGHT));

    m_addMore = new wxButton(this, wxID_ANY, "&Add More Securities To This List...");
    m_ok = AddButtonRowAndFit(this, column, m_addMore);

    m_nameFilter->Bind(wxEVT_TEXT, [this](wxCommandEvent&) { OnNameChanged(); });
    m_codeFilter->Bind(wxEVT_TEXT, [this](wxCommandEvent&) { OnCodeChanged(); });
    m_findNext->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { FindNext(); });
    m_listCtrl->Bind(wxEVT_LIST_ITEM_SELECTED, [this](wxListEvent&) { OnSelectionChanged(); });
    m_listCtrl->Bind(wxEVT_LIST_ITEM_DESELECTED, [this](wxListEvent&) { OnSelectionChanged(); });
    m_listCtrl->Bind(wxEVT_LIST_ITEM_ACTIVATED, [this](wxListEvent&) {
        if (Accept())
            EndModal(wxID_OK);
    });
    m_deleteCheck->Bind(
        wxEVT_CHECKBOX, [this](wxCommandEvent&) { m_deleteFromWorkingList = m_deleteCheck->GetValue(); });
    m_addMore->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnAddMore(); });
    // The event is not skipped, so the dialog's default OK handling does not close the window when
    // Accept refuses.
    m_ok->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
        if (Accept())
            EndModal(wxID_OK);
    });
    // Skip passes the click on to wxDialog, whose own handler ends the modal loop.
    Bind(
        wxEVT_BUTTON,
        [this](wxCommandEvent& event) {
            currentInstance = nullptr;
            event.Skip();
        },
        wxID_CANCEL);
}

void CSelectCompaniesDlg::Open()
{
    // A second call, as when ShowModal follows a direct Open, would build another set of controls.
    if (m_opened)
        return;
    m_opened = true;
    CreateControls();
    m_mutex = platform::NamedMutex::Create(kMutexName, platform::MutexScope::Process);
    FillList();
    // Must come before the initial filter, since SelectFound enables both buttons again on a hit.
    m_ok->Disable();
    m_findNext->Disable();
    if (!m_initialFilter.empty()) {
        int found = m_entries.FindEntry(m_initialFilter, 0);
        if (found >= 0)
            SelectFound(found);
        // ChangeValue sends no text event, so OnNameChanged does not repeat the search just made.
        // The text is shown even when nothing matched.
        m_nameFilter->ChangeValue(FromCp1252(m_initialFilter));
        m_nameFilter->SetInsertionPointEnd();
        // The toolkit selects a field's whole text as it takes the focus, and
        // the next key would replace what was typed. The caret goes back to its
        // end once the focus has come, or before a key that comes first (typed
        // on before the window was shown, or before it got the focus).
        m_initialCaretPending = true;
        m_nameFilter->Bind(wxEVT_SET_FOCUS, [this](wxFocusEvent& event) {
            event.Skip();
            CallAfter(&CSelectCompaniesDlg::ContinueInitialText);
        });
        m_nameFilter->Bind(wxEVT_KEY_DOWN, [this](wxKeyEvent& event) {
            ContinueInitialText();
            event.Skip();
        });
    }
    currentInstance = this;
    if (!m_caption.empty())
        SetTitle(FromCp1252(m_caption));
    if (m_addMoreDisabled)
        m_addMore->Disable();
    m_position.Init(this, kKelvaneSettingsKey, "SelectCompaniesDlg");
    m_deleteCheck->Show(m_deleteCheckShown);
    m_deleteCheck->Enable(m_deleteCheckShown);
    Layout();
    // Comes after the focus handler is bound, so that handler sees the focus arrive.
    m_nameFilter->SetFocus();
}

// Called from both the focus and the key handler; whichever comes first clears the flag, and later
// calls leave the user's caret alone.
void CSelectCompaniesDlg::ContinueInitialText()
{
    if (!m_initialCaretPending)
        return;
    m_initialCaretPending = false;
    m_nameFilter->SetInsertionPointEnd();
}

// The shared list is asked for on each call and not kept, so a refill after an update reads the
// current one. A list given by SetPriceDataList takes precedence.
const CPriceDataList* CSelectCompaniesDlg::Database() const
{
    return m_list != nullptr ? m_list : GetPriceDataList();
}

int CSelectCompaniesDlg::FillList()
{
    // Shown while the list fills only: a refill after an update must not leave it behind.
    GetDatabaseHost().ShowStatusMessage("Loading share data...");
    bool onlyPriced = thePreferences.ReadListSharesOnlyWithDataOnLatestAvailableDataDate() != 0;
    int count = m_entries.Fill(Database(), GetManualInputData(), m_listAll, onlyPriced);
    // Before Open there is no control yet; then only the entries are filled and counted.
    if (m_listCtrl != nullptr)
        ShowEntries(count);
    GetDatabaseHost().ShowStatusMessage("");
    return count;
}

void CSelectCompaniesDlg::ShowEntries(int count)
{
    m_listCtrl->Freeze();
    m_listCtrl->DeleteAllItems();
    for (int i = 0; i < count; ++i) {
        long row = m_listCtrl->InsertItem(i, FromCp1252(m_entries.ShownName(i)));
        m_listCtrl->SetItem(row, 1, FromCp1252(m_entries.Entry(i).code));
    }
    m_listCtrl->Thaw();
    // The old index may now belong to another security. With -1 the next search clears the whole
    // selection instead of that one row.
    m_lastFound = -1;
    m_ok->Disable();
    m_info->SetLabel(wxString::Format("%d companies listed", count));
}

// The focused row counts if it is also selected, else the first selected one, else -1. With rows
// 2, 5 and 9 selected and the focus on 5 this gives 5; once 5 is deselected but keeps the focus,
// it gives 2.
int CSelectCompaniesDlg::CurrentEntry() const
{
    long focused = m_listCtrl->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_FOCUSED);
    if (focused >= 0 && m_listCtrl->GetItemState(focused, wxLIST_STATE_SELECTED) != 0)
        return static_cast<int>(focused);
    return static_cast<int>(m_listCtrl->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED));
}

void CSelectCompaniesDlg::SelectFound(int index)
{
    m_findNext->Enable();
    // In single mode the control itself drops the previous selection. In multiple mode, with 3 and
    // 7 selected, a first hit on 10 leaves 10 alone; if the user then adds 12, a next hit on 15
    // deselects 10 and keeps 12.
    if (!m_single) {
        // The first search clears the user's own choice; later ones only their own.
        if (m_lastFound < 0) {
            for (long i = m_listCtrl->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED); i >= 0;
                 i = m_listCtrl->GetNextItem(i, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED))
                m_listCtrl->SetItemState(i, 0, wxLIST_STATE_SELECTED);
        } else if (m_lastFound < m_listCtrl->GetItemCount()) {
            m_listCtrl->SetItemState(m_lastFound, 0, wxLIST_STATE_SELECTED);
        }
    }
    // Focus moves along with the selection so that CurrentEntry returns this row and Find Next
    // goes on from it.
    m_listCtrl->SetItemState(
        index, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
    m_listCtrl->EnsureVisible(index);
    m_lastFound = index;
    ShowDataRange(index);
    m_ok->Enable();
}

void CSelectCompaniesDlg::ShowDataRange(int index)
{
    std::string text = m_entries.DataRangeText(index, Database(), GetManualInputData(), ReadUserDateFormat());
    // An entry without a known range leaves the line as it was.
    if (!text.empty())
        m_info->SetLabel(LabelFromCp1252(text));
}

void CSelectCompaniesDlg::OnNameChanged()
{
    std::string text = ToCp1252(m_nameFilter->GetValue());
    if (text.empty()) {
        m_findNext->Disable();
        return;
    }
    // Each change searches from the top again, so a longer text can move the hit either way.
    // Without a hit the earlier selection stays.
    int found = m_entries.FindEntry(text, 0);
    if (found >= 0)
        SelectFound(found);
}

void CSelectCompaniesDlg::OnCodeChanged()
{
    int found = m_entries.FindCode(ToCp1252(m_codeFilter->GetValue()));
    if (found >= 0)
        SelectFound(found);
}

void CSelectCompaniesDlg::FindNext()
{
    // With nothing selected CurrentEntry gives -1, and the search starts at row 0. An empty name
    // field finds nothing.
    int found = m_entries.FindNext(ToCp1252(m_nameFilter->GetValue()), CurrentEntry());
    if (found >= 0)
        SelectFound(found);
}

// Runs for deselected rows too, so OK goes grey once the last one is dropped, and the info line
// turns to a row that is still selected.
void CSelectCompaniesDlg::OnSelectionChanged()
{
    int current = CurrentEntry();
    if (current >= 0)
        ShowDataRange(current);
    m_ok->Enable(m_listCtrl->GetSelectedItemCount() > 0);
}

// The dialog stays open meanwhile; its list changes when FillList is called again.
void CSelectCompaniesDlg::OnAddMore()
{
    if (GetDatabaseHost().MessageBox(
            kAddMoreText, "Add More Securities", wxOK | wxCANCEL | wxICON_INFORMATION, this)
        == wxOK)
        GetDatabaseHost().RunPulldock("/EDT_SCRTY_LIST_DL_AND_UPDT");
}

// Fills one set of results: the single code and name, or m_chosen. In single mode m_chosen stays
// empty, so GetSelectionCount is 0 even after a choice.
bool CSelectCompaniesDlg::Accept()
{
    m_chosen.clear();
    if (m_single) {
        int current = CurrentEntry();
        if (current < 0)
            return false;
        m_selectedCode = m_entries.Entry(current).code;
        m_selectedName = m_entries.Entry(current).name;
    } else {
        for (long i = m_listCtrl->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED); i >= 0;
             i = m_listCtrl->GetNextItem(i, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED)) {
            const SelectEntry& entry = m_entries.Entry(static_cast<int>(i));
            // Chosen holds the code first and SelectEntry the name first; both are strings, so a
            // swap here would compile unnoticed.
            m_chosen.push_back({ entry.code, entry.name, entry.type });
        }
        if (m_chosen.empty())
            return false;
    }
    // Done before the caller ends the modal loop, so GetCurrentInstance stops offering a dialog
    // whose choice is already made.
    currentInstance = nullptr;
    return true;
}
