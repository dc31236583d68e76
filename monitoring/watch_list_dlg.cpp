/*
 * Edits a watch list in a window: entries are added, changed and deleted in memory, and OK writes
 * them to the list's file. The list control's rows carry the ids of the entries in m_list, and
 * m_changed tells whether closing would lose anything. LoadWatchList may run before Create, which
 * reports the result, falls back to the default list and offers changes kept earlier. OK goes
 * through ConfirmTarget, so that a file that was not read, or has changed since, is not replaced
 * unasked. Closing without a save asks first, or keeps the changes in a separate copy when the
 * close cannot be refused.
 */
#include "monitoring/watch_list_dlg.h"

#include <algorithm>
#include <filesystem>

#include <wx/button.h>
#include <wx/menu.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include "charts/kelvane_doc.h"
#include "database/database_host.h"
#include "database/price_access.h"
#include "foundation/registry_helpers.h"
#include "foundation/ui/cp1252_text.h"
#include "foundation/ui/endable_message_box.h"
#include "foundation/ui/replace_question.h"
#include "monitoring/alert_chart_curves.h"
#include "monitoring/custom_list_ctrl_watch_list.h"
#include "monitoring/specify_watch_record_dlg.h"
#include "shell/kept_changes.h"
#include "shell/preferences_dlg.h"
#include "shell/program_services.h"
#include "shell/settings_table.h"

namespace {

// PlaceWindow reads these two values and StorePosition writes them, both under the program's
// settings key of the current user.
constexpr const char* kLeftSetting = "WatchListPosLeft";
constexpr const char* kTopSetting = "WatchListPosTop";
constexpr const char* kTitle = "Watch List";

// Without program services the line is dropped, so callers need not check for them.
void Log(const std::string& line)
{
    if (ProgramServices* services = GetProgramServices())
        services->AddLogMessage(line.c_str());
}

DateFormatSpecifier DateOrder()
{
    return static_cast<DateFormatSpecifier>(thePreferences.GetUserDateFormat());
}

CCustomListCtrlWatchList::Cells CellsOf(const CWatchRecord& entry)
{
    return WatchListRows::Cells(entry, DateOrder());
}

} // namespace

CWatchListDlg::CWatchListDlg(wxWindow* parent)
    : m_parent(parent)
{
}

void CWatchListDlg::LoadWatchList(const char* file)
{
    if (!file || !*file)
        return;
    m_loadPath = file;
    // Before the read: a file replaced during it is taken as changed, never as read.
    m_readGuard.Remember(file);
    // The result is kept for TellLoadProblem, since the window that shows the message may not
    // exist yet.
    m_loadResult = m_list.Load(file);
    std::error_code error;
    // A file that is there but was not taken as a watch list is remembered, so that ConfirmTarget
    // refuses to save over it. A path with no file is not remembered: saving there destroys
    // nothing.
    if (m_loadResult == WatchListLoad::NotAWatchList
        || (m_loadResult == WatchListLoad::CannotOpen && std::filesystem::exists(file, error)))
        m_unreadPath = file;
}

bool CWatchListDlg::Create()
{
    if (!wxDialog::Create(m_parent, wxID_ANY, kTitle, wxDefaultPosition, wxDefaultSize,
            wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxMINIMIZE_BOX))
        return false;
    CreateControls();
    PlaceWindow();
    // Reports on a file loaded before Create. This has to come before the default list is loaded
    // below, which replaces both the path and the result that the message is made from.
    TellLoadProblem();
    char path[1024];
    // An empty file name means that no file was taken, either because none was given or because it
    // could not be used. A damaged file does count as taken, so the default list does not replace
    // what was rescued from it.
    if (m_list.GetFileName().empty() && GetDefaultWatchListPath(path, sizeof path)
        && std::filesystem::exists(path)) {
        LoadWatchList(path);
        TellLoadProblem();
    }
    if (m_list.GetFileName().empty())
        m_readGuard.Remember(TargetPath()); // none there yet: one made meanwhile is not ours to replace
    // Comes before FillList, because restoring puts other entries into m_list and the rows have to
    // show those.
    OfferKeptChanges();
    FillList();
    UpdateButtons();
    UpdateAlertColumnWidth();
    ShowLatestDataDate();
    return true;
}

