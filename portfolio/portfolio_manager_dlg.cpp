// The portfolio manager window: its controls, opening and closing, files and
// recent files, the lists and summary lines, and the command states.
#include "portfolio/portfolio_manager_dlg.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <utility>

#include <wx/button.h>
#include <wx/filename.h>
#include <wx/wrapsizer.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/filedlg.h>
#include <wx/listbox.h>
#include <wx/menu.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include "database/price_access.h"
#include "foundation/file_checks.h"
#include "foundation/registry_helpers.h"
#include "foundation/ui/cp1252_text.h"
#include "foundation/ui/endable_message_box.h"
#include "foundation/ui/replace_question.h"
#include "portfolio/holdings_list_ctrl.h"
#include "portfolio/password_dlg.h"
#include "portfolio/portfolio_recent_files.h"
#include "portfolio/portfolio_transactions.h"
#include "portfolio/qif_import.h"
#include "portfolio/transactions_list_ctrl.h"
#include "pricedata/price_data_library.h"
#include "shell/kept_changes.h"
#include "shell/preferences_dlg.h"
#include "shell/program_services.h"
#include "shell/settings_table.h"

namespace {

// The lines that ClearWindow blanks before another portfolio is shown. The latest-data line is
// left out on purpose of the set: it tells of the price data, not of the portfolio, so it keeps
// its text when the portfolio changes.
constexpr int kSummaryLines[] = { CPortfolioManagerDlg::kTotalValueLineId, CPortfolioManagerDlg::kHoldingsCountLineId,
    CPortfolioManagerDlg::kTotalCostLineId, CPortfolioManagerDlg::kProfitLineId,
    CPortfolioManagerDlg::kValuationDateLineId, CPortfolioManagerDlg::kRecordCountLineId,
    CPortfolioManagerDlg::kBuysCountLineId, CPortfolioManagerDlg::kSellsCountLineId,
    CPortfolioManagerDlg::kBuysTotalLineId, CPortfolioManagerDlg::kSellsTotalLineId };

// One button as plain data. Most of these ids are used again for the menu items in BuildMenuBar,
// so IsCommandEnabled needs a single rule per command, whichever control shows it. An & in a
// caption marks the letter used as keyboard shortcut.
struct ButtonSpec {
    int id;
    const char* caption;
    const char* tip;
};

constexpr ButtonSpec kHoldingButtons[] = {
    { CPortfolioManagerDlg::kAddBuyId, "Add &Buy...", "Add a new transaction to the portfolio" },
    { CPortfolioManagerDlg::kSellId, "&Sell...", "Sell some or all of a share holding (select a holding record first)" },
    { CPortfolioManagerDlg::kDisplayChartId, "Display &Chart", "Display the chart for the selected security" },
    { CPortfolioManagerDlg::kValueChartId, "Chart &Value", "Display a chart of the total portfolio value over time" },
    { CPortfolioManagerDlg::kChartAllId, "C&hart All", "Displays a chart of all the shares in the portfolio" },
    { CPortfolioManagerDlg::kPriceFactorId, "&Price Factor", "Edit price factor for a security" },
    { CPortfolioManagerDlg::kFurtherInfoId, "Further &Info...", "Show further information about the selected security" },
    { CPortfolioManagerDlg::kValuationDateId, "&Valuation Date...", "Change the valuation date" },
    { CPortfolioManagerDlg::kUpdateId, "&Update With Latest Data",
        "Get the latest data for all the securities in this portfolio" },
    { CPortfolioManagerDlg::kPrintHoldingsId, "P&rint...", "Print holdings" },
    { CPortfolioManagerDlg::kSaveHoldingsId, "Save to &File...", "Save the holdings to a text file" },
    { CPortfolioManagerDlg::kHoldingsSpreadsheetId, "&SpreadSheet", "Create a spreadsheet for the holdings" },
};

constexpr ButtonSpec kTransactionButtons[] = {
    { CPortfolioManagerDlg::kModifyId, "&Modify...", "Edit an existing transaction" },
    { CPortfolioManagerDlg::kDeleteId, "&Delete", "Delete a transaction" },
    { CPortfolioManagerDlg::kCashId, "Cas&h...", "Add a cash transaction to the portfolio" },
    { CPortfolioManagerDlg::kDividendId, "Dividend...", "Add a dividend transaction to the portfolio" },
    { CPortfolioManagerDlg::kPrintTransactionsId, "Pri&nt...", "Print transactions" },
    { CPortfolioManagerDlg::kSaveTransactionsId, "S&ave to File...", "Save the transactions to a text file" },
    { CPortfolioManagerDlg::kTransactionsSpreadsheetId, "SpreadShee&t", "Create a spreadsheet for the transactions" },
};

constexpr ButtonSpec kWindowButtons[] = {
    { CPortfolioManagerDlg::kSetPasswordId, "Set &Password", "Sets or clears a password on the current portfolio file" },
    { CPortfolioManagerDlg::kAccountId, "&Account...", "Displays a panel for storing broker account details" },
    { CPortfolioManagerDlg::kStopLossEmailsId, "Setup Stop-loss &Emails...",
        "Set up the automatic sending of emails to specified addresses when certain criteria are met" },
    { CPortfolioManagerDlg::kHelpId, "&Help", "Shows the Portfolio Manager help" },
};

// Makes the buttons in table order and returns their sizer. The array size is deduced, so a new
// table entry needs no count changed elsewhere. The parent window owns the buttons; the sizer
// belongs to nobody until the caller adds it to another one. It wraps, so buttons that do not fit
// the width go on to a further line.
template <size_t N> wxSizer* ButtonRow(wxWindow* parent, const ButtonSpec (&specs)[N])
{
    auto* row = new wxWrapSizer(wxHORIZONTAL);
    for (const ButtonSpec& spec : specs) {
        auto* button = new wxButton(parent, spec.id, spec.caption);
        button->SetToolTip(spec.tip);
        row->Add(button, 0, wxALL, 2);
    }
    return row;
}

// The value is 0 when nothing is stored, and 0 is also a valid window position, so callers must
// look at found and not at the result.
int ReadInt(const char* name, bool* found)
{
    int value = 0;
    *found = GetRegValueInt(HKEY_CURRENT_USER, kKelvaneSettingsKey, name, &value) == ERROR_SUCCESS;
    return value;
}

// The file chooser used when no other has been set in m_chooseFile. An empty result means the user
// cancelled, and the callers rely on that.
std::string DefaultFileDialog(wxWindow* parent, const CPortfolioManagerDlg::FileQuestion& q)
{
    // The one starting path is split for the dialog: its folder part becomes the folder shown and
    // the rest the proposed name. An empty path leaves both empty.
    const wxString initial = FromCp1252(q.initialPath);
    wxFileDialog dialog(parent, FromCp1252(q.title), wxFileName(initial).GetPath(), wxFileName(initial).GetFullName(),
        FromCp1252(q.filter), q.save ? wxFD_SAVE | wxFD_OVERWRITE_PROMPT : wxFD_OPEN);
    if (dialog.ShowModal() != wxID_OK)
        return "";
    // The extension is added only to a name that has none: with "kvp", "Mine" becomes "Mine.kvp",
    // while "Mine.txt" stays as typed.
    std::string path = ToCp1252(dialog.GetPath());
    if (q.save && !q.defaultExtension.empty() && wxFileName(dialog.GetPath()).GetExt().empty())
        path += "." + q.defaultExtension;
    return path;
}

} // namespace

