// A printed list drawn on vector pages: every row once, in order, the summary
// on the last page only, the footer on each, nothing beyond a page's foot; and
// printed to a file, all of it on the page's printable area.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include <wx/dcsvg.h>
#include <wx/gtk/print.h>

#include "portfolio/portfolio_list_printout.h"
#include "tests/portfolio/portfolio_test_helpers.h"
#include "tests/support/printing/print_to_pdf.h"
#include "tests/support/temp_dir.h"
#include "tests/support/wx_screenshot.h"

namespace {

constexpr int kWidth = 2480; // A4 at 300 dots per inch
constexpr int kHeight = 3508;

ListTable Transactions(int rows)
{
    ListTable table;
    table.titles = { "Name", "Code", "Transaction", "Number", "Price", "Date", "Time", "Total Value", "Comment" };
    for (int i = 0; i < rows; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "Row %04d", i);
        table.rows.push_back({ name, "ABC", "Buy", "100", "250.00 ", "20/03/2007", "10:15", "2,500.00", "not printed" });
    }
    return table;
}

// Names long enough that the table's font is fitted to the width, not held at its largest.
ListTable WideTransactions(int rows)
{
    ListTable table = Transactions(rows);
    for (std::vector<std::string>& row : table.rows)
        row[0] += " of a security with a name long enough to need much of the page";
    return table;
}

struct Text {
    std::string text;
    int y;
};

// The texts an SVG page holds, with their baselines. Read by plain searches:
// a regular expression over a thousand rows' pages took most of the test's time.
std::vector<Text> TextsOf(const std::string& svg)
{
    std::vector<Text> texts;
    constexpr std::string_view kOpen = "<text", kClose = "</text>", kBaseline = " y=\"";
    for (size_t at = svg.find(kOpen); at != std::string::npos; at = svg.find(kOpen, at + kOpen.size())) {
        const size_t tagEnd = svg.find('>', at);
        const size_t textEnd = svg.find('<', tagEnd);
        if (textEnd == std::string::npos || svg.compare(textEnd, kClose.size(), kClose) != 0)
            continue;
        const size_t y = svg.find(kBaseline, at);
        if (y < tagEnd)
            texts.push_back({ svg.substr(tagEnd + 1, textEnd - tagEnd - 1),
                static_cast<int>(std::stod(svg.substr(y + kBaseline.size(), 32))) });
    }
    return texts;
}

TEST(PortfolioListPrintoutTest, AThousandRowsArePrintedOnceEachWithTheSummaryOnTheLastPageOnly)
{
    testsupport::TempDir dir;
    const std::vector<std::string> summary = { "No.:1000", "Buys:1000", "Sells:0", "Buys total: 1", "Sells total: 0" };
    CPortfolioListPrintout printout(
        PortfolioList::Transactions, Transactions(1000), 8, summary, "Growth", "26/03/2007", 120,
        testsupport::A4PrintData(wxPORTRAIT));
    std::vector<std::string> printed;
    int pages = 0;
    for (int page = 1; pages == 0 || page <= pages; ++page) {
        const std::string file = dir.File("page" + std::to_string(page) + ".svg");
        {
            wxSVGFileDC dc(file, kWidth, kHeight);
            printout.SetDC(&dc);
            printout.SetPageSizePixels(kWidth, kHeight);
            if (page == 1) {
                printout.OnPreparePrinting();
                int minPage = 0, pageFrom = 0, pageTo = 0;
                printout.GetPageInfo(&minPage, &pages, &pageFrom, &pageTo);
                ASSERT_GT(pages, 1);
            }
            ASSERT_TRUE(printout.OnPrintPage(page));
            printout.SetDC(nullptr);
        }
        const std::vector<Text> texts = TextsOf(FileBytes(file));
        for (const Text& t : texts) {
            if (t.text.rfind("Row ", 0) == 0)
                printed.push_back(t.text);
            EXPECT_LT(t.y, kHeight) << t.text << " runs off page " << page;
            EXPECT_NE(t.text, "not printed");
        }
        const bool hasSummary = std::any_of(texts.begin(), texts.end(), [](const Text& t) { return t.text == "No.:1000"; });
        EXPECT_EQ(hasSummary, page == pages) << page;
        const std::string footer = "Growth Transactions on 26/03/2007 Page " + std::to_string(page) + " of " + std::to_string(pages);
        const auto foot = std::find_if(texts.begin(), texts.end(), [&](const Text& t) { return t.text == footer; });
        ASSERT_NE(foot, texts.end()) << footer;
        for (const Text& t : texts)
            EXPECT_TRUE(&t == &*foot || t.y < foot->y) << t.text << " reaches the footer of page " << page;
    }
    ASSERT_EQ(printed.size(), 1000u);
    for (int i = 0; i < 1000; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "Row %04d", i);
        ASSERT_EQ(printed[static_cast<size_t>(i)], name);
    }
    EXPECT_FALSE(printout.HasPage(pages + 1));
}

