/*
 * Builds the window over a CPortfoliosList and keeps the two in step. Create makes the controls
 * and calls FillList, which reads the folder through the list and hands over to ShowEntries; that
 * rebuilds the rows, the totals line and the button states. Row n of the control is entry n of
 * m_portfolios, and the selection and open actions rely on it, so a change goes into m_portfolios
 * first and ShowEntries follows. The control pointers are null until Create has run.
 */
#include "portfolio/portfolios_manager.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

#include <wx/button.h>
#include <wx/filedlg.h>
#include <wx/listctrl.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include "foundation/text_export.h"
#include "foundation/ui/endable_message_box.h"
#include "foundation/ui/list_cell_width.h"
#include "foundation/ui/list_header_scroll.h"
#include "platform/process.h"
#include "portfolio/password_dlg.h"
#include "portfolio/portfolio.h"
#include "portfolio/qif_import.h"
#include "pricedata/price_data_library.h"

namespace {

// The values serve both as column numbers of the list control and as indexes of kColumns, so the
// two must keep the same order.
enum Column { kName, kTotal, kTotalWithCash };

struct ColumnLayout {
    const char* title;
    int width; // the least, in pixels at 96 dpi
};
constexpr ColumnLayout kColumns[] = { { "Portfolio", 240 }, { "Total", 100 }, { "Total with cash", 110 } };

std::string AmountText(double value)
{
    return wxString::Format("%.2f", value).ToStdString();
}

// The password question of the list, in the window's boxes.
class PasswordBoxes : public PortfolioPasswordQuestion {
public:
    explicit PasswordBoxes(wxWindow* parent)
        : m_parent(parent)
    {
    }

    // On cancel it returns before touching *password and *forAll, so the caller finds its own
    // values there.
    bool Ask(const std::string& fileName, std::string* password, bool* forAll) override
    {
        CPasswordDlg dialog(
            "Portfolio has a password set, please input the password for:\n" + fileName, m_parent);
        dialog.SetCheckBoxText("Use this for all portfolios that have password protection");
        if (dialog.ShowModal() != wxID_OK)
            return false;
        *password = dialog.GetPassword();
        *forAll = dialog.IsCheckBoxChecked();
        return true;
    }

    void TellIncorrect() override { EndableMessageBox("Incorrect password", "Error", wxOK | wxICON_ERROR, m_parent); }

private:
    wxWindow* m_parent;
};

} // namespace

// m_portfolios is given a reference to m_factors, so m_factors has to stay declared before it in
// the class. The result of Load is not needed: without a factor file the list is empty and prices
// count with the factor 1. Loading here puts the factors in place before Create values the first
// portfolio.
CPortfoliosManager::CPortfoliosManager(wxWindow* parent)
    : wxDialog(parent, wxID_ANY, "Portfolios Manager", wxDefaultPosition, wxDefaultSize,
          wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER)
    , m_portfolios(m_factors)
{
    m_factors.Load();
}

bool CPortfoliosManager::Create()
{
    m_list = new wxListView(this, kListId, wxDefaultPosition, FromDIP(wxSize(460, 260)), wxLC_REPORT);
    KeepListHeaderWithRows(*m_list);
    // Columns are appended in enum order, which makes each enum value the index of its column.
    // Amounts are right-aligned so that their decimals line up.
    for (int column : { kName, kTotal, kTotalWithCash })
        m_list->AppendColumn(kColumns[column].title,
            column == kName ? wxLIST_FORMAT_LEFT : wxLIST_FORMAT_RIGHT, FromDIP(kColumns[column].width));
    m_totals = new wxStaticText(this, kTotalsId, "");

    auto* buttons = new wxBoxSizer(wxVERTICAL);
    const std::pair<int, const char*> captions[] = { { kNewId, "&New" }, { kOpenId, "&Open" },
        { kImportId, "Import..." }, { kDeleteId, "&Delete" }, { kSelectionTotalId, "Selection &Total" },
        { kSpreadsheetId, "&SpreadSheet" }, { wxID_CANCEL, "Close" } };
    for (auto [id, caption] : captions)
        buttons->Add(new wxButton(this, id, caption), 0, wxEXPAND | wxBOTTOM, FromDIP(4));

    auto* left = new wxBoxSizer(wxVERTICAL);
    left->Add(m_list, 1, wxEXPAND);
    left->Add(m_totals, 0, wxEXPAND | wxTOP, FromDIP(6));
    auto* top = new wxBoxSizer(wxHORIZONTAL);
    top->Add(left, 1, wxEXPAND | wxALL, FromDIP(8));
    top->Add(buttons, 0, wxTOP | wxRIGHT | wxBOTTOM, FromDIP(8));
    SetSizerAndFit(top);
    // Esc then acts as the Close button and takes the same way through OnClose.
    SetEscapeId(wxID_CANCEL);

    const std::pair<int, void (CPortfoliosManager::*)()> actions[] = { { kNewId, &CPortfoliosManager::OnNew },
        { kOpenId, &CPortfoliosManager::OnOpen }, { kImportId, &CPortfoliosManager::OnImport },
        { kDeleteId, &CPortfoliosManager::OnDelete }, { kSelectionTotalId, &CPortfoliosManager::OnSelectionTotal },
        { kSpreadsheetId, &CPortfoliosManager::OnSpreadsheet } };
    // The init-capture copies the member pointer, as C++17 does not allow a structured binding to
    // be captured by its bare name.
    for (auto [id, action] : actions)
        Bind(wxEVT_BUTTON, [this, action = action](wxCommandEvent&) { (this->*action)(); }, id);
    // The default handling of this button in a modeless dialog only hides it. Close sends the
    // close event instead, so that OnClose tells the owner and destroys the window.
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { Close(); }, wxID_CANCEL);
    Bind(wxEVT_CLOSE_WINDOW, &CPortfoliosManager::OnClose, this);
    m_list->Bind(wxEVT_LIST_ITEM_SELECTED, [this](wxListEvent&) { UpdateButtons(); });
    m_list->Bind(wxEVT_LIST_ITEM_DESELECTED, [this](wxListEvent&) { UpdateButtons(); });
    m_list->Bind(wxEVT_LIST_ITEM_ACTIVATED, [this](wxListEvent&) { OnOpen(); });

    FillList();
    return true;
}