// No window exists yet after this; the controls are made in Create, and methods that touch them
// must wait for it. The price factors are loaded here because the holdings and the summary are
// both worked out with them.
CPortfolioManagerDlg::CPortfolioManagerDlg(wxWindow* parent)
    : m_format(PortfolioTextFormat::FromPreferences())
    , m_parent(parent)
    , m_openingTimer(this)
{
    m_priceFactors.Load();
}

CPortfolioManagerDlg::~CPortfolioManagerDlg() = default;

// Creates the window in an order that matters: the lines must exist before ShowLatestDataLine
// writes to one, and the File menu before the recent files are added to it. No portfolio is opened
// here. That is left to the timer, so Create returns before a load or one of its questions can
// start. False means that the frame itself could not be created.
bool CPortfolioManagerDlg::Create()
{
    // Owned by the main window, as a dialog is: a click on the main window leaves it on top.
    if (!wxFrame::Create(m_parent, wxID_ANY, kTitle, wxDefaultPosition, wxDefaultSize,
            (wxDEFAULT_FRAME_STYLE & ~(wxRESIZE_BORDER | wxMAXIMIZE_BOX)) | wxFRAME_FLOAT_ON_PARENT))
        return false;
    // A chooser set before Create is kept, so file questions can be answered without showing a
    // dialog.
    if (!m_chooseFile)
        m_chooseFile = [this](const FileQuestion& q) { return DefaultFileDialog(this, q); };
    Build();
    BuildMenuBar();
    BindCommands();
    UpdateRecentFilesMenu(nullptr);
    UpdateTitle();
    PlaceWindow();
    ShowLatestDataLine();
    SetValuationDateToLatest();
    Bind(wxEVT_TIMER, &CPortfolioManagerDlg::OnOpeningTimer, this);
    Bind(wxEVT_CLOSE_WINDOW, &CPortfolioManagerDlg::OnClose, this);
    // Set before the timer starts, so that during the half second until it fires OnClose refuses
    // and CloseWithoutSaving does nothing.
    m_opening = true;
    m_openingTimer.StartOnce(500);
    return true;
}

// Lays out one panel from top to bottom: holdings, their lines and buttons, then the same for
// transactions, then messages beside the window-wide buttons. The panel owns the controls and the
// sizers own one another, so nothing here is deleted by hand. Everything that writes to a line or
// list depends on this having run.
void CPortfolioManagerDlg::Build()
{
    auto* panel = new wxPanel(this);
    auto* top = new wxBoxSizer(wxVERTICAL);
    wxFont caption = GetFont().Bold();
    caption.SetPointSize(caption.GetPointSize() + 4);
    // The lines start empty, so the width of 190 holds their places when the frame is fitted to
    // its contents.
    const auto line = [panel](int id) { return new wxStaticText(panel, id, "", wxDefaultPosition, wxSize(190, -1)); };

    auto* holdingsTitle = new wxStaticText(panel, 1243, "Holdings");
    holdingsTitle->SetFont(caption);
    top->Add(holdingsTitle, 0, wxLEFT | wxTOP, 6);
    m_holdings = new CCustomListCtrlPMSHoldings(*this, panel, kHoldingsListId);
    m_holdings->SetMinSize(wxSize(960, 190));
    top->Add(m_holdings, 1, wxEXPAND | wxALL, 4);
    auto* holdingLines = new wxBoxSizer(wxHORIZONTAL);
    for (int id : { kValuationDateLineId, kHoldingsCountLineId, kTotalCostLineId, kProfitLineId, kTotalValueLineId })
        holdingLines->Add(line(id), 0, wxALL, 2);
    top->Add(holdingLines, 0, wxLEFT, 4);
    top->Add(ButtonRow(panel, kHoldingButtons), 0, wxEXPAND | wxLEFT | wxRIGHT, 4);

    auto* transactionsHead = new wxBoxSizer(wxHORIZONTAL);
    auto* transactionsTitle = new wxStaticText(panel, 1242, "Transactions");
    transactionsTitle->SetFont(caption);
    transactionsHead->Add(transactionsTitle, 1, wxALIGN_CENTRE_VERTICAL);
    transactionsHead->Add(new wxStaticText(panel, wxID_ANY, "Transaction list filter:"), 0,
        wxALIGN_CENTRE_VERTICAL | wxRIGHT, 4);
    // The entries follow the order of kTransactionFilters, so a position in the choice is a
    // position in that table, and the first entry is the one selected at the start.
    m_filterChoice = new wxChoice(panel, kFilterId);
    for (const char* filter : kTransactionFilters)
        m_filterChoice->Append(filter);
    m_filterChoice->SetSelection(0);
    transactionsHead->Add(m_filterChoice, 0, wxALIGN_CENTRE_VERTICAL | wxRIGHT, 8);
    m_filterInvert = new wxCheckBox(panel, kFilterInvertId, "List all except this filter");
    transactionsHead->Add(m_filterInvert, 0, wxALIGN_CENTRE_VERTICAL);
    top->Add(transactionsHead, 0, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, 6);
    m_transactions = new CCustomListCtrlPMSTransactions(*this, panel, kTransactionsListId);
    m_transactions->SetMinSize(wxSize(960, 190));
    top->Add(m_transactions, 1, wxEXPAND | wxALL, 4);
    auto* transactionLines = new wxBoxSizer(wxHORIZONTAL);
    for (int id : { kRecordCountLineId, kBuysCountLineId, kSellsCountLineId, kBuysTotalLineId, kSellsTotalLineId })
        transactionLines->Add(line(id), 0, wxALL, 2);
    top->Add(transactionLines, 0, wxLEFT, 4);
    top->Add(ButtonRow(panel, kTransactionButtons), 0, wxEXPAND | wxLEFT | wxRIGHT, 4);

    auto* bottom = new wxBoxSizer(wxHORIZONTAL);
    m_messages = new wxListBox(panel, kMessageListId, wxDefaultPosition, wxSize(-1, 70), 0, nullptr, wxLB_HSCROLL);
    bottom->Add(m_messages, 1, wxEXPAND | wxRIGHT, 4);
    auto* side = new wxBoxSizer(wxVERTICAL);
    side->Add(line(kLatestDataLineId), 0, wxALL, 2);
    side->Add(ButtonRow(panel, kWindowButtons), 0);
    bottom->Add(side, 0);
    top->Add(bottom, 0, wxEXPAND | wxALL, 4);

    // Columns must be there before AdjustCommentColumnWidth sets the width of one of them at the
    // end of this method.
    m_holdings->AddColumns({ std::begin(CCustomListCtrlPMSHoldings::kColumnTitles),
        std::end(CCustomListCtrlPMSHoldings::kColumnTitles) });
    m_transactions->AddColumns({ std::begin(CCustomListCtrlPMSTransactions::kColumnTitles),
        std::end(CCustomListCtrlPMSTransactions::kColumnTitles) });
    panel->SetSizer(top);
    auto* frameSizer = new wxBoxSizer(wxVERTICAL);
    frameSizer->Add(panel, 1, wxEXPAND);
    // The frame has no resize border or maximize box, so the size fitted here is the one the user
    // gets. The minimum list sizes of 960 by 190 largely decide it.
    SetSizerAndFit(frameSizer);
    AdjustCommentColumnWidth();
}