void CWatchListDlg::CreateControls()
{
    m_listCtrl = new CCustomListCtrlWatchList(this, kListId, m_list);
    m_listCtrl->SetColumns(WatchListRows::ColumnTitles());
    m_latestDate = new wxStaticText(this, kLatestDateId, wxString());
    auto* add = new wxButton(this, kAddId, "&Add");
    m_modify = new wxButton(this, kModifyId, "&Modify");
    m_delete = new wxButton(this, kDeleteId, "&Delete");
    m_displayChart = new wxButton(this, kDisplayChartId, "Display &Chart");
    auto* email = new wxButton(this, kEmailAlertsId, "&Email Alerts");
    auto* ok = new wxButton(this, wxID_OK, "OK");
    auto* cancel = new wxButton(this, wxID_CANCEL, "Cancel");
    ok->SetDefault();

    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    for (wxButton* button : { add, m_modify, m_delete, m_displayChart, email })
        buttons->Add(button, 0, wxRIGHT, 4);
    buttons->AddStretchSpacer();
    buttons->Add(ok, 0, wxRIGHT, 4);
    buttons->Add(cancel, 0);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(m_listCtrl, 1, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, 8);
    sizer->Add(m_latestDate, 0, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, 8);
    sizer->Add(buttons, 0, wxEXPAND | wxALL, 8);
    SetSizer(sizer);
    int width = 0;
    for (int column = 0; column < m_listCtrl->GetColumnCount(); ++column)
        width += m_listCtrl->GetColumnWidth(column);
    // The list asks for the width of its columns plus 10 pixels, but for no more than 1000:
    // columns of 700 in all ask for 710, columns of 1200 for 1000.
    m_listCtrl->SetMinSize(wxSize(std::min(width + 10, 1000), 240));
    sizer->SetSizeHints(this);

    add->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { AddEntry(); });
    m_modify->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { ModifySelected(); });
    m_delete->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { DeleteSelected(); });
    m_displayChart->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { DisplaySelectedChart(); });
    email->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
        GetDatabaseHost().OpenPreferencesAtPage(this, CPreferencesDlg::GetAlertsPageIndex());
    });
    // The handlers of OK and Cancel do not skip the event, so the dialog's standard closing does
    // not run: OK closes only after a successful save, and Cancel goes through OnClose and its
    // question.
    ok->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { SaveAndClose(); });
    cancel->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { Close(); });
    Bind(wxEVT_CLOSE_WINDOW, &CWatchListDlg::OnClose, this);

    const auto refresh = [this](wxListEvent&) { UpdateButtons(); };
    m_listCtrl->Bind(wxEVT_LIST_ITEM_SELECTED, refresh);
    m_listCtrl->Bind(wxEVT_LIST_ITEM_DESELECTED, refresh);
    m_listCtrl->Bind(wxEVT_LIST_ITEM_ACTIVATED, refresh);
    m_listCtrl->Bind(wxEVT_SET_FOCUS, [this](wxFocusEvent& event) {
        UpdateButtons();
        // The list control needs the focus event for its own handling, so it is passed on.
        event.Skip();
    });
    m_listCtrl->Bind(wxEVT_LIST_KEY_DOWN, [this](wxListEvent& event) {
        // With no row selected DeleteSelected returns at once, so the keys need no check of their
        // own.
        if (event.GetKeyCode() == WXK_DELETE || event.GetKeyCode() == WXK_BACK)
            DeleteSelected();
        UpdateButtons();
    });
    m_listCtrl->Bind(wxEVT_LIST_ITEM_RIGHT_CLICK, [this](wxListEvent&) { ShowRowMenu(); });
}