// Empty when there is no temporary folder; OnSpreadsheet then returns without writing anything.
std::string CPortfoliosManager::SpreadsheetPath()
{
    const char* temp = GetTempDirectory();
    return temp ? std::string(temp) + "/Portfolios.csv" : std::string();
}

// Reads the folder afresh, so protected portfolios are asked for again and the selection is lost.
// To show a change already made in m_portfolios, call ShowEntries alone.
void CPortfoliosManager::FillList()
{
    const char* folder = GetPortfolioDirectory();
    // The boxes get the parent window as theirs, since Create runs this before the window needs to
    // be on the screen.
    PasswordBoxes question(GetParent());
    m_portfolios.Fill(folder ? folder : "", question);
    ShowEntries();
}

// Selection is restored by path because row numbers shift when entries come or go. Paths that are
// no longer listed are ignored, which lets OnDelete pass its whole former selection.
void CPortfoliosManager::ShowEntries(const std::vector<std::string>& selected)
{
    m_list->DeleteAllItems();
    long row = 0;
    for (const PortfolioListEntry& entry : m_portfolios.Entries()) {
        m_list->InsertItem(row, wxString::FromUTF8(entry.name));
        m_list->SetItem(row, kTotal, CPortfoliosList::TotalText(entry, AmountText(entry.total)));
        m_list->SetItem(row, kTotalWithCash, CPortfoliosList::TotalText(entry, AmountText(entry.totalWithCash)));
        if (std::find(selected.begin(), selected.end(), entry.path) != selected.end())
            m_list->Select(row);
        ++row;
    }
    FitColumns();
    const auto [total, withCash] = m_portfolios.GrandTotals();
    m_totals->SetLabel("Total " + AmountText(total) + "    Total with cash " + AmountText(withCash));
    UpdateButtons();
}

// No cell is cut ("(read in part)" after a total, a long name); the window
// grows to show the columns whole.
void CPortfoliosManager::FitColumns()
{
    // FitListColumn gets the design width as the least one, so a column is not narrowed below
    // kColumns.
    int width = 0;
    for (int column = 0; column < m_list->GetColumnCount(); ++column) {
        FitListColumn(*m_list, column, FromDIP(kColumns[column].width));
        width += m_list->GetColumnWidth(column);
    }
    // Size less client size is what borders and a vertical scroll bar take. Columns of 300, 140
    // and 110 with 20 for those need 570; a list with a least width of 460 is then raised to 570.
    const int needed = width + m_list->GetSize().x - m_list->GetClientSize().x;
    // The least width only grows: shorter contents later do not shrink the window under the user.
    if (needed <= m_list->GetMinSize().x)
        return;
    m_list->SetMinSize(wxSize(needed, m_list->GetMinSize().y));
    // The best size is asked for after the list's new minimum is set, because it is derived from
    // it. Only the width changes, so a height the user chose stays.
    const wxSize best = GetBestSize();
    if (best.x > GetSize().x)
        SetSize(best.x, GetSize().y);
    Layout();
}

// Looks the buttons up by id, so it may run only once Create has made them. Open and Delete need
// one row or more, despite the variable's name, and a selection total needs at least two.
void CPortfoliosManager::UpdateButtons()
{
    const bool one = m_list->GetSelectedItemCount() > 0;
    FindWindow(kOpenId)->Enable(one);
    FindWindow(kDeleteId)->Enable(one);
    FindWindow(kSelectionTotalId)->Enable(m_list->GetSelectedItemCount() >= 2);
    FindWindow(kSpreadsheetId)->Enable(m_list->GetItemCount() > 0);
}