// The frame takes over the menu bar, which owns the menus. m_fileMenu is remembered because
// UpdateRecentFilesMenu later adds to and removes from its end; new fixed File items belong here,
// so that they stay above the recent files.
void CPortfolioManagerDlg::BuildMenuBar()
{
    auto* bar = new wxMenuBar;
    m_fileMenu = new wxMenu;
    m_fileMenu->Append(kNewId, "&New...");
    m_fileMenu->Append(kOpenId, "&Open...");
    m_fileMenu->Append(kSaveAsId, "Save &As...");
    m_fileMenu->AppendSeparator();
    m_fileMenu->Append(kSetPasswordId, "Set &Password...");
    m_fileMenu->Append(kAccountId, "Account Details...");
    m_fileMenu->Append(kImportId, "Import...");
    m_fileMenu->AppendSeparator();
    m_fileMenu->Append(kPrintHoldingsId, "Print &Holdings...");
    m_fileMenu->Append(kPrintTransactionsId, "Print &Transactions...");
    m_fileMenu->Append(kPreviewHoldingsId, "Print Preview of Holdings...");
    m_fileMenu->Append(kPreviewTransactionsId, "Print Preview of Transactions...");
    m_fileMenu->Append(kSaveHoldingsId, "Save Holdings to Text File...");
    m_fileMenu->Append(kSaveTransactionsId, "Save Transactions to Text File...");
    m_fileMenu->Append(kHoldingsSpreadsheetId, "Save Holdings to Spreadsheet...");
    m_fileMenu->Append(kTransactionsSpreadsheetId, "Save Transactions to Spreadsheet...");
    bar->Append(m_fileMenu, "&File");
    auto* edit = new wxMenu;
    edit->Append(kAddBuyId, "&Add Buy Transaction");
    edit->Append(kSellId, "Sell Some or All of a Holding");
    edit->Append(kModifyId, "&Modify Transaction");
    edit->Append(kDeleteId, "&Delete Transaction");
    edit->AppendSeparator();
    edit->Append(kPriceFactorId, "Edit &Price Factor");
    edit->Append(kFurtherInfoId, "Further Information...");
    bar->Append(edit, "&Edit");
    auto* chart = new wxMenu;
    chart->Append(kDisplayChartId, "&Display Chart");
    chart->Append(kValueChartId, "Display &Total Value Chart");
    chart->Append(kChartAllId, "Display &All On a Chart");
    bar->Append(chart, "&Chart");
    auto* help = new wxMenu;
    help->Append(kHelpId, "Portfolio Manager Help");
    bar->Append(help, "Help");
    SetMenuBar(bar);
}

// Puts the window where it was last closed, or else centres it on its parent. The stored left edge
// decides which: without it a stored top is not looked at, and with it a missing top counts as 0.
// With neither a stored left nor a parent, the system's own placing stands.
void CPortfolioManagerDlg::PlaceWindow()
{
    bool found = false;
    const int left = ReadInt("PortfolioManagerPosLeft", &found);
    if (found) {
        bool topFound = false;
        const int top = ReadInt("PortfolioManagerPosTop", &topFound);
        Move(left, topFound ? top : 0);
        return;
    }
    if (m_parent == nullptr)
        return;
    // The left edge is the parent's middle less half this window's width. For a parent at 100 that
    // is 800 wide, a window 1000 wide gives 100 + 400 - 500 = 0 and stays there; one 1200 wide
    // gives -100 and is moved to 40.
    const wxRect area = m_parent->GetScreenRect();
    int x = area.x + area.width / 2 - GetSize().x / 2;
    if (x < 0)
        x = 40;
    Move(x, area.y + area.height / 2 - GetSize().y / 2);
}

// Opens the first portfolio once Create is done. A file named in m_fileToOpen goes before the last
// one used, and the question about a new portfolio comes only if neither gives an existing file
// and no portfolio is open. m_opening stays true throughout, because the load can show modal
// questions and the window must not be closed beneath them.
void CPortfolioManagerDlg::OnOpeningTimer(wxTimerEvent&)
{
    m_opening = true;
    char last[512] = "";
    // Cut to 511 characters, the same limit that the 512-byte buffer sets for the last path with
    // its closing null.
    std::string path = m_fileToOpen.substr(0, 511);
    if (path.empty() && CPortfolio::GetLastPortfolioFilePath(last, sizeof last))
        path = last;
    if (!path.empty() && FileExists(path.c_str())) {
        LoadPortfolioFile(path.c_str());
    } else if (m_portfolio.GetFilePath()[0] == '\0') {
        // Brings the command states up to date before the modal question appears, so the window
        // behind it already shows what is available without a portfolio.
        UpdateButtons();
        if (AskYesNo("No portfolio file has been specified. Do you want to create a new one now?",
                ProgramName(), wxICON_QUESTION)
            == wxYES)
            OnNew();
    }
    UpdateButtons();
    m_opening = false;
    // LoadPortfolioFile uses up this request itself. Clearing it here covers the case where
    // nothing was loaded; otherwise a portfolio opened by hand later would start a download.
    m_updateWhenOpened = false;
}

