/*
 * Shows the list editor's window and turns its buttons into calls on m_editor, which holds the
 * lists, and on m_downloads, which fetches prices. After a change to the own list FillOwnList
 * shows it afresh, so a position in either list box is also an index into Available() or Own().
 * The label under the own list doubles as the status line during downloads. OK and Cancel go
 * through OnOK and OnCancel, which end the dialog only once their questions are answered and which
 * do nothing while DownloadSelected is at work.
 */
#include "downloader/share_list_editor_dlg.h"

#include <algorithm>

#include <wx/button.h>
#include <wx/font.h>
#include <wx/listbox.h>
#include <wx/statbox.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "downloader/download_run_host.h"
#include "downloader/download_run_steps.h"
#include "downloader/downloader_folders.h"
#include "downloader/downloader_utils.h"
#include "downloader/files/day_update_file_set.h"
#include "downloader/files/safe_code.h"
#include "downloader/list_editor_downloads.h"
#include "foundation/ui/cp1252_text.h"
#include "foundation/ui/endable_message_box.h"
#include "foundation/ui/help_key.h"
#include "foundation/ui/owned_windows.h"
#include "foundation/ui/replace_question.h"
#include "web/code_lookup.h"
#include "web/share_data_web_reader.h"
#include "web/ui/code_lookup_dlg.h"
#include "web/ui/web_browser_dlg.h"

namespace {

constexpr const char* kTitle = "Specify Securities to Download";
constexpr const char* kTestCaption = "Download Test";
constexpr const char* kEditorHelpTopic = "/KelvaneHtmlHelpFiles/editsecuritieslist.html";
// Below the 29 characters StoredCode keeps, so a code typed in this field is not cut there.
constexpr int kMaxCodeField = 27;
constexpr int kMaxNameField = 58;
constexpr const char* kNoMasterList
    = "The list of securities on offer could not be read,\nso none is offered and the list cannot be saved.";
// Names start this many characters after the longest code, so that they line up.
constexpr size_t kCodeGap = 2;

std::string CountText(size_t count)
{
    return FormatText("Number of items in list %-d", static_cast<int>(count));
}

} // namespace

CShareListEditorDlg::CShareListEditorDlg(wxWindow* parent, const CNameTable* master,
    const std::string& workingListPath, CListEditorDownloads& downloads, CDownloadRunHost& host)
    : wxDialog(parent, wxID_ANY, kTitle, wxDefaultPosition, wxDefaultSize, wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER)
    , m_editor(master, workingListPath)
    , m_downloads(downloads)
    , m_host(host)
{
    // The controls have to exist first, because the lines below fill and switch them.
    CreateControls();
    m_editor.Load();
    wxArrayString names;
    // Without a master list Available() is empty, so the null master is not touched here.
    for (int index : m_editor.Available())
        names.Add(FromCp1252(master->GetName(index)));
    m_available->Set(names);
    FillOwnList();
    // Nothing is selected or typed yet, so these start disabled; UpdateOwnButtons then enables
    // Select All if the own list has rows.
    for (int id : { DeleteId, AddId, SelectAllOwnId, DownloadId, TestDownloadId, AddTypedId })
        FindWindow(id)->Enable(false);
    UpdateOwnButtons();
}

CShareListEditorDlg::~CShareListEditorDlg()
{
    // LookUpCode opens the look-up without making it modal, so it can still be open when the
    // editor goes.
    if (CCodeLookupDlg* lookup = m_lookup.get())
        lookup->Destroy();
}