// Gives paths rather than rows, so the result stays usable while entries are being removed.
std::vector<std::string> CPortfoliosManager::SelectedPaths() const
{
    std::vector<std::string> paths;
    const auto& entries = m_portfolios.Entries();
    for (long row = m_list->GetFirstSelected(); row != -1; row = m_list->GetNextSelected(row))
        if (row < static_cast<long>(entries.size()))
            paths.push_back(entries[row].path);
    return paths;
}

// The focused row counts only while it is selected. With the focus on an unselected row 5 and rows
// 2 and 3 selected, the path is that of row 2; with no selection it is empty.
std::string CPortfoliosManager::CaretPath() const
{
    long row = m_list->GetFocusedItem();
    if (row == -1 || !m_list->IsSelected(row))
        row = m_list->GetFirstSelected();
    const auto& entries = m_portfolios.Entries();
    return row >= 0 && row < static_cast<long>(entries.size()) ? entries[row].path : std::string();
}

void CPortfoliosManager::OnOpen()
{
    const std::string path = CaretPath();
    if (!path.empty() && m_links.openInManager)
        m_links.openInManager(path);
}

void CPortfoliosManager::OnNew()
{
    const char* folder = GetPortfolioDirectory();
    wxFileDialog dialog(this, "New Portfolio File", folder ? folder : "", "NewPortfolio.kvp",
        "Portfolio Files (*.kvp)|*.kvp", wxFD_SAVE | wxFD_OVERWRITE_PROMPT);
    if (dialog.ShowModal() != wxID_OK)
        return;
    std::string path = dialog.GetPath().ToStdString();
    // Only the part after the last slash is searched for a dot: "/my.files/New" becomes
    // "/my.files/New.kvp", while "New.txt" keeps its extension.
    if (path.find('.', path.find_last_of('/') + 1) == std::string::npos)
        path += ".kvp";
    auto portfolio = std::make_unique<CPortfolio>();
    // Save returns 0 or an error number that strerror can word. The entry is added only after the
    // file has been written.
    if (const int error = portfolio->Save(path.c_str()); error != 0) {
        EndableMessageBox("The portfolio file " + path + " could not be written:\n" + std::strerror(error),
            "New Portfolio File", wxOK | wxICON_ERROR, this);
        return;
    }
    m_portfolios.AddEmpty(path);
    ShowEntries({ path });
}

void CPortfoliosManager::OnDelete()
{
    std::string openFile;
    // Asked once before the loop. Without a managerFile link the portfolio manager counts as
    // closed and no file is held back.
    const bool managerOpen = m_links.managerFile && m_links.managerFile(openFile);
    const std::vector<std::string> selected = SelectedPaths();
    for (const std::string& path : selected) {
        if (managerOpen && openFile == path) {
            EndableMessageBox("Cannot delete as the file is open in the Portfolio Manager", "Deleting Portfolio File",
                wxOK | wxICON_EXCLAMATION, this);
            continue;
        }
        // Every file is confirmed by itself; a refusal keeps that file and goes on to the next.
        if (EndableMessageBox("Are you sure you want to delete this portfolio file: " + path + " ?",
                "Delete Portfolio File", wxYES_NO | wxICON_QUESTION, this)
            != wxYES)
            continue;
        // The entry leaves the list only when the file is really gone, so a failed deletion stays
        // visible.
        if (std::remove(path.c_str()) == 0)
            m_portfolios.Remove(path);
        else
            EndableMessageBox("The portfolio file " + path + " could not be deleted:\n" + std::strerror(errno),
                "Delete Portfolio File", wxOK | wxICON_ERROR, this);
    }
    // Files that were kept are selected again; deleted ones match no entry.
    ShowEntries(selected);
}

void CPortfoliosManager::OnSelectionTotal()
{
    const auto [total, withCash] = m_portfolios.SelectionTotals(SelectedPaths());
    EndableMessageBox(wxString::Format("Selection total %-12.2f\nSelection total with cash %-12.2f", total, withCash),
        "Selection Totals", wxOK, this);
}

void CPortfoliosManager::OnSpreadsheet()
{
    const std::string path = SpreadsheetPath();
    if (path.empty())
        return;
    // The file must be complete before the desktop program opens it, so a failed write ends here.
    if (!WriteTextExport(path, m_portfolios.SpreadsheetText())) {
        EndableMessageBox("The file " + path + " could not be written.", "Portfolios Manager", wxOK | wxICON_ERROR, this);
        return;
    }
    if (!platform::OpenWithDesktop(path))
        EndableMessageBox("There is no program to show " + path + ".", "Portfolios Manager", wxOK | wxICON_EXCLAMATION, this);
}

void CPortfoliosManager::OnImport()
{
    std::string destination;
    // The folder is read again only when the import reports something, which spares the user the
    // password questions otherwise.
    if (ImportQIFPortfolios(this, destination) > 0)
        FillList();
}

// The owner is told first, while the window still exists, so it can drop its pointer. Destroy then
// deletes the window once pending events are done.
void CPortfoliosManager::OnClose(wxCloseEvent&)
{
    if (m_links.closed)
        m_links.closed();
    Destroy();
}