// A close that can be refused is refused while the opening runs or when the user does not settle
// the unsaved changes. One that cannot be refused, such as at the end of the session, asks nothing
// and puts the changes in a separate copy instead. Either way the position and the file path are
// then stored for the next start, before Finish destroys the window.
void CPortfolioManagerDlg::OnClose(wxCloseEvent& event)
{
    if (event.CanVeto() && (m_opening || !AskAboutUnsavedChanges())) {
        event.Veto();
        return;
    }
    if (!event.CanVeto())
        KeepUnsavedChanges();
    const wxPoint corner = GetPosition();
    SetRegValueInt(HKEY_CURRENT_USER, kKelvaneSettingsKey, "PortfolioManagerPosLeft", corner.x);
    SetRegValueInt(HKEY_CURRENT_USER, kKelvaneSettingsKey, "PortfolioManagerPosTop", corner.y);
    if (m_portfolio.GetFilePath()[0] != '\0')
        portfolio_recent_files::SetLastPortfolioFile(m_portfolio.GetFilePath());
    Finish();
}

// Despite the name, unsaved changes are still asked about, and the user can save them or cancel
// the closing. What differs from OnClose is that neither the window position nor the last
// portfolio is stored. During opening the call does nothing.
void CPortfolioManagerDlg::CloseWithoutSaving()
{
    if (!m_opening && AskAboutUnsavedChanges())
        Finish();
}

// Must be called before anything that replaces or closes the portfolio; true means that the caller
// may go on. Yes gives the result of SavePortfolio, so a failed or cancelled save also stops the
// caller and no changes are lost.
bool CPortfolioManagerDlg::AskAboutUnsavedChanges()
{
    if (!m_unsaved)
        return true;
    const std::string question = std::string("The changes to the portfolio file ") + m_portfolio.GetFilePath()
        + " have not been saved.\nDo you want to save them now?\n\nNo gives them up.";
    switch (EndableMessageBox(FromCp1252(question), kTitle, wxYES_NO | wxCANCEL | wxICON_WARNING, this)) {
    case wxYES:
        return SavePortfolio();
    case wxNO:
        // Only the flag and the kept copy go; the changed records are still in m_portfolio. That
        // works because the callers go on to replace the portfolio or close the window.
        m_unsaved = false;
        DropKeptCopy();
        AddMessage(std::string("Changes to ") + m_portfolio.GetFilePath() + " given up");
        return true;
    default:
        return false;
    }
}

// Writes the changes to a copy beside the normal save, leaving the portfolio file itself as it
// was. Used when no question can be asked. On failure the changes still count as unsaved; OnClose
// goes on closing all the same, as it has no way to refuse.
bool CPortfolioManagerDlg::KeepUnsavedChanges()
{
    if (!m_unsaved)
        return true;
    const std::string path = m_portfolio.GetFilePath();
    const std::string copy = KeptChangesPath(path);
    // A portfolio without a path has no place for a copy. It is given ENOENT so that it takes the
    // same error route as a copy that could not be written.
    if (const int error = path.empty() ? ENOENT : m_portfolio.SaveCopy(copy.c_str()); error != 0) {
        AddMessage("Cannot keep the changes to " + path + " in " + copy + ": " + std::strerror(error));
        return false;
    }
    // The changes now count as dealt with, so nothing asks about them again. OfferKeptChanges
    // finds the copy later by working out the same name from the portfolio path.
    m_unsaved = false;
    m_keptCopy = copy;
    AddMessage("The changes to " + path + " are kept in " + copy + " until the portfolio is next opened");
    return true;
}

// Looks for a copy left by KeepUnsavedChanges and, if the user wants it, puts its contents in
// place of what was just read. It runs after the load because the portfolio path gives the name of
// the copy. With any answer other than Restore, the portfolio stays as read from its own file.
void CPortfolioManagerDlg::OfferKeptChanges()
{
    const std::string path = m_portfolio.GetFilePath();
    const std::string copy = KeptChangesPath(path);
    if (!FileExists(copy.c_str()))
        return;
    const auto log = [this](const std::string& line) { AddMessage(line); };
    if (AskAboutKeptChanges(this, "the portfolio file", path, kTitle, log) != KeptChangesChoice::Restore)
        return;
    // On failure m_keptCopy is not set, so a later save does not delete a copy whose changes were
    // never taken over.
    if (!m_portfolio.TakeFromCopy(copy.c_str())) {
        AddMessage("The changes kept in " + copy + " cannot be read");
        return;
    }
    // Both are set before the save, which may fail or be cancelled. A successful save clears the
    // flag and deletes the copy; otherwise the restored changes still count as unsaved and the
    // copy stays on disk.
    m_unsaved = true;
    m_keptCopy = copy;
    AddMessage("The changes kept in " + copy + " are restored");
    SavePortfolio();
}

// Called once the copy is no longer needed: after a successful save, or when the user gives the
// changes up. The name is forgotten even if the file cannot be removed. With no name set, nothing
// is deleted.
void CPortfolioManagerDlg::DropKeptCopy()
{
    if (!m_keptCopy.empty())
        std::remove(m_keptCopy.c_str());
    m_keptCopy.clear();
}

// The single way out for both kinds of closing. The owner is told before the window goes, and
// m_closed is then emptied so that it cannot be told twice. Destroy on a frame puts off the
// deletion until pending events are handled, so the close handler that led here can still return
// normally.
void CPortfolioManagerDlg::Finish()
{
    m_openingTimer.Stop();
    if (m_closed)
        m_closed();
    m_closed = nullptr;
    Destroy();
}

// The fallback name serves when no program services are set.
const char* CPortfolioManagerDlg::ProgramName()
{
    return GetProgramServices() ? GetProgramServices()->GetApplicationName() : "Kelvane";
}

// An empty answer means that no file was chosen; a missing chooser gives the same.
std::string CPortfolioManagerDlg::AskFile(const FileQuestion& question)
{
    return m_chooseFile ? m_chooseFile(question) : "";
}

// Returns the button id, not a truth value: compare with wxYES or wxNO, since both are non-zero.
int CPortfolioManagerDlg::AskYesNo(const std::string& text, const std::string& caption, long icon)
{
    return EndableMessageBox(FromCp1252(text), FromCp1252(caption), wxYES_NO | icon, this);
}