// Where the user left it, else over the middle of the main window.
void CWatchListDlg::PlaceWindow()
{
    int left = 0;
    int top = 0;
    // GetRegValueInt returns 0 when it has read the value. Both values are needed; with one alone
    // the window is centred.
    if (GetRegValueInt(HKEY_CURRENT_USER, kKelvaneSettingsKey, kLeftSetting, &left) == 0
        && GetRegValueInt(HKEY_CURRENT_USER, kKelvaneSettingsKey, kTopSetting, &top) == 0) {
        Move(left, top);
        return;
    }
    CentreOnParent();
    // Centring on a main window near the left edge can give a negative x, which would cut off the
    // left side of this window.
    if (GetPosition().x < 0)
        Move(40, GetPosition().y);
}

// Builds the rows anew from m_list. Entries past kMaxShownRows get no row but stay in the list and
// are saved with it.
void CWatchListDlg::FillList()
{
    m_listCtrl->DeleteAllItems();
    m_listCtrl->ClearRowColours();
    const int shown = std::min(m_list.GetCount(), WatchListRows::kMaxShownRows);
    for (int i = 0; i < shown; ++i) {
        const CWatchRecord* entry = m_list.GetAt(i);
        m_listCtrl->AddRow(entry->GetId(), CellsOf(*entry));
    }
}

// Modify, Delete and Display Chart need a row; Add, Email Alerts, OK and Cancel stay enabled
// throughout.
void CWatchListDlg::UpdateButtons()
{
    const bool selected = m_listCtrl->GetSelectedRow() >= 0;
    m_modify->Enable(selected);
    m_delete->Enable(selected);
    m_displayChart->Enable(selected);
}

void CWatchListDlg::UpdateAlertColumnWidth()
{
    // FitLastColumnChars works on whichever column is last, so a column added after the alert
    // would get its width instead.
    static_assert(WatchListRows::Alert == WatchListRows::kColumnCount - 1, "the alert column is the last");
    m_listCtrl->FitLastColumnChars(m_list.GetMaxAlertNameLength(), WatchListRows::kMinAlertColumnChars);
}

void CWatchListDlg::ShowLatestDataDate()
{
    const CDate* latest = GetLatestDataDay();
    // Without a valid day the label stays empty.
    if (!latest || !latest->Valid())
        return;
    char date[32] = {};
    latest->GetFormattedDate(date, sizeof date, DateOrder());
    m_latestDate->SetLabel(wxString::Format("Latest data date: %s", date));
}

void CWatchListDlg::ShowRowMenu()
{
    if (m_listCtrl->GetSelectedRow() < 0)
        return;
    wxMenu menu;
    menu.Append(kMenuDeleteId, "&Delete");
    menu.Append(kMenuDisplayChartId, "D&isplay Chart");
    menu.Append(kMenuModifyId, "&Modify");
    switch (GetPopupMenuSelectionFromUser(menu)) {
    case kMenuDeleteId:
        DeleteSelected();
        break;
    case kMenuDisplayChartId:
        DisplaySelectedChart();
        break;
    case kMenuModifyId:
        ModifySelected();
        break;
    // A menu closed without a choice ends here.
    default:
        break;
    }
}

// Turns the result of the last load into a message, naming the path given to that load. After a
// successful load it says nothing.
void CWatchListDlg::TellLoadProblem()
{
    const wxString path = FromCp1252(m_loadPath);
    wxString text;
    switch (m_loadResult) {
    case WatchListLoad::Loaded:
        return;
    case WatchListLoad::CannotOpen:
        text = wxString::Format("The watch list %s could not be opened.", path);
        break;
    case WatchListLoad::NotAWatchList:
        text = wxString::Format("%s is not a watch list file, so it has not been opened and will not be "
                                "written over.",
            path);
        break;
    case WatchListLoad::Damaged:
        text = wxString::Format("The watch list %s is damaged. The %d entries before the damage have been "
                                "loaded; OK saves only these.",
            path, m_list.GetCount());
        break;
    }
    // Resetting the result makes each problem be told once: Create calls this a second time after
    // loading the default list, and that call should speak of the default list alone.
    m_loadResult = WatchListLoad::Loaded;
    EndableMessageBox(text, kTitle, wxOK | wxICON_EXCLAMATION, this);
}