void CShareListEditorDlg::CreateControls()
{
    // Neither list box has wxLB_SORT: the order must stay the editor's, because selected positions
    // are used as indexes into its lists.
    m_available = new wxListBox(this, AvailableId, wxDefaultPosition, wxSize(300, 320), 0, nullptr, wxLB_EXTENDED);
    m_own = new wxListBox(this, OwnId, wxDefaultPosition, wxSize(300, 320), 0, nullptr, wxLB_EXTENDED);
    // A list box sets no tab stops here: names line up in a font of one width.
    m_own->SetFont(wxFont(m_own->GetFont().GetPointSize(), wxFONTFAMILY_TELETYPE, wxFONTSTYLE_NORMAL,
        wxFONTWEIGHT_NORMAL));
    m_availableCount = new wxStaticText(this, AvailableCountId, wxString());
    // Status texts of varying length go into this label. It keeps its width of 300 and ends longer
    // ones in an ellipsis, so the layout does not move during a download.
    m_ownCount = new wxStaticText(this, OwnCountId, wxString(), wxDefaultPosition, wxSize(300, -1),
        wxST_NO_AUTORESIZE | wxST_ELLIPSIZE_END);
    m_code = new wxTextCtrl(this, CodeId);
    m_code->SetMaxLength(kMaxCodeField);
    m_name = new wxTextCtrl(this, NameId, wxString(), wxDefaultPosition, wxSize(260, -1));
    m_name->SetMaxLength(kMaxNameField);

    auto* left = new wxBoxSizer(wxVERTICAL);
    left->Add(new wxStaticText(this, wxID_ANY, "Securities available:"));
    left->Add(m_available, 1, wxEXPAND | wxTOP | wxBOTTOM, 4);
    left->Add(m_availableCount);
    left->Add(new wxButton(this, SelectAllAvailableId, "&Select All"), 0, wxTOP, 4);
    auto* middle = new wxBoxSizer(wxVERTICAL);
    // Equal spacers above and below keep the button at mid-height beside the lists.
    middle->AddStretchSpacer();
    middle->Add(new wxButton(this, AddId, "&Add to List =>"));
    middle->AddStretchSpacer();
    auto* right = new wxBoxSizer(wxVERTICAL);
    right->Add(new wxStaticText(this, wxID_ANY, "Securities to download:"));
    right->Add(m_own, 1, wxEXPAND | wxTOP | wxBOTTOM, 4);
    right->Add(m_ownCount);
    auto* ownButtons = new wxBoxSizer(wxHORIZONTAL);
    // The element type is deduced from the first entry, which is why only that one is spelled out
    // as a std::pair.
    for (auto [id, label] : { std::pair { SelectAllOwnId, "S&elect All" }, { DeleteId, "&Delete" }, { DownloadId, "Down&load" } })
        ownButtons->Add(new wxButton(this, id, label), 0, wxRIGHT, 4);
    right->Add(ownButtons, 0, wxTOP, 4);
    auto* lists = new wxBoxSizer(wxHORIZONTAL);
    // Both list columns have proportion 1 and share extra width equally; the button column between
    // them keeps its own.
    lists->Add(left, 1, wxEXPAND | wxALL, 6);
    lists->Add(middle, 0, wxEXPAND | wxALL, 6);
    lists->Add(right, 1, wxEXPAND | wxALL, 6);

    auto* typed = new wxStaticBoxSizer(wxVERTICAL, this, "Securities not in the available list");
    auto* fields = new wxBoxSizer(wxHORIZONTAL);
    fields->Add(new wxStaticText(this, wxID_ANY, "Code:"), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 4);
    fields->Add(m_code, 0, wxRIGHT, 10);
    fields->Add(new wxStaticText(this, wxID_ANY, "Name:"), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 4);
    fields->Add(m_name, 1);
    typed->Add(fields, 0, wxEXPAND | wxALL, 4);
    auto* typedButtons = new wxBoxSizer(wxHORIZONTAL);
    for (auto [id, label] : { std::pair { AddTypedId, "Add to &List" }, { TestDownloadId, "&Test Download This Security" },
             { LookupId, "&Code (Symbol) Lookup..." } })
        typedButtons->Add(new wxButton(this, id, label), 0, wxRIGHT, 4);
    typed->Add(typedButtons, 0, wxALL, 4);

    auto* bottom = new wxBoxSizer(wxHORIZONTAL);
    bottom->Add(new wxButton(this, HelpId, "&Help"));
    bottom->AddStretchSpacer();
    bottom->Add(new wxButton(this, wxID_OK, "OK"), 0, wxRIGHT, 4);
    bottom->Add(new wxButton(this, wxID_CANCEL, "Cancel"));
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(lists, 1, wxEXPAND);
    sizer->Add(typed, 0, wxEXPAND | wxLEFT | wxRIGHT, 8);
    sizer->Add(bottom, 0, wxEXPAND | wxALL, 8);
    SetSizerAndFit(sizer);

    // The buttons whose work is a method without arguments. Since the handlers do not call Skip,
    // the ones for wxID_OK and wxID_CANCEL replace the dialog's own handling, and it closes only
    // where OnOK or OnCancel calls EndModal.
    const std::pair<int, void (CShareListEditorDlg::*)()> buttons[] = {
        { AddId, &CShareListEditorDlg::AddSelected },
        { DeleteId, &CShareListEditorDlg::DeleteSelected },
        { AddTypedId, &CShareListEditorDlg::AddTyped },
        { TestDownloadId, &CShareListEditorDlg::TestDownload },
        { DownloadId, &CShareListEditorDlg::DownloadSelected },
        { LookupId, &CShareListEditorDlg::LookUpCode },
        { wxID_OK, &CShareListEditorDlg::OnOK },
        { wxID_CANCEL, &CShareListEditorDlg::OnCancel },
    };
    // The events are caught at the dialog, which button clicks reach by travelling up from the
    // control. The handler is captured as a copy of its own because C++17 does not let a lambda
    // capture a structured binding by name.
    for (auto [id, handler] : buttons)
        Bind(wxEVT_BUTTON, [this, handler = handler](wxCommandEvent&) { (this->*handler)(); }, id);
    const auto help = [] { ShowHelpTopic(kEditorHelpTopic); };
    BindHelpKey(*this, help);
    Bind(wxEVT_BUTTON, [help](wxCommandEvent&) { help(); }, HelpId);
    // The close box asks the same questions as Cancel; the window stays open if OnCancel returns
    // without ending it.
    Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent&) { OnCancel(); });
    Bind(wxEVT_BUTTON,
        [this](wxCommandEvent&) {
            // Selecting from code sends no wxEVT_LISTBOX, so the Add button has to be switched
            // here as well.
            for (unsigned i = 0; i < m_available->GetCount(); ++i)
                m_available->SetSelection(static_cast<int>(i));
            FindWindow(AddId)->Enable(m_available->GetCount() > 0);
        },
        SelectAllAvailableId);
    Bind(wxEVT_BUTTON,
        [this](wxCommandEvent&) {
            for (unsigned i = 0; i < m_own->GetCount(); ++i)
                m_own->SetSelection(static_cast<int>(i));
            // As above, no event follows a selection made from code.
            UpdateOwnButtons();
        },
        SelectAllOwnId);
    m_available->Bind(wxEVT_LISTBOX, [this](wxCommandEvent&) {
        wxArrayInt selected;
        FindWindow(AddId)->Enable(m_available->GetSelections(selected) > 0);
    });
    m_available->Bind(wxEVT_LISTBOX_DCLICK, [this](wxCommandEvent&) { AddSelected(); });
    m_own->Bind(wxEVT_LISTBOX, [this](wxCommandEvent&) { UpdateOwnButtons(); });
    for (wxTextCtrl* field : { m_code, m_name })
        field->Bind(wxEVT_TEXT, [this](wxCommandEvent&) {
            // An edit in either field counts as unsaved work until AddTyped or a save clears it,
            // and may also make the code and name long enough for the Add and Test buttons.
            m_editor.FieldsEdited();
            UpdateTypedButtons();
        });
}