// An id with no control is passed over silently: the cast of a null window gives null.
void CPortfolioManagerDlg::SetLine(int id, const std::string& text)
{
    if (auto* line = dynamic_cast<wxControl*>(FindWindow(id)))
        line->SetLabel(LabelFromCp1252(text));
}

// GetLabelText leaves out the & marks of shortcuts, so the text comes back as the user sees it.
std::string CPortfolioManagerDlg::GetLineText(int id) const
{
    const auto* line = dynamic_cast<const wxControl*>(FindWindow(id));
    return line ? ToCp1252(line->GetLabelText()) : "";
}

// Read back from the list box, oldest first, so the empty and repeated texts that AddMessage
// dropped are not in it.
std::vector<std::string> CPortfolioManagerDlg::Messages() const
{
    std::vector<std::string> lines;
    for (unsigned i = 0; i < m_messages->GetCount(); ++i)
        lines.push_back(ToCp1252(m_messages->GetString(i)));
    return lines;
}

// Drops a text equal to the one just before it, so repeated refreshes do not fill the list with
// the same line. Only the latest text is compared: A, A, B, A is shown as A, B, A.
void CPortfolioManagerDlg::AddMessage(const std::string& text)
{
    if (text.empty() || text == m_lastMessage)
        return;
    const int line = m_messages->Append(FromCp1252(text));
    // Scrolls the list so that the new line is in view.
    m_messages->SetFirstItem(line);
    m_lastMessage = text;
}

// The bell and the status message do not depend on the list: they happen even when AddMessage
// drops the text as a repeat.
void CPortfolioManagerDlg::ApplyMessages(const std::vector<PortfolioMessage>& messages)
{
    for (const PortfolioMessage& m : messages) {
        if (m.beep)
            wxBell();
        AddMessage(m.text);
        if (m.post)
            ShowStatusMessage(m.text.c_str());
    }
}

// Empties only what is on the screen. The records in m_portfolio stay, so RefreshAll can fill the
// lists again from them.
void CPortfolioManagerDlg::ClearWindow()
{
    for (int id : kSummaryLines)
        SetLine(id, "");
    m_holdings->Fill({});
    m_transactions->DeleteAllRows();
}

// Replaces the open portfolio with the one at path. Unsaved changes are dropped without a
// question, so callers ask first through AskAboutUnsavedChanges. The result is 0 in every case;
// whether the file was opened shows in the message list and in whether the portfolio has a path
// afterwards. A null path changes nothing.
int CPortfolioManagerDlg::LoadPortfolioFile(const char* path)
{
    if (path == nullptr)
        return 0;
    ClearWindow();
    // The flag and the name of the kept copy belonged to the former portfolio. The name is
    // forgotten without deleting the file, so the changes in it can still be offered when that
    // portfolio is opened again.
    m_unsaved = false;
    m_keptCopy.clear();
    // Noted before the load so that, if it cannot open the file, a missing file can be told from
    // one that is there but unreadable.
    const bool exists = FileExists(path);
    // Before the read: a file replaced during it is then taken as changed, never as read.
    m_readGuard.Remember(path);
    switch (m_portfolio.Load(path)) {
    case PortfolioLoad::CannotOpen:
        // Only a file that is not there becomes a new portfolio; one that cannot
        // be read is never written over.
        if (exists)
            AddMessage(std::string("The portfolio file ") + path + " cannot be opened");
        else
            m_portfolio.SetFilePath(path);
        break;
    case PortfolioLoad::NotAPortfolio:
        AddMessage(std::string("The file ") + path + " is not a portfolio file");
        break;
    case PortfolioLoad::NewerVersion:
        AddMessage(std::string("The portfolio file ") + path + " was written by a later version of the program");
        break;
    case PortfolioLoad::TooManyRecords:
        AddMessage(std::string("The portfolio file ") + path + " holds more transactions than a portfolio can");
        break;
    case PortfolioLoad::Truncated:
        AddMessage(std::string("Only part of the portfolio file ") + path
            + " could be read; it is not saved over until you agree to replace it");
        break;
    case PortfolioLoad::Loaded:
        break;
    }
    // Only a portfolio (or a new one) keeps the path; the lines above say why not.
    if (m_portfolio.GetFilePath()[0] != '\0' && AskPortfolioPassword()) {
        // The order counts here. The password has been accepted before any contents are shown.
        // Kept changes come before the missing codes, so the codes are asked for the records that
        // will really be used, and the lists are filled last so that they show both.
        AddMessage(std::string("Opened portfolio file ") + path);
        OfferKeptChanges();
        AskForMissingCodesOnOpening();
        RefreshLists();
        portfolio_recent_files::SetLastPortfolioFile(m_portfolio.GetFilePath());
    } else {
        // A cancelled password ends here as well as a failed load, so records already read are
        // dropped and the lists stay empty.
        m_portfolio.Clear();
    }
    AdjustCommentColumnWidth();
    UpdateTitle();
    // The request holds for one load only: it is taken and cleared in one step, even if there turn
    // out to be no buys to fetch data for. The preference can ask for the same download at each
    // opening.
    const bool update = std::exchange(m_updateWhenOpened, false);
    if ((update || thePreferences.GetDownloadAndUpdatePortfolioOnOpening()) && m_portfolio.GetNumberOfBuys() > 0)
        GetLatestDataForPortfolio();
    return 0;
}

// True at once when the portfolio has no password. Otherwise it asks until the password matches or
// the dialog is cancelled, which gives false and makes LoadPortfolioFile drop the portfolio.
bool CPortfolioManagerDlg::AskPortfolioPassword()
{
    if (!m_portfolio.HasPassword())
        return true;
    CPasswordDlg dialog(
        std::string("This portfolio has a password set, please input the password for ") + m_portfolio.GetFilePath(),
        this);
    for (;;) {
        if (dialog.ShowModal() != wxID_OK)
            return false;
        // An empty entry just shows the dialog again; it is not reported as incorrect.
        if (dialog.GetPassword().empty())
            continue;
        if (dialog.GetPassword() == m_portfolio.GetPassword())
            return true;
        EndableMessageBox("Incorrect password", "Error", wxOK | wxICON_ERROR, this);
        AddMessage("Incorrect password");
    }
}