// Goes from the selected row to its id and from the id to the entry, so it does not depend on rows
// and entries having the same positions. The entry belongs to m_list; null without a selection.
const CWatchRecord* CWatchListDlg::SelectedEntry() const
{
    const long row = m_listCtrl->GetSelectedRow();
    return row < 0 ? nullptr : m_list.FindById(m_listCtrl->GetRowId(row));
}

void CWatchListDlg::AddEntry()
{
    // Said before the user defines an entry that could not be kept.
    if (m_list.GetCount() >= CWatchList::kMaxEntries) {
        EndableMessageBox(
            wxString::Format("The watch list is full: it holds at most %d entries.", CWatchList::kMaxEntries),
            kTitle, wxOK | wxICON_EXCLAMATION, this);
        return;
    }
    CSpecifyWatchRecordDlg dialog(this);
    // An entry needs both a name and a code; the alert may be missing, and GetAlert is then null.
    if (dialog.ShowModal() != wxID_OK || !*dialog.GetSecurityName() || !*dialog.GetCode())
        return;
    CWatchRecord entry;
    CDate today;
    today.SetToday();
    entry.Set(dialog.GetSecurityName(), dialog.GetCode(), dialog.GetAlert(), today);
    // The list stores a copy under a new id, so the row below is made from the stored entry and
    // not from the local one.
    const int id = m_list.Add(entry);
    if (id == 0)
        return;
    // Past the limit the entry is in the list without a row, as in FillList.
    if (m_listCtrl->GetItemCount() < WatchListRows::kMaxShownRows)
        m_listCtrl->AddRow(id, CellsOf(*m_list.FindById(id)));
    UpdateAlertColumnWidth();
    m_changed = true;
}

// Asks with a copy of the selected entry and puts the answer in its place under the same id, so
// the row keeps its link to the entry. Leaving the dialog with OK counts as a change even when
// nothing was altered.
void CWatchListDlg::ModifySelected()
{
    const long row = m_listCtrl->GetSelectedRow();
    const CWatchRecord* selected = SelectedEntry();
    if (!selected)
        return;
    CSpecifyWatchRecordDlg dialog(*selected, this);
    if (dialog.ShowModal() != wxID_OK || !*dialog.GetSecurityName() || !*dialog.GetCode())
        return;
    const int id = selected->GetId();
    CWatchRecord entry;
    // The new entry takes over the date added: a modified entry is not a new one. It is read here
    // because Replace writes over the object that selected points to.
    entry.Set(dialog.GetSecurityName(), dialog.GetCode(), dialog.GetAlert(), selected->GetDateAdded());
    m_list.Replace(id, entry);
    m_listCtrl->UpdateRow(row, id, CellsOf(*m_list.FindById(id)));
    UpdateAlertColumnWidth();
    m_changed = true;
}

void CWatchListDlg::DeleteSelected()
{
    const long row = m_listCtrl->GetSelectedRow();
    const CWatchRecord* entry = SelectedEntry();
    if (!entry)
        return;
    const wxString question = wxString::Format("Are you sure you want to delete %s(%s)?",
        FromCp1252(entry->GetName()), FromCp1252(entry->GetCode()));
    if (EndableMessageBox(question, "Confirm", wxYES_NO | wxICON_QUESTION, this) != wxYES)
        return;
    // DeleteById destroys the entry, so its id is read first. The row goes before the entry, so
    // that no row is left with an id that m_list does not know.
    const int id = entry->GetId();
    m_listCtrl->DeleteRow(row);
    m_list.DeleteById(id);
    m_changed = true;
    UpdateButtons();
}

