// deps: kelvane_portfolio kelvane_testsupport_printing
// The print preview of a small portfolio's transactions list (one Buy and its
// three cash records). The print dialog's Preview button first lets GTK's
// print run lay the list out on the printer's device (as printing to a file
// does), and then the preview window fits the list's font to its page and
// draws the first page. The goal is well under a second for both. Needs a
// display:
//   xvfb-run -a build/bench/bench_portfolio_print_preview
// The first run is the one a user waits for first: every font it measures
// with is new to the program.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include <wx/bitmap.h>
#include <wx/gtk/print.h>

#include "bench/bench_wx.h"
#include "portfolio/portfolio.h"
#include "portfolio/portfolio_list_printout.h"
#include "portfolio/portfolio_rows.h"
#include "portfolio/portfolio_transactions.h"
#include "portfolio/transactions_list_ctrl.h"
#include "tests/support/printing/print_to_pdf.h"

namespace {

constexpr size_t kPrintedColumns = 8; // the transactions list without its comments

ListTable OneTradeTransactions()
{
    CPortfolio portfolio;
    CPMSRecord buy;
    buy.SetTransactionType(PMS_BUY);
    buy.SetName("Abacus");
    buy.SetCode("ABC");
    buy.SetTransactionDate("20/03/2007");
    buy.SetTransactionTime("10:15");
    buy.SetNumberOfShares(1000);
    buy.SetTransactionPrice(250);
    AddBuyWithCashRecords(portfolio, buy, AutoCashRecords {});
    ListTable table;
    for (const char* title : CCustomListCtrlPMSTransactions::kColumnTitles)
        table.titles.push_back(title);
    PortfolioTextFormat format;
    format.currencySymbol = "\xA3";
    format.digitGroup = 3;
    for (int i = 0; i < portfolio.GetRecordCount(); ++i) {
        const TransactionRow row = MakeTransactionRow(*portfolio.GetRecord(i), format);
        table.rows.emplace_back(row.begin(), row.end());
    }
    return table;
}

// wxWidgets' preview on GTK, drawing a page into a picture as its window does.
class ListPreview : public wxGtkPrintPreview {
public:
    using wxGtkPrintPreview::wxGtkPrintPreview;
    bool DrawFirstPage()
    {
        wxBitmap page(595, 842); // A4 at one pixel a point
        return RenderPageIntoBitmap(page, 1);
    }
};

wxPrintData A4()
{
    wxPrintData data;
    data.SetPaperId(wxPAPER_A4);
    data.SetOrientation(wxPORTRAIT);
    return data;
}

CPortfolioListPrintout* MakePrintout(const ListTable& table, const wxPrintData& data)
{
    return new CPortfolioListPrintout(PortfolioList::Transactions, table, kPrintedColumns,
        { "No.:4", "Buys:1", "Sells:0",
            "Buys total: \xA3"
            "2,500.00",
            "Sells total: \xA3"
            "0.00" },
        "Growth", "26/03/2007", 120, data);
}

bool Printed(const ListTable& table)
{
    const wxPrintData data = A4();
    std::unique_ptr<CPortfolioListPrintout> printout(MakePrintout(table, data));
    const std::string path = (std::filesystem::temp_directory_path() / "bench_portfolio_list.pdf").string();
    const bool printed = testsupport::PrintToPdf(*printout, data, path);
    std::filesystem::remove(path);
    return printed;
}

bool Previewed(const ListTable& table)
{
    wxPrintData data = A4();
    ListPreview preview(MakePrintout(table, data), MakePrintout(table, data), &data);
    return preview.IsOk() && preview.DrawFirstPage();
}

void Run(benchmark::State& state, bool print, bool preview)
{
    if (!StartWx()) {
        state.SkipWithError("no display");
        return;
    }
    const ListTable table = OneTradeTransactions();
    for (auto _ : state) {
        if ((print && !Printed(table)) || (preview && !Previewed(table))) {
            state.SkipWithError("the list cannot be printed or previewed");
            return;
        }
    }
}

// First, while no font is loaded yet.
void BM_FirstPrintDialogPreview(benchmark::State& state)
{
    Run(state, true, true);
}
BENCHMARK(BM_FirstPrintDialogPreview)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_ListLaidOutOnThePrinter(benchmark::State& state)
{
    Run(state, true, false);
}
BENCHMARK(BM_ListLaidOutOnThePrinter)->Unit(benchmark::kMillisecond);

void BM_ListPreview(benchmark::State& state)
{
    Run(state, false, true);
}
BENCHMARK(BM_ListPreview)->Unit(benchmark::kMillisecond);

} // namespace