// Repeats as long as codes are missing and the user does not answer No. A round that fills in only
// some codes is therefore followed by the reworded question, and one that fills in all of them
// ends the loop without another.
void CPortfolioManagerDlg::AskForMissingCodesOnOpening()
{
    if (!m_portfolio.HasMissingCodes())
        return;
    const char* name = m_portfolio.GetPortfolioName();
    std::string question = std::string("Portfolio ") + name
        + " has missing codes (symbols).\nThe codes (symbols) are required to obtain data for the security.\n"
          "Do you want to input the missing codes now?";
    // Lets the code-asking step written for the QIF import run on a portfolio that is already
    // open, with this window as parent of its questions.
    class Prompts : public QIFImportPrompts {
    public:
        explicit Prompts(wxWindow* parent)
            : m_parent(parent)
        {
        }
        // The records are already loaded, so there are no import files to choose.
        bool ChooseFiles(std::string*, std::string*, bool*) override { return false; }
        bool AskYesNo(const std::string& text) override
        {
            return EndableMessageBox(FromCp1252(text), "Kelvane", wxYES_NO, m_parent) == wxYES;
        }
        void Tell(const std::string& text) override { EndableMessageBox(FromCp1252(text), "Kelvane", wxOK, m_parent); }
        // wxGetTextFromUser returns an empty text both for Cancel and for an empty entry, so the
        // two count alike as no code given. The output is then set to empty.
        bool AskCode(const std::string& name, std::string* code) override
        {
            const wxString answer = wxGetTextFromUser(
                FromCp1252("Please input the code (symbol) of " + name), "Input Name and Code", "", m_parent);
            *code = ToCp1252(answer);
            return !answer.empty();
        }

    private:
        wxWindow* m_parent;
    } prompts(this);
    while (AskYesNo(question, "", 0) != wxNO) {
        AskForMissingCodes(m_portfolio, prompts);
        if (!m_portfolio.HasMissingCodes())
            break;
        question = std::string("Portfolio ") + name
            + " still has missing codes (symbols).\nThe codes (symbols) are required to obtain data for the "
              "security.\nDo you want to input the missing codes now?";
    }
}

// Saves under the portfolio's own path, and at once if the file was read whole and has not changed
// on disk since. Otherwise writing could destroy data this window never read, so the user chooses
// between replacing, another name and cancelling. True means that the caller may go on; false
// means that the changes are still only in memory.
bool CPortfolioManagerDlg::SavePortfolio()
{
    const std::string path = m_portfolio.GetFilePath();
    const bool inPart = m_portfolio.LoadedInPart();
    if (!inPart && !m_readGuard.ChangedSinceRead(path))
        return SaveTo(path);
    // A partial read decides the wording even if the file has also changed on disk.
    const std::string question = inPart
        ? "Only part of the portfolio file " + path
            + " could be read.\nReplace it with what was read and your changes, or save them under another "
              "name and leave the file as it is?"
        : ChangedOnDiskText("The portfolio file", path);
    switch (AskReplaceSaveAsOrCancel(this, FromCp1252(question), kTitle)) {
    case ReplaceChoice::Replace:
        // The user's agreement is passed on before the write, since LoadPortfolioFile promises
        // that a partly read file is not saved over without it.
        m_portfolio.AllowSaveOverPartialFile();
        return SaveTo(path);
    case ReplaceChoice::SaveAs:
        if (const std::string other = AskFile(SaveAsQuestion()); !other.empty()) {
            // Choosing the same file again under Save As amounts to replacing it, so it needs the
            // same agreement. A different name leaves the partly read file alone.
            if (other == path)
                m_portfolio.AllowSaveOverPartialFile();
            return SaveTo(other);
        }
        break;
    case ReplaceChoice::Cancel:
        break;
    }
    // Reached when the user cancels either the question or the file dialog. Setting the flag makes
    // sure that AskAboutUnsavedChanges asks again before the portfolio is closed or replaced.
    m_unsaved = true;
    AddMessage("The changes are not saved yet: " + path
        + (inPart ? " could be read only in part" : " has been changed by another program since it was read"));
    return false;
}

// Writes without asking whether the target has changed; that check is in SavePortfolio. An empty
// path means that there is nothing to save: the result is true and the unsaved flag stays as it
// was.
bool CPortfolioManagerDlg::SaveTo(const std::string& path)
{
    if (path.empty())
        return true;
    // Compared before the save, so that a path changed by Save cannot hide that the name is new.
    const bool renamed = path != m_portfolio.GetFilePath();
    const int error = m_portfolio.Save(path.c_str());
    m_unsaved = error != 0;
    UpdateTitle();
    if (error == 0) {
        // Remembered anew after writing; otherwise the next save would take this program's own
        // write for a change made by another one. The kept copy is deleted only now that its
        // contents are in the real file.
        m_readGuard.Remember(path);
        DropKeptCopy();
        if (renamed)
            UpdateRecentFilesMenu(path.c_str());
        return true;
    }
    const std::string text = "Cannot save to the file " + path + ":\n" + std::strerror(error);
    EndableMessageBox(FromCp1252(text), kTitle, wxOK | wxICON_WARNING, this);
    AddMessage(text);
    return false;
}

// Proposes the present path without its extension, which the chooser adds again.
// "C:/data/Mine.kvp" gives "C:/data/Mine". A path of just ".kvp" has no more than 4 characters and
// is left alone, and a mixed-case ending such as ".Kvp" is not removed.
CPortfolioManagerDlg::FileQuestion CPortfolioManagerDlg::SaveAsQuestion() const
{
    std::string start = m_portfolio.GetFilePath();
    for (const char* suffix : { ".kvp", ".KVP" }) {
        if (start.size() > 4 && start.compare(start.size() - 4, 4, suffix) == 0) {
            // At most one ending is removed: "a.KVP.kvp" becomes "a.KVP", and leaving the loop
            // keeps the second suffix from being tried on that.
            start.resize(start.size() - 4);
            break;
        }
    }
    return { true, "Save As", start, "kvp", "Portfolio Files (*.kvp)|*.kvp" };
}

// The old portfolio is cleared only once a name has been chosen, so cancelling the file dialog
// leaves it open. Without a portfolio directory the dialog gets no starting path.
void CPortfolioManagerDlg::OnNew()
{
    if (!AskAboutUnsavedChanges())
        return;
    const char* folder = GetPortfolioDirectory();
    FileQuestion q { true, "New Portfolio File", folder ? std::string(folder) + "/NewPortfolio.kvp" : "", "kvp",
        "Portfolio Files (*.kvp)|*.kvp" };
    const std::string path = AskFile(q);
    if (!path.empty()) {
        SetValuationDateToLatest();
        ClearWindow();
        m_portfolio.Clear();
        // The path must be set before SavePortfolio, which takes its target from the portfolio.
        // Saving straight away puts the new, still empty portfolio on disk.
        m_portfolio.SetFilePath(path.c_str());
        AddMessage("Opened new portfolio file " + path);
        SavePortfolio();
        UpdateRecentFilesMenu(path.c_str());
        AdjustCommentColumnWidth();
        RefreshSummary();
    }
    UpdateTitle();
    UpdateButtons();
    FocusSelectedList();
}