// A page laid out on the whole paper, as the printer's DC reports it, loses
// its right columns past the paper's edge and its footer past the foot, since
// GTK draws from the printable area's corner.
TEST(PortfolioListPrintoutTest, PrintedToFileTheListAndFooterStayOnThePrintableAreaEitherWay)
{
    KELVANE_NEED_PDF_RENDERER();
    testsupport::TempDir dir;
    for (const wxPrintOrientation orientation : { wxLANDSCAPE, wxPORTRAIT }) {
        const std::string name = orientation == wxLANDSCAPE ? "landscape" : "portrait";
        SCOPED_TRACE(name);
        const wxPrintData data = testsupport::A4PrintData(orientation);
        CPortfolioListPrintout printout(PortfolioList::Transactions, WideTransactions(12), 8, { "No.:12" },
            "Growth", "26/03/2007", orientation == wxPORTRAIT ? 120 : 60, data);
        const std::string path = dir.File(name + ".pdf");
        ASSERT_TRUE(testsupport::PrintToPdf(printout, data, path));
        const std::optional<wxImage> page = testsupport::RenderPdfPage(path);
        ASSERT_TRUE(page) << "the printed file does not render";
        page->SaveFile(testsupport::ScreenshotPath("portfolio_printed_list_" + name), wxBITMAP_TYPE_PNG);
        const testsupport::A4Page a4 = testsupport::A4PageOf(orientation);
        testsupport::ExpectInkWithin(*page, a4, 4);
        // The table spans most of the area's width and the footer sits at its foot.
        const wxRect ink = testsupport::PageInk(*page).Extent();
        EXPECT_GE(ink.GetRight(), a4.printable.x + a4.printable.width * 3 / 4);
        EXPECT_GE(ink.GetBottom(), a4.printable.GetBottom() - 40);
    }
}

// The preview of the print window: wxWidgets' own preview of GTK, drawing one
// page into a picture of the paper at one pixel a point.
class PagePreview : public wxGtkPrintPreview {
public:
    using wxGtkPrintPreview::wxGtkPrintPreview;
    std::optional<wxImage> Render(const testsupport::A4Page& a4)
    {
        wxBitmap page(a4.paper);
        if (!RenderPageIntoBitmap(page, 1))
            return std::nullopt;
        return page.ConvertToImage();
    }
};

// A preview draws the page smaller than the printer's dots: the list starts at
// the left margin in the printer's dots from the printable area's edge, as
// printed, not at as many of the picture's pixels (inches further in).
TEST(PortfolioListPrintoutTest, ThePreviewStartsTheListWhereThePrinterDoes)
{
    for (const wxPrintOrientation orientation : { wxLANDSCAPE, wxPORTRAIT }) {
        SCOPED_TRACE(orientation == wxLANDSCAPE ? "landscape" : "portrait");
        wxPrintData data = testsupport::A4PrintData(orientation);
        const int margin = orientation == wxPORTRAIT ? 120 : 60;
        const auto make = [&] {
            return new CPortfolioListPrintout(PortfolioList::Transactions, WideTransactions(12), 8,
                { "No.:12" }, "Growth", "26/03/2007", margin, data);
        };
        PagePreview preview(make(), make(), &data);
        ASSERT_TRUE(preview.IsOk());
        const testsupport::A4Page a4 = testsupport::A4PageOf(orientation);
        const std::optional<wxImage> page = preview.Render(a4);
        ASSERT_TRUE(page);
        page->SaveFile(testsupport::ScreenshotPath(std::string("portfolio_previewed_list_")
                           + (orientation == wxLANDSCAPE ? "landscape" : "portrait")),
            wxBITMAP_TYPE_PNG);
        int dotsPerInch = 0, unused = 0;
        preview.GetPrintout()->GetPPIPrinter(&dotsPerInch, &unused);
        ASSERT_GT(dotsPerInch, 0);
        testsupport::ExpectInkWithin(*page, a4, 4);
        const wxRect ink = testsupport::PageInk(*page).Extent();
        EXPECT_NEAR(ink.GetLeft(), a4.printable.x + margin * 72.0 / dotsPerInch, 4)
            << dotsPerInch << " dots an inch";
        // Laid out in the printer's dots, the table still spans most of the area's width.
        EXPECT_GE(ink.GetRight(), a4.printable.x + a4.printable.width * 3 / 4);
    }
}

} // namespace