void CShareListEditorDlg::FillOwnList()
{
    // The longest code sets the column. With "BP" and "ABCD" the width is 4, so "BP" gets 4 blanks
    // and "ABCD" gets 2, and both names start after 6 characters.
    size_t width = 0;
    for (const CShareListEditor::OwnRow& row : m_editor.Own())
        width = std::max(width, row.code.size());
    wxArrayString rows;
    for (const CShareListEditor::OwnRow& row : m_editor.Own())
        rows.Add(FromCp1252(row.code + std::string(width + kCodeGap - row.code.size(), ' ') + row.name));
    // Set replaces the rows and with them the selection, so callers follow up with
    // UpdateOwnButtons.
    m_own->Set(rows);
    ShowCounts();
}

void CShareListEditorDlg::ShowCounts()
{
    // Without a list on offer the note stays for as long as the editor is open.
    m_availableCount->SetLabel(m_editor.Master() ? CountText(m_editor.Available().size()) : kNoMasterList);
    // This also puts the count back over a status text left in the label.
    m_ownCount->SetLabel(CountText(m_editor.Own().size()));
}

void CShareListEditorDlg::UpdateOwnButtons()
{
    wxArrayInt selected;
    const bool any = m_own->GetSelections(selected) > 0;
    FindWindow(DeleteId)->Enable(any);
    // DownloadSelected does nothing without a master list, so its button stays disabled then even
    // with rows selected.
    FindWindow(DownloadId)->Enable(any && m_editor.Master() != nullptr);
    FindWindow(SelectAllOwnId)->Enable(!m_editor.Own().empty());
}