void CWatchListDlg::DisplaySelectedChart()
{
    const CWatchRecord* entry = SelectedEntry();
    if (!entry)
        return;
    ProgramServices* services = GetProgramServices();
    wxDocument* opened = services ? services->OpenDocumentFile(entry->GetCode()) : nullptr;
    // Missing program services and a document that would not open end in the same message.
    if (!opened) {
        EndableMessageBox(
            wxString::Format("Unable to open a chart for %s (%s).\nPossible cause: data no longer "
                             "available for this security.",
                FromCp1252(entry->GetName()), FromCp1252(entry->GetCode())),
            "Open Chart Failed", wxOK | wxICON_EXCLAMATION, this);
        return;
    }
    // Another kind of document stays open as it is, without alert curves. The views are redrawn
    // only when at least one curve was added.
    auto* doc = dynamic_cast<CKelvaneDoc*>(opened);
    if (doc && entry->GetAlert() && AddAlertCurves(*doc, *entry->GetAlert()) > 0)
        doc->UpdateAllViews();
}

// Gives the file that OK would write: the one the list came from or, without such a name, the
// default list. Empty when there is no default path either; the callers treat that as a failure.
std::string CWatchListDlg::TargetPath() const
{
    if (m_list.GetFileName().size() > 1)
        return m_list.GetFileName();
    char path[1024] = {};
    return GetDefaultWatchListPath(path, sizeof path) ? path : "";
}

// Returns the path to save to, which is the target itself or another file the user chose, or an
// empty text for a cancelled save. SaveAndClose tells this cancel from a missing target by
// checking its own path first.
std::string CWatchListDlg::ConfirmTarget(const std::string& target)
{
    std::error_code error;
    if (!m_unreadPath.empty()
        && (target == m_unreadPath || std::filesystem::equivalent(target, m_unreadPath, error))) {
        EndableMessageDialog question(this,
            FromCp1252(target
                + "\nis not a watch list file, so this list is not saved over it.\n\nSave the list under "
                  "another name, or Cancel, move that file away and press OK again."),
            kTitle, wxOK | wxCANCEL | wxICON_WARNING);
        question.SetOKCancelLabels("Save &As...", "Cancel");
        return question.Ask() == wxOK ? AskSaveAs(target) : "";
    }
    // The guard compares with what was remembered just before the read or, for a list without a
    // file, when the window was created; a file that appeared since then is asked about too.
    if (!m_readGuard.ChangedSinceRead(target))
        return target;
    switch (AskReplaceSaveAsOrCancel(this, FromCp1252(ChangedOnDiskText("The watch list", target)), kTitle)) {
    case ReplaceChoice::Replace:
        return target;
    case ReplaceChoice::SaveAs:
        return AskSaveAs(target);
    case ReplaceChoice::Cancel:
        break;
    }
    return "";
}

std::string CWatchListDlg::AskSaveAs(const std::string& beside)
{
    return AskOtherFile(this, "Save Watch List As", beside, "wl", "Watch Lists (*.wl)|*.wl");
}

void CWatchListDlg::TellSavedElsewhere(const std::string& path)
{
    char usedList[1024] = {};
    GetDefaultWatchListPath(usedList, sizeof usedList);
    EndableMessageBox(FromCp1252("The watch list has been saved as\n" + path
                          + "\n\nThe Watch List window opens, and the alert check reads, only\n" + usedList
                          + "\nTo use the list saved, put it in place of that file."),
        kTitle, wxOK | wxICON_INFORMATION, this);
}

// Saves and closes, or returns false with the window still open and m_changed untouched. It
// destroys the window directly and not through OnClose, so no question about changes follows a
// save.
bool CWatchListDlg::SaveAndClose()
{
    const std::string own = TargetPath();
    // An empty path skips the question and ends in the failure message below, because there is no
    // file to ask about.
    const std::string target = own.empty() ? own : ConfirmTarget(own);
    if (!own.empty() && target.empty())
        return false; // cancelled: the window stays with its changes
    if (target.empty() || m_list.Save(target.c_str()) == 0) {
        EndableMessageBox(
            wxString::Format("The watch list could not be saved%s%s. The window stays open so that "
                             "nothing is lost.",
                target.empty() ? "" : " to ", FromCp1252(target)),
            kTitle, wxOK | wxICON_EXCLAMATION, this);
        return false;
    }
    // The user chose another file in ConfirmTarget. Save has made it the list's file, but the next
    // window opens the default list, so this is said.
    if (target != own)
        TellSavedElsewhere(target);
    // Only after a successful save: until then the copy that was restored may be the sole place on
    // disk with these changes.
    DropKeptCopy();
    StorePosition();
    Destroy();
    return true;
}

