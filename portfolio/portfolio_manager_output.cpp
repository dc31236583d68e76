// The portfolio manager's lists as they leave the window: printed (or
// previewed), saved as text or CSV files, and opened in a spreadsheet.
#include "portfolio/portfolio_manager_dlg.h"

#include <wx/print.h>
#include <wx/printdlg.h>
#include <wx/weakref.h>

#include "database/database_host.h"
#include "foundation/ui/cp1252_text.h"
#include "foundation/ui/endable_message_box.h"
#include "foundation/ui/print_dialog_preview.h"
#include "foundation/ui/print_preview_window.h"
#include "portfolio/holdings_list_ctrl.h"
#include "portfolio/portfolio_list_printout.h"
#include "portfolio/transactions_list_ctrl.h"
#include "pricedata/price_data_library.h"
#include "shell/report_list_ctrl.h"

namespace {

// The printed columns: holdings without "Price Factor", transactions without "Comment".
constexpr size_t kPrintedHoldingColumns = 10;
// Both counts cover the leading columns of a table that ListContents fills with every column;
// PrintList hands the matching one to the printout.
constexpr size_t kPrintedTransactionColumns = 8;

} // namespace

ListTable CPortfolioManagerDlg::ListContents(PortfolioList list) const
{
    // The lists are unrelated classes apart from their base, so both branches are cast to it;
    // without the casts the conditional has no common type. Binding a reference copies no control.
    const CReportListCtrl& control = list == PortfolioList::Holdings ? static_cast<const CReportListCtrl&>(*m_holdings)
                                                                     : static_cast<const CReportListCtrl&>(*m_transactions);
    ListTable table;
    table.titles = control.ColumnTitles();
    for (long row = 0; row < control.GetRowCount(); ++row)
        table.rows.push_back(control.Rows().At(row).texts);
    return table;
}

std::vector<std::string> CPortfolioManagerDlg::SummaryLinesOf(PortfolioList list) const
{
    // The order of the ids is the order of the printed lines. The texts are read back from the
    // window, so a print shows the figures as they stand there.
    const std::vector<int> ids = list == PortfolioList::Holdings
        ? std::vector<int> { kHoldingsCountLineId, kTotalCostLineId, kValuationDateLineId, kTotalValueLineId,
              kProfitLineId }
        : std::vector<int> { kRecordCountLineId, kBuysCountLineId, kSellsCountLineId, kBuysTotalLineId,
              kSellsTotalLineId };
    std::vector<std::string> lines;
    for (int id : ids)
        lines.push_back(GetLineText(id));
    return lines;
}

void CPortfolioManagerDlg::OnSaveListToFile(PortfolioList list)
{
    const bool holdings = list == PortfolioList::Holdings;
    const std::string path = AskFile({ true,
        holdings ? "Save Holdings as TEXT or CSV File" : "Save Transactions as TEXT or CSV File",
        DefaultListFileName(m_portfolio.GetPortfolioName(), list), "txt",
        "Text Files (*.txt)|*.txt|CSV Files (*.csv)|*.csv" });
    // An empty path means the question was cancelled: the test stops there, so nothing is written
    // and no error is shown.
    if (!path.empty() && !SaveListFile(list, ListContents(list), path)) {
        const std::string text = "Cannot write the file " + path;
        EndableMessageBox(FromCp1252(text), "Error", wxOK | wxICON_ERROR, this);
        AddMessage(text);
    }
    FocusSelectedList();
}

bool CPortfolioManagerDlg::OpenListSpreadsheet(PortfolioList list)
{
    const char* folder = GetTempDirectory();
    const std::string name = DefaultListFileName(m_portfolio.GetPortfolioName(), list) + ".csv";
    // The null test must come first, since building a std::string from a null pointer is
    // undefined. The 2 counts the slash and one character more: a folder of 500 characters with a
    // name of 9 gives 511 and passes, a name of 10 gives 512 and is refused before anything is
    // written.
    const bool written = folder != nullptr && std::string(folder).size() + name.size() + 2 < 512
        && SaveListFile(list, ListContents(list), std::string(folder) + "/" + name);
    if (written)
        GetDatabaseHost().OpenFileWithShell(std::string(folder) + "/" + name);
    else
        EndableMessageBox(
            "Cannot display spreadsheet, probably because a suitable spreadsheet application is not installed.",
            "Error", wxOK | wxICON_ERROR, this);
    FocusSelectedList();
    return written;
}

void CPortfolioManagerDlg::PrintList(PortfolioList list, bool preview)
{
    const bool holdings = list == PortfolioList::Holdings;
    CDate today;
    today.SetToday();
    // Static, so the chosen paper and orientation last from one call to the next and are shared by
    // both lists, by prints and previews. The lambdas below use it without capturing it.
    static wxPrintDialogData printData;
    // Each call reads the list and summary afresh and returns a new printout that the caller must
    // pass on or delete.
    const auto make = [&](int leftMargin) {
        return new CPortfolioListPrintout(list, ListContents(list),
            holdings ? kPrintedHoldingColumns : kPrintedTransactionColumns, SummaryLinesOf(list),
            m_portfolio.GetPortfolioName(), m_format.Date(today), leftMargin, printData.GetPrintData());
    };
    // Worked out on every call, so a preview started from the print dialog gets the margin for the
    // orientation chosen there.
    const int leftMargin = printData.GetPrintData().GetOrientation() == wxPORTRAIT ? 120 : 60;
    if (preview) {
        // wxPrintPreview takes ownership of both printouts, one to show and one to print from the
        // preview, so they must be two separate objects.
        ShowPrintPreview(new wxPrintPreview(make(leftMargin), make(leftMargin), &printData), this,
            holdings ? "Portfolio Holdings" : "Portfolio Transactions");
        return;
    }
    wxPrinter printer(&printData);
    // wxPrinter does not take ownership of what it prints, unlike the preview above, so the
    // printout is held here.
    std::unique_ptr<wxPrintout> printout(make(leftMargin));
    // Must stay alive while Print runs its dialog. The weak reference turns null if the window is
    // destroyed before the callback runs.
    const PrintDialogPreview dialogPreview(
        printData.GetPrintData(), [window = wxWeakRef<CPortfolioManagerDlg>(this), list] {
            if (!window)
                return;
            // On the paper chosen in the dialog.
            printData.GetPrintData().ConvertFromNative();
            window->PrintList(list, true);
        });
    // The printer works on its own copy of the settings, so they are copied back for next time,
    // but not after a cancelled or failed print.
    if (printer.Print(this, printout.get(), true))
        printData = printer.GetPrintDialogData();
    FocusSelectedList();
}