void CShareListEditorDlg::UpdateTypedButtons()
{
    // The code is measured in its stored form, the one AddTyped and the test download use.
    const bool can = CShareListEditor::CanAddTyped(TypedCode(), TypedName());
    FindWindow(AddTypedId)->Enable(can);
    FindWindow(TestDownloadId)->Enable(can);
}

std::string CShareListEditorDlg::TypedCode() const
{
    return CShareListEditor::StoredCode(ToCp1252(m_code->GetValue()));
}

std::string CShareListEditorDlg::TypedName() const
{
    return ToCp1252(m_name->GetValue());
}

void CShareListEditorDlg::Status(const std::string& text)
{
    m_ownCount->SetLabel(LabelFromCp1252(text));
    // A download runs on this thread and holds up normal painting, so the label is redrawn at
    // once.
    m_ownCount->Update();
    // Waiting messages are handled here, so other handlers of this window can run in the middle of
    // a download. DownloadSelected sets m_downloading so that OnOK and OnCancel turn such a call
    // away.
    PumpPendingMessages();
}

bool CShareListEditorDlg::Ask(const std::string& text, const char* caption)
{
    // Only a Yes counts; whatever else ends the box is taken as No.
    return EndableMessageBox(FromCp1252(text), caption, wxYES_NO | wxICON_QUESTION, this) == wxYES;
}

void CShareListEditorDlg::Tell(const std::string& text, const char* caption)
{
    EndableMessageBox(FromCp1252(text), caption, wxOK | wxICON_EXCLAMATION, this);
}

void CShareListEditorDlg::AddSelected()
{
    wxArrayInt selected;
    m_available->GetSelections(selected);
    std::string refused;
    for (int position : selected) {
        std::string problem;
        // Reasons are gathered so that many refused entries make one message. AddMaster leaves the
        // text empty when an entry is not on offer, and such an entry is passed over.
        if (!m_editor.AddMaster(m_editor.Available()[static_cast<size_t>(position)], &problem) && !problem.empty())
            refused += problem + "\n";
        // The loop runs over a copy of the positions, so taking the selection away does not
        // disturb it.
        m_available->Deselect(position);
    }
    FillOwnList();
    // Deselecting from code sends no event either, so the button is switched off by hand.
    FindWindow(AddId)->Enable(false);
    UpdateOwnButtons();
    if (!refused.empty())
        Tell(refused, kTitle);
}

void CShareListEditorDlg::DeleteSelected()
{
    wxArrayInt selected;
    m_own->GetSelections(selected);
    // RemoveOwn sorts the positions itself, so the order in which the list box gives them does not
    // matter.
    m_editor.RemoveOwn(std::vector<size_t>(selected.begin(), selected.end()));
    FillOwnList();
    UpdateOwnButtons();
}

void CShareListEditorDlg::AddTyped()
{
    std::string problem;
    if (!m_editor.AddTyped(TypedCode(), TypedName(), &problem)) {
        // The fields keep their text, so the user can correct the code and try again.
        Tell(problem, kTitle);
        m_code->SetFocus();
        return;
    }
    FillOwnList();
    UpdateOwnButtons();
}