// Writes the changes to a copy, leaving the list's file alone. True also when there is nothing to
// keep; on failure m_changed stays set, so a later call tries again.
bool CWatchListDlg::KeepUnsavedChanges()
{
    if (!m_changed)
        return true;
    const std::string target = TargetPath();
    const std::string copy = KeptChangesPath(target);
    if (target.empty() || m_list.SaveCopy(copy.c_str()) == 0) {
        Log("Cannot keep the changes to the watch list " + target + " in " + copy);
        return false;
    }
    // With the changes on disk a second call has nothing to do, and closing asks no question.
    m_changed = false;
    m_keptCopy = copy;
    Log("The changes to the watch list " + target + " are kept in " + copy + " until it is next opened");
    return true;
}

void CWatchListDlg::OfferKeptChanges()
{
    const std::string target = TargetPath();
    const std::string copy = KeptChangesPath(target);
    if (target.empty() || !std::filesystem::exists(copy)
        || AskAboutKeptChanges(this, "the watch list", target, "Unsaved Watch List Changes", Log)
            != KeptChangesChoice::Restore)
        return;
    // A copy that does not load whole leaves the list as it was. m_keptCopy is then not set, so
    // DropKeptCopy does not delete the unreadable file.
    if (!m_list.TakeFromCopy(copy.c_str())) {
        EndableMessageBox(FromCp1252("The changes kept in " + copy + " cannot be read."), kTitle,
            wxOK | wxICON_EXCLAMATION, this);
        return;
    }
    // The restored entries are not in the list's own file yet, so closing has to ask about them
    // like any other change.
    m_changed = true;
    m_keptCopy = copy;
    Log("The changes kept in " + copy + " are restored");
}

void CWatchListDlg::DropKeptCopy()
{
    // Taking the error here keeps a copy that is already gone, or cannot be removed, from throwing
    // while the window closes.
    std::error_code error;
    if (!m_keptCopy.empty())
        std::filesystem::remove(m_keptCopy, error);
    m_keptCopy.clear();
}

void CWatchListDlg::OnClose(wxCloseEvent& event)
{
    // A close that cannot be refused leaves no room for a question, so the changes go into the
    // kept copy, to be offered the next time the list is opened.
    if (!event.CanVeto()) {
        KeepUnsavedChanges();
    } else if (m_changed) {
        if (EndableMessageBox("This list has changed, are you sure you want to cancel the changes?",
                "Confirm", wxYES_NO | wxICON_QUESTION, this)
            != wxYES) {
            event.Veto();
            return;
        }
        // The user has given up the changes, so a copy they were restored from goes too; otherwise
        // they would be offered again.
        DropKeptCopy();
    }
    StorePosition();
    Destroy();
}

void CWatchListDlg::StorePosition() const
{
    const wxPoint corner = GetPosition();
    SetRegValueInt(HKEY_CURRENT_USER, kKelvaneSettingsKey, kLeftSetting, corner.x);
    SetRegValueInt(HKEY_CURRENT_USER, kKelvaneSettingsKey, kTopSetting, corner.y);
}

// Tells the owner that the window is going, while the object still exists.
bool CWatchListDlg::Destroy()
{
    // The callback is moved out and the member emptied before the call, so a further Destroy, even
    // one made from the callback, does not call it twice.
    if (auto closed = std::move(m_closed)) {
        m_closed = nullptr;
        closed();
    }
    return wxDialog::Destroy();
}