// The dialog starts from the last portfolio used; if there is none the buffer stays empty. As in
// OnNew, the valuation date moves only after a file has been chosen, and before the load, which
// fills the lists using that date.
void CPortfolioManagerDlg::OnOpen()
{
    if (!AskAboutUnsavedChanges())
        return;
    char last[512] = "";
    CPortfolio::GetLastPortfolioFilePath(last, sizeof last);
    const std::string path = AskFile({ false, "Open", last, "kvp", "Portfolio Files (*.kvp)|*.kvp|All Files (*.*)|*.*" });
    if (!path.empty()) {
        SetValuationDateToLatest();
        LoadPortfolioFile(path.c_str());
        UpdateRecentFilesMenu(path.c_str());
    }
    UpdateButtons();
    FocusSelectedList();
}

// The portfolio's own path goes through SavePortfolio, so the questions about a partly read or
// changed file are not bypassed. Any other path is written directly. A cancelled dialog gives an
// empty path, for which SaveTo does nothing.
void CPortfolioManagerDlg::OnSaveAs()
{
    const std::string path = AskFile(SaveAsQuestion());
    if (path == m_portfolio.GetFilePath())
        SavePortfolio();
    else
        SaveTo(path);
    UpdateTitle();
    UpdateButtons();
    FocusSelectedList();
}

// False means that the user stopped at the unsaved changes. True does not mean that the file was
// read: a load that fails is reported in the message list only. With a null path the open
// portfolio stays and just the recent files menu is rebuilt.
bool CPortfolioManagerDlg::OpenPortfolio(const char* path)
{
    if (!AskAboutUnsavedChanges())
        return false;
    LoadPortfolioFile(path);
    UpdateRecentFilesMenu(path);
    return true;
}

// Reads the last used file into a portfolio of its own, so the one open in the window is not
// disturbed. With no last file recorded the answer is false.
bool CPortfolioManagerDlg::IsDefaultPortfolioPasswordProtected() const
{
    char path[512] = "";
    if (!CPortfolio::GetLastPortfolioFilePath(path, sizeof path))
        return false;
    CPortfolio other;
    other.Load(path);
    return other.HasPassword();
}

// Rebuilds everything shown from the records in memory, without reading the file again. The
// valuation date goes back to the latest data day, replacing one the user had chosen.
void CPortfolioManagerDlg::RefreshAll()
{
    ClearWindow();
    SetValuationDateToLatest();
    RefreshLists();
    ShowLatestDataLine();
    AdjustCommentColumnWidth();
    UpdateTitle();
}

void CPortfolioManagerDlg::UpdateTitle()
{
    const char* path = m_portfolio.GetFilePath();
    SetTitle(path[0] == '\0' ? wxString(kTitle) : FromCp1252(std::string(kTitle) + " - [" + path + "]"));
}

// With a path, records it as recent and then rebuilds the menu entries; with null it only rebuilds
// them. The entries always stand at the end of the File menu, so they can be taken out and added
// again without touching the fixed items.
void CPortfolioManagerDlg::UpdateRecentFilesMenu(const char* path)
{
    if (path != nullptr)
        portfolio_recent_files::Add(path);
    if (m_fileMenu == nullptr)
        return;
    // Goes through every possible id because the number of entries shown last time is not kept;
    // ids without an item are skipped. Destroy deletes the item as well as taking it out of the
    // menu.
    for (int i = 0; i < portfolio_recent_files::kCount; ++i)
        if (m_fileMenu->FindItem(kFirstRecentFileId + i) != nullptr)
            m_fileMenu->Destroy(kFirstRecentFileId + i);
    if (m_fileMenu->FindItem(kRecentFilesSeparatorId) != nullptr)
        m_fileMenu->Destroy(kRecentFilesSeparatorId);
    // The separator is added only when entries follow it, and has an id of its own so that the
    // next rebuild can find and remove it.
    const std::vector<std::string> files = portfolio_recent_files::ExistingFiles();
    if (!files.empty())
        m_fileMenu->Append(new wxMenuItem(m_fileMenu, kRecentFilesSeparatorId, "", "", wxITEM_SEPARATOR));
    for (size_t i = 0; i < files.size(); ++i)
        m_fileMenu->Append(kFirstRecentFileId + static_cast<int>(i), LabelFromCp1252(files[i]));
}

// Takes the path from the item's label and not from the stored list, so the file opened is the one
// the user saw even if that list has changed since the menu was built. GetItemLabelText strips the
// shortcut marks from it.
void CPortfolioManagerDlg::OnRecentFile(int index)
{
    wxMenuItem* item = m_fileMenu->FindItem(kFirstRecentFileId + index);
    if (item == nullptr)
        return;
    const std::string path = ToCp1252(item->GetItemLabelText());
    if (path.empty() || !AskAboutUnsavedChanges())
        return;
    LoadPortfolioFile(path.c_str());
    UpdateButtons();
    FocusSelectedList();
    portfolio_recent_files::MoveToTop(path);
    // Rebuilt later: the menu item is still in use while its command runs.
    CallAfter([this] { UpdateRecentFilesMenu(nullptr); });
}

// With no valid latest day the present valuation date is kept.
void CPortfolioManagerDlg::SetValuationDateToLatest()
{
    if (const CDate* latest = GetLatestDataDay(); latest != nullptr && latest->Valid())
        m_valuationDate = *latest;
}

void CPortfolioManagerDlg::ShowLatestDataLine()
{
    const CDate* latest = GetLatestDataDay();
    SetLine(kLatestDataLineId,
        "Latest data: " + (latest != nullptr && latest->Valid() ? m_format.Date(*latest) : std::string("Unknown")));
}

// The transactions must be filled first: FillHoldingsList ends by updating the command states, and
// some of those depend on the number of transaction rows.
void CPortfolioManagerDlg::RefreshLists()
{
    FillTransactionsList(false);
    FillHoldingsList();
    RefreshSummary();
}