void CShareListEditorDlg::TestDownload()
{
    const std::string code = TypedCode();
    const std::string name = TypedName();
    // Tested before the download and not only on adding, so a code that cannot be a file name gets
    // no further.
    if (!IsUsableCode(code)) {
        Tell(kUnsafeCodeMessage, kTestCaption);
        m_code->SetFocus();
        return;
    }
    Status(FormatText("Attempting to download EOD data for %s...", code.c_str()));
    const bool history = m_downloads.TestHistory(code, name);
    if (!history)
        Status(FormatText("Could not download EOD data for %s", code.c_str()));
    Status(FormatText("Attempting to download latest data for %s...", code.c_str()));
    QuoteRecord quote;
    // Latest data is tried even when the history failed, because either one is enough to offer the
    // security for the list.
    const bool latest = TestLatest(code, name, &quote);
    if (!latest)
        Status(FormatText("Could not download latest data for %s", code.c_str()));
    const char* n = name.c_str();
    const char* c = code.c_str();
    if (history || latest) {
        // The quote is shown only in the two texts where latest is true; after a failed fetch it
        // holds nothing to show.
        const std::string question = history && latest
            ? FormatText("EOD and latest data was successfully obtained for %s (%s)\nLatest price %-10.2f, volume %d\n"
                     "Add this security to the working list?",
                n, c, quote.price, quote.volume)
            : history ? FormatText("EOD but not latest data was successfully obtained for %s (%s)\n"
                               "Add this security to the working list?",
                  n, c)
                      : FormatText("EOD was not downloaded but latest data (a single price) was successfully obtained "
                               "for %s (%s)\nLatest price %-10.2f, volume %d\nAdd this security to the working list?",
                          n, c, quote.price, quote.volume);
        // AddTyped makes its own checks, so a code already in the list is still refused with a
        // message.
        if (Ask(question, kTestCaption))
            AddTyped();
    } else if (Ask(FormatText("Failed to obtain both EOD and latest data (a single price) for %s (%s)\n"
                          "Do you want to see a list of suggested codes (symbols) for %s?",
                       n, c, n),
                   kTestCaption)) {
        std::string problem;
        if (!ShowCodeLookupPage(n, kLookupChoiceUK, &problem))
            Tell(CodeLookupFailedText(problem), kCodeLookupCaption);
    }
    Status("");
}

bool CShareListEditorDlg::TestLatest(const std::string& code, const std::string& name, QuoteRecord* quote)
{
    const bool fetched = m_downloads.FetchLatest(code, name, quote);
    m_downloads.WriteLatestFiles();
    return fetched;
}

void CShareListEditorDlg::DownloadSelected()
{
    wxArrayInt selected;
    if (m_own->GetSelections(selected) == 0 || !m_editor.Master())
        return;
    // Status handles waiting messages, so from here until the flag is cleared OK, Cancel and the
    // close box must not end the dialog under the running download.
    m_downloading = true;
    // The rows are copied because a handler run from Status could change the own list, and
    // positions or references into it would then point at other rows.
    std::vector<CShareListEditor::OwnRow> rows;
    for (int position : selected)
        rows.push_back(m_editor.Own()[static_cast<size_t>(position)]);
    // Histories and prices count alike: with three securities, two histories and one price make 3.
    // Only zero matters below, where it means nothing was obtained.
    int downloaded = 0;
    for (const CShareListEditor::OwnRow& row : rows) {
        Status(FormatText("Getting EOD data for %s", row.code.c_str()));
        if (m_downloads.TestHistory(row.code, row.name))
            ++downloaded;
        else
            Status(FormatText("Could not download EOD data for %s", row.code.c_str()));
    }
    const int prices = FetchLatestPrices(rows);
    downloaded += prices;
    if (downloaded > 0)
        KeepNewCodes(rows);
    // Only now is every code in the working list, so that its price is handed over too.
    if (prices > 0)
        m_downloads.WriteLatestFiles();
    // The label still shows the last status text, so the counts are put back.
    ShowCounts();
    m_downloading = false;
    // With nothing fetched there is nothing to hand over. With m_forMainProgram set the data goes
    // over without a question; otherwise the user decides.
    if (downloaded == 0)
        Tell("No data was downloaded", kTitle);
    else if (m_forMainProgram)
        m_host.HandOverToMainProgram(false);
    else if (Ask("Some new data was downloaded, do you want to update Kelvane now?", kTitle))
        m_host.HandOverToMainProgram(true);
}