// Works out all the summary texts in one call and then hands them to their lines. Without a latest
// data day an empty CDate stands in for it.
void CPortfolioManagerDlg::RefreshSummary()
{
    const CDate* latest = GetLatestDataDay();
    const PortfolioSummary s
        = MakePortfolioSummary(m_portfolio, m_valuationDate, &m_priceFactors, latest ? *latest : CDate(), m_format);
    // Points into s without copying, so the table must not outlive it. A new summary line needs an
    // entry here and, if it should go blank with the portfolio, one in kSummaryLines.
    const std::pair<int, const std::string*> lines[] = { { kTotalValueLineId, &s.totalValue },
        { kHoldingsCountLineId, &s.holdingsCount }, { kTotalCostLineId, &s.totalCost },
        { kProfitLineId, &s.profitOrLoss }, { kRecordCountLineId, &s.recordCount }, { kBuysCountLineId, &s.buysCount },
        { kSellsCountLineId, &s.sellsCount }, { kBuysTotalLineId, &s.buysTotal },
        { kSellsTotalLineId, &s.sellsTotal }, { kLatestDataLineId, &s.latestData },
        { kValuationDateLineId, &s.valuationDate } };
    for (const auto& [id, text] : lines)
        SetLine(id, *text);
    ApplyMessages(s.messages);
    // The new texts can differ in width from the old ones, so the frame is laid out again.
    Layout();
}

// Fills the list for the present valuation date and shows that date beside it. The command states
// follow at the end because several of them depend on the rows and the selection in this list.
void CPortfolioManagerDlg::FillHoldingsList()
{
    const CDate* latest = GetLatestDataDay();
    const HoldingsView view
        = MakeHoldingsView(m_portfolio, m_valuationDate, &m_priceFactors, latest ? *latest : CDate(), m_format);
    m_holdings->Fill(view.rows);
    SetLine(kValuationDateLineId, "Valuation date:" + m_format.Date(m_valuationDate));
    ApplyMessages(view.messages);
    UpdateButtons();
}

// The result is the number of records in the portfolio, not of rows shown: cash records left out
// by hideCash, filtered records and records without an id are still counted.
int CPortfolioManagerDlg::FillTransactionsList(bool hideCash)
{
    m_transactions->DeleteAllRows();
    for (int i = 0; i < m_portfolio.GetRecordCount(); ++i) {
        const CPMSRecord& r = *m_portfolio.GetRecord(i);
        if (!(hideCash && r.IsCash()))
            AddTransactionRow(r);
    }
    return m_portfolio.GetRecordCount();
}

// Adds nothing for a record with id 0 or one that the filter rejects. The id is stored with the
// row, so a row leads back to its record even though filtering makes row numbers differ from
// record numbers.
void CPortfolioManagerDlg::AddTransactionRow(const CPMSRecord& record)
{
    if (record.GetRecordID() == 0 || !PassesTransactionFilter(m_filter, m_invertFilter, record))
        return;
    const TransactionRow row = MakeTransactionRow(record, m_format);
    m_transactions->AddRow(record.GetRecordID(), { row.begin(), row.end() });
}

// Rewrites one row in place, which keeps the rest of the list as it is. The filter is not applied
// here, so a changed record stays visible until the list is next filled.
void CPortfolioManagerDlg::UpdateTransactionRow(const CPMSRecord& record, long row)
{
    if (record.GetRecordID() == 0 || row < 0)
        return;
    const TransactionRow texts = MakeTransactionRow(record, m_format);
    m_transactions->SetRowTexts(row, record.GetRecordID(), { texts.begin(), texts.end() });
}

// Leaves two characters beyond the longest comment and never goes below 95: a longest comment of
// 120 gives 122, one of 40 gives 95.
void CPortfolioManagerDlg::AdjustCommentColumnWidth()
{
    m_transactions->SetColumnWidthInChars(
        CCustomListCtrlPMSTransactions::kCommentColumn, std::max(m_portfolio.GetLongestCommentLength() + 2, 95));
}

bool CPortfolioManagerDlg::HasSelectedHolding() const
{
    return SelectedHoldingId() != 0;
}

// 0 stands for no selection, so HasSelectedHolding can test the id alone.
long CPortfolioManagerDlg::SelectedHoldingId() const
{
    const long row = m_holdings->GetSelectedRow();
    return row >= 0 ? m_holdings->GetRowData(row) : 0;
}

// The single place that decides which commands are available. Entry commands need a portfolio
// path, list commands need rows to work on, and commands on one item need a selection. Ids not
// named here, such as New, Open and Help, are enabled at all times, so a new command with a
// condition must be added.
bool CPortfolioManagerDlg::IsCommandEnabled(int id) const
{
    const bool records = m_portfolio.GetRecordCount() > 0;
    const bool path = m_portfolio.GetFilePath()[0] != '\0';
    switch (id) {
    case kAddBuyId:
    case kCashId:
    case kDividendId:
    case kAccountId:
    case kSaveAsId:
        return path;
    case kSetPasswordId:
        return path && records;
    case kChartAllId:
    case kValueChartId:
    case kPrintHoldingsId:
    case kPreviewHoldingsId:
    case kSaveHoldingsId:
    case kHoldingsSpreadsheetId:
    case kUpdateId:
        return records && m_holdings->GetRowCount() > 0;
    case kPrintTransactionsId:
    case kPreviewTransactionsId:
    case kSaveTransactionsId:
    case kTransactionsSpreadsheetId:
        // Records alone are not enough: a filter can hide them all and leave nothing to print or
        // save.
        return records && m_transactions->GetRowCount() > 0;
    case kDisplayChartId:
    case kSellId:
    case kFurtherInfoId:
        return records && HasSelectedHolding();
    // The selection is tested before the code column is read, so GetRowText is never asked for a
    // negative row.
    case kPriceFactorId:
        // A factor is kept by code: a holding without one (a QIF import that
        // skipped its code) has none to edit.
        return records && HasSelectedHolding()
            && !m_holdings->GetRowText(m_holdings->GetSelectedRow(), 1).empty();
    case kModifyId:
    case kDeleteId:
        return m_transactions->GetSelectedRow() >= 0;
    default:
        return true;
    }
}

// Has the window and its children update their states now and not at the next idle moment, so they
// are right even just before a modal question.
void CPortfolioManagerDlg::UpdateButtons()
{
    UpdateWindowUI(wxUPDATE_UI_RECURSE);
}

// If both lists have a selection the transactions list ends up with the focus, as it is set last.
// With none, the focus stays where it was.
void CPortfolioManagerDlg::FocusSelectedList()
{
    if (m_holdings->GetSelectedRow() >= 0)
        m_holdings->SetFocus();
    if (m_transactions->GetSelectedRow() >= 0)
        m_transactions->SetFocus();
}