// Only fetches and counts. Writing the files is left to the caller, which first has to get the
// codes into the working list.
int CShareListEditorDlg::FetchLatestPrices(const std::vector<CShareListEditor::OwnRow>& rows)
{
    int fetched = 0;
    for (const CShareListEditor::OwnRow& row : rows) {
        Status(FormatText("Getting latest data for %s", row.code.c_str()));
        QuoteRecord quote;
        if (m_downloads.FetchLatest(row.code, row.name, &quote))
            ++fetched;
        else
            Status(FormatText("Could not download latest data for %s", row.code.c_str()));
    }
    return fetched;
}

void CShareListEditorDlg::KeepNewCodes(const std::vector<CShareListEditor::OwnRow>& rows)
{
    bool added = false;
    std::string problem;
    // The codes go into the file at once and not into the list on screen, so they stay there even
    // if the editor is then left with Cancel.
    if (!m_editor.AddToWorkingListFile(rows, &added, &problem)) {
        Tell(problem, kTitle);
        return;
    }
    const std::string names = GetDataFolderLayout().NameTableUpdateDir();
    // The copy is needed only when the file gained a code, and it is skipped where the update
    // folder does not exist.
    if (added && !names.empty() && IsDirectory(names.c_str()))
        CopyCodeListToNameTable(m_editor.WorkingListPath().c_str(), (names + "/nametable.csv").c_str());
}

// A look-up open already comes forward, wherever it went, with the page it
// showed above it.
void CShareListEditorDlg::LookUpCode()
{
    if (CCodeLookupDlg* open = m_lookup.get()) {
        BringToTop(*open);
        for (wxWindow* window : wxTopLevelWindows)
            if (auto* page = dynamic_cast<CWebBrowserDlg*>(window); page && page->IsShown())
                BringToTop(*page);
        return;
    }
    // Tested first, so that no look-up window opens when the site it needs cannot be reached.
    if (!IsMakerSiteReachable()) {
        Tell(kCodeLookupFailed, kCodeLookupCaption);
        return;
    }
    auto* lookup = new CCodeLookupDlg(
        this, CCodeLookupDlg::Variant::Downloader, DownloaderCodeLookupContext(), TypedName(), TypedCode());
    // Kept so that the next click brings this window forward instead of opening a second one, and
    // so that the destructor can close it.
    m_lookup = lookup;
    lookup->Show();
}

void CShareListEditorDlg::OnOK()
{
    if (m_downloading)
        return;
    // Save writes only the list, so text still in the fields would be lost; Yes means going on
    // without it, and No returns to the editor.
    if (m_editor.HaveFieldsChanged()
        && !Ask("Some edit fields have been modified but have not been added to the list, are you sure you don't "
                "want to save the changes?",
            kTitle))
        return;
    std::string problem;
    if (m_editor.ChangedOnDisk()) {
        const std::string path = m_editor.WorkingListPath();
        switch (AskReplaceSaveAsOrCancel(this,
            FromCp1252(ChangedOnDiskText(
                "The working list", path, "the securities the other program added or removed are kept")),
            kTitle)) {
        // Replacing does not discard the other program's work: Save takes up its additions and
        // removals before it writes.
        case ReplaceChoice::Replace:
            break;
        case ReplaceChoice::SaveAs: {
            const std::string other
                = AskOtherFile(this, "Save List As", path, "txt", "Lists of securities (*.txt)|*.txt");
            // No file was chosen, so the editor stays open with nothing written.
            if (other.empty())
                return;
            // After a failed copy the editor stays open, so the user can try another file or save
            // normally.
            if (!m_editor.SaveCopy(other, &problem))
                Tell(problem, kTitle);
            else
                EndModal(wxID_CANCEL); // the working list itself is left as it was
            return;
        }
        case ReplaceChoice::Cancel:
            return;
        }
    }
    // A failed save leaves the dialog open with its rows, so the edits are not lost.
    if (!m_editor.Save(&problem)) {
        Tell(problem, kTitle);
        return;
    }
    EndModal(wxID_OK);
}

void CShareListEditorDlg::OnCancel()
{
    if (m_downloading)
        return;
    // Either flag is enough: AddTyped clears the one for the fields but leaves the list marked as
    // changed. Yes gives the changes up.
    if ((m_editor.HasListChanged() || m_editor.HaveFieldsChanged())
        && !Ask("The list has changed or you have modified some edit fields, are you sure you don't want to save "
                "the changes?",
            kTitle))
        return;
    EndModal(wxID_CANCEL);
}
