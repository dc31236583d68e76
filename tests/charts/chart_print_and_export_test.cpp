// Printing a chart (the page's orientation follows the view's shape, the page's
// printable area holds the whole chart laid out over it at one scale, on paper
// and in a file, nothing fills the paper's background, the window keeps its
// layout) and saving it as a bitmap file.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>
#include <vector>
#include <sys/stat.h>

#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/image.h>
#include <wx/print.h>

#include "charts/chart_mouse_handler.h"
#include "charts/chart_printout.h"
#include "shell/preferences_dlg.h"
#include "tests/charts/chart_doc_fixture.h"
#include "tests/support/permission_overrides.h"
#include "tests/support/printing/print_dialog_buttons.h"
#include "tests/support/printing/print_to_pdf.h"
#include "tests/support/wx_pump.h"
#include "tests/support/wx_screenshot.h"
#include "tests/support/wx_window_driving.h"

namespace {

TEST(ChartPrintout, OrientationFollowsTheViewsShape)
{
    const struct {
        int width, height;
        wxPrintOrientation expected;
    } cases[] = {
        { 1000, 600, wxLANDSCAPE },
        { 600, 600, wxLANDSCAPE },
        { 400, 800, wxPORTRAIT },
        { 500, 0, wxLANDSCAPE },
    };
    for (const auto& c : cases)
        EXPECT_EQ(ChartPrintOrientation(c.width, c.height), c.expected) << c.width << " x " << c.height;
}

TEST(ChartPrintout, PageLayoutKeepsOneScaleAndTheWindowsRoom)
{
    const struct {
        wxSize client, area;
        double scale;
        int width, height;
    } cases[] = {
        // Landscape A4's printable area: the width decides, the chart gets taller.
        { { 1000, 600 }, { 784, 559 }, 0.784, 1000, 713 },
        // Upright: the height decides, the chart gets wider.
        { { 400, 800 }, { 559, 784 }, 0.98, 570, 800 },
        { { 500, 500 }, { 1000, 1000 }, 2.0, 500, 500 },
        { { 0, 600 }, { 784, 559 }, 1.0, 0, 0 },
        { { 1000, 600 }, { 0, 0 }, 1.0, 0, 0 },
    };
    for (const auto& c : cases) {
        const ChartPageLayout page = FitChartToPage(c.client, c.area);
        EXPECT_NEAR(page.scale, c.scale, 1e-9) << c.client.x << " x " << c.client.y;
        EXPECT_EQ(page.width, c.width) << c.client.x << " x " << c.client.y;
        EXPECT_EQ(page.height, c.height) << c.client.x << " x " << c.client.y;
    }
}

// Each shape of view on A4, turned to it.
struct PageCase {
    int width, height;
    wxPrintOrientation orientation;
};
const PageCase kPageCases[] = {
    { 1000, 600, wxLANDSCAPE },
    { 400, 800, wxPORTRAIT },
};

class ChartPrintoutTest : public ChartDocTest {
protected:
    void SetUp() override
    {
        ChartDocTest::SetUp();
        ASSERT_NE(m_chart.doc->SetMainCurve(MakeCurve(PDCT_PRICE, 8000, 200, 50.0, 0.25)), 0);
        m_chart.view->OnInitialUpdate();
    }
    // A paint gives a view without a window its client size; it is laid out as
    // its window lays it out, on a bitmap of that size.
    void SizeView(int width, int height)
    {
        wxBitmap bitmap(width, height, 24);
        wxMemoryDC dc(bitmap);
        m_chart.view->OnDraw(&dc);
    }
    // The chart fills the printable area, from its left labels to its right
    // ones and from its title to its date labels, and no further; the
    // background is not painted on paper.
    void ExpectChartFillsPrintableArea(const wxImage& page, const PageCase& c)
    {
        const testsupport::A4Page a4 = testsupport::A4PageOf(c.orientation);
        testsupport::ExpectInkWithin(page, a4, 4);
        const testsupport::PageInk ink(page);
        const wxRect& area = a4.printable;
        const wxRect& extent = ink.Extent();
        EXPECT_LE(extent.GetLeft(), area.x + area.width / 10);
        EXPECT_GE(extent.GetRight(), area.GetRight() - area.width / 10);
        EXPECT_LE(extent.GetTop(), area.y + area.height / 10);
        EXPECT_GE(extent.GetBottom(), area.GetBottom() - area.height / 10);
        EXPECT_FALSE(ink.Inked(area.x + 2, area.y + 2)) << "the chart's background is not painted on paper";
    }

    DocAndView m_chart;
};

TEST_F(ChartPrintoutTest, PageHoldsTheChartOnItsPrintableArea)
{
    for (const PageCase& c : kPageCases) {
        SCOPED_TRACE(c.width);
        SizeView(c.width, c.height);
        const wxSize paper = testsupport::A4PageOf(c.orientation).paper;
        wxBitmap page(paper.x, paper.y, 24);
        {
            wxMemoryDC dc(page);
            dc.SetBackground(*wxWHITE_BRUSH);
            dc.Clear();
            ChartPrintout printout(m_chart.view, testsupport::A4PrintData(c.orientation));
            printout.SetDC(&dc);
            EXPECT_TRUE(printout.HasPage(1));
            EXPECT_FALSE(printout.HasPage(2));
            ASSERT_TRUE(printout.OnPrintPage(1));
            dc.SelectObject(wxNullBitmap);
        }
        const wxImage image = page.ConvertToImage();
        image.SaveFile(
            testsupport::ScreenshotPath("chart_preview_page_" + std::to_string(c.width)), wxBITMAP_TYPE_PNG);
        ExpectChartFillsPrintableArea(image, c);
    }
}

TEST_F(ChartPrintoutTest, PrintedToFileThePageHoldsTheWholeChart)
{
    KELVANE_NEED_PDF_RENDERER();
    for (const PageCase& c : kPageCases) {
        SCOPED_TRACE(c.width);
        SizeView(c.width, c.height);
        const std::string path = m_dir.File("chart_" + std::to_string(c.width) + ".pdf");
        const wxPrintData data = testsupport::A4PrintData(c.orientation);
        ChartPrintout printout(m_chart.view, data);
        ASSERT_TRUE(testsupport::PrintToPdf(printout, data, path));
        const std::optional<wxImage> page = testsupport::RenderPdfPage(path);
        ASSERT_TRUE(page) << "the printed file does not render";
        page->SaveFile(
            testsupport::ScreenshotPath("chart_printed_page_" + std::to_string(c.width)), wxBITMAP_TYPE_PNG);
        ExpectChartFillsPrintableArea(*page, c);
    }
}

// An upright chart with a volume pane of seven-figure volumes: the labels left
// of the pane lie on the paper whole, and the text keeps its shape.
TEST_F(ChartPrintoutTest, UprightPageHoldsThePaneLabelsWhole)
{
    KELVANE_NEED_PDF_RENDERER();
    ASSERT_EQ(m_chart.view->AddPaneCurve(MakeCurve(PDCT_VOLUME, 8000, 200, 2019331.0, 1000.0)), 0);
    // A title, which the page lays out in its own width.
    m_chart.view->GetMainCurve()->SetName("Kelvane Alpha");
    m_chart.view->GetMainCurve()->SetCode("KVA");
    const PageCase c { 400, 800, wxPORTRAIT };
    SizeView(c.width, c.height);
    const std::string path = m_dir.File("upright.pdf");
    const wxPrintData data = testsupport::A4PrintData(c.orientation);
    ChartPrintout printout(m_chart.view, data);
    ASSERT_TRUE(testsupport::PrintToPdf(printout, data, path));
    const std::optional<wxImage> page = testsupport::RenderPdfPage(path);
    ASSERT_TRUE(page) << "the printed file does not render";
    page->SaveFile(testsupport::ScreenshotPath("chart_printed_upright_with_pane"), wxBITMAP_TYPE_PNG);
    ExpectChartFillsPrintableArea(*page, c);
    // The widest pane label's first digit stands clear of the printable area's left edge.
    const wxRect& area = testsupport::A4PageOf(c.orientation).printable;
    EXPECT_FALSE(testsupport::PageInk(*page).InColumns(area.x - 4, area.x)) << "a label runs off the page";
}

// The window's clicks are measured against its own layout: a preview or a
// print of the chart, at whatever size, leaves it as it was, so a click on a
// curve still selects that curve.
TEST_F(ChartPrintoutTest, PrintingLeavesTheWindowsLayoutAsItWas)
{
    CPDCurve* steep = MakeCurve(PDCT_PRICE, 8000, 200, 30.0, 0.6);
    steep->SetColour(0x00FF00, false);
    ASSERT_GE(m_chart.view->AddCurveToMainChart(steep), 1);
    ASSERT_EQ(m_chart.view->AddPaneCurve(MakeCurve(PDCT_VOLUME, 8000, 200, 2019331.0, 1000.0)), 0);
    m_chart.view->FitValueRangeToDisplayedDates();
    SizeView(1000, 600);
    const ChartScaling& s = m_chart.view->GetScaling();
    const int day = 50;
    const ChartPoint onSteep { static_cast<int>(s.DateToX(8000 + day)),
        static_cast<int>(s.ValueToY(30.0 + 0.6 * day)) };
    CPDCurve* hit = nullptr;
    const int before = m_chart.view->GetMouse().HitTestCurve(onSteep, &hit);
    ASSERT_GE(before, 1) << "the steep curve is hit before printing";
    const auto layout = [this] {
        const ChartScaling& now = m_chart.view->GetScaling();
        ChartRect pane;
        m_chart.view->GetPaneList().GetPaneRect(0, &pane);
        return std::vector<int> { now.m_plotLeft, now.m_plotWidth, now.m_plotHeight, now.m_plotBottomMargin,
            now.m_clientRect.Width(), now.m_clientRect.Height(), pane.left, pane.top, pane.right, pane.bottom,
            m_chart.view->GetLegendPosition().x, m_chart.view->GetLegendPosition().y };
    };
    const std::vector<int> window = layout();

    for (const wxPrintOrientation orientation : { wxLANDSCAPE, wxPORTRAIT }) {
        // A preview page, drawn at the paper's size.
        const wxSize paper = testsupport::A4PageOf(orientation).paper;
        wxBitmap preview(paper.x, paper.y, 24);
        {
            wxMemoryDC dc(preview);
            ChartPrintout printout(m_chart.view, testsupport::A4PrintData(orientation));
            printout.SetDC(&dc);
            ASSERT_TRUE(printout.OnPrintPage(1));
        }
        EXPECT_EQ(layout(), window) << "after a preview page";
    }
    {
        const wxPrintData data = testsupport::A4PrintData(wxLANDSCAPE);
        ChartPrintout printout(m_chart.view, data);
        ASSERT_TRUE(testsupport::PrintToPdf(printout, data, m_dir.File("printed.pdf")));
        EXPECT_EQ(layout(), window) << "after printing";
    }
    hit = nullptr;
    EXPECT_EQ(m_chart.view->GetMouse().HitTestCurve(onSteep, &hit), before);
    EXPECT_EQ(hit, steep);
}

TEST_F(ChartPrintoutTest, PreviewIsOnePageTurnedToTheViewsShape)
{
    const struct {
        int width, height;
        wxPrintOrientation expected;
    } cases[] = { { 1000, 600, wxLANDSCAPE }, { 400, 800, wxPORTRAIT } };
    for (const auto& c : cases) {
        SizeView(c.width, c.height);
        PrepareChartPrintData(*m_chart.view);
        wxPrintDialogData& data = ChartPrintDialogData();
        EXPECT_EQ(data.GetPrintData().GetOrientation(), c.expected);
        EXPECT_EQ(data.GetMinPage(), 1);
        EXPECT_EQ(data.GetMaxPage(), 1);
        wxPrintPreview* preview = MakeChartPrintPreview(*m_chart.view);
        ASSERT_NE(preview, nullptr);
        EXPECT_EQ(preview->GetMaxPage(), 1);
        EXPECT_EQ(preview->GetMinPage(), 1);
        EXPECT_EQ(preview->GetPrintDialogData().GetPrintData().GetOrientation(), c.expected);
        delete preview;
    }
}

TEST_F(ChartPrintoutTest, PreviewWindowShowsThePageAndCloses)
{
    SizeView(1000, 600);
    const size_t before = wxTopLevelWindows.GetCount();
    PreviewChart(*m_chart.view, nullptr);
    wxPreviewFrame* frame = nullptr;
    for (wxWindow* window : wxTopLevelWindows)
        if (auto* preview = dynamic_cast<wxPreviewFrame*>(window))
            frame = preview;
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->GetTitle(), "Print Preview");
    EXPECT_EQ(wxTopLevelWindows.GetCount(), before + 1);
    testsupport::TakeScreenshot(*frame, "chart_print_preview");
    // Closed as its Close button does, which gives the other windows back.
    frame->Close();
    EXPECT_TRUE(testsupport::PumpUntil([frame] { return wxTopLevelWindows.Find(frame) == nullptr; }));
}

// The preview window's canvas, with its page as the window renders it at a zoom.
wxImage PreviewAtZoom(wxPrintPreview& preview, int zoom)
{
    preview.SetZoom(zoom);
    wxPreviewCanvas* canvas = preview.GetCanvas();
    if (!canvas || !preview.RenderPage(1))
        return wxImage();
    wxBitmap shown(canvas->GetVirtualSize(), 24);
    {
        wxMemoryDC dc(shown);
        preview.PaintPage(canvas, dc);
    }
    return shown.ConvertToImage();
}

// What of a red curve and a blue dotted grid a page shows.
struct PageMarks {
    int curveGaps = 0; // columns between the curve's ends that hold none of it
    int curveColumns = 0;
    int gridRows = 0; // horizontal grid lines: bands of rows that hold many grid dots
    int gridColumns = 0;
};

PageMarks MarksOn(const wxImage& page)
{
    const int width = page.GetWidth(), height = page.GetHeight();
    const auto red = [&](int x, int y) {
        return page.GetRed(x, y) >= 160 && page.GetGreen(x, y) <= 110 && page.GetBlue(x, y) <= 110;
    };
    const auto blue = [&](int x, int y) {
        return page.GetBlue(x, y) >= 160 && page.GetRed(x, y) <= 110 && page.GetGreen(x, y) <= 110;
    };
    // A band of neighbouring lines that each hold at least `least` marks counts once.
    const auto bands = [](int count, int least, const std::function<int(int)>& marks) {
        int found = 0;
        bool inBand = false;
        for (int i = 0; i < count; ++i) {
            const bool full = marks(i) >= least;
            found += full && !inBand ? 1 : 0;
            inBand = full;
        }
        return found;
    };
    PageMarks marks;
    std::vector<bool> curveAt(static_cast<size_t>(width), false);
    for (int x = 0; x < width; ++x)
        for (int y = 0; y < height && !curveAt[static_cast<size_t>(x)]; ++y)
            curveAt[static_cast<size_t>(x)] = red(x, y);
    const auto first = std::find(curveAt.begin(), curveAt.end(), true);
    const auto last = std::find(curveAt.rbegin(), curveAt.rend(), true).base();
    if (first < last) {
        marks.curveColumns = static_cast<int>(last - first);
        marks.curveGaps = static_cast<int>(std::count(first, last, false));
    }
    const int least = width / 20;
    marks.gridRows = bands(height, least, [&](int y) {
        int n = 0;
        for (int x = 0; x < width; ++x)
            n += blue(x, y) ? 1 : 0;
        return n;
    });
    marks.gridColumns = bands(width, height / 20, [&](int x) {
        int n = 0;
        for (int y = 0; y < height; ++y)
            n += blue(x, y) ? 1 : 0;
        return n;
    });
    return marks;
}

// Zoomed out, the preview draws the page smaller than the chart's pixels:
// still every dotted grid line and the whole curve show, as they do in print
// and at a zoom that draws the page larger.
TEST_F(ChartPrintoutTest, PreviewZoomedOutKeepsTheGridAndWholeCurves)
{
    const int price = thePreferences.GetPriceCrvColour(), grid = thePreferences.GetGridColour();
    thePreferences.SetPriceCrvColour(0x0000FF);
    thePreferences.SetGridColour(0xFF0000);
    m_chart.view->ApplyPreferences();
    SizeView(1000, 600);
    wxPrintPreview* preview = MakeChartPrintPreview(*m_chart.view);
    ASSERT_NE(preview, nullptr);
    auto* frame = new wxPreviewFrame(preview, nullptr, "Print Preview", wxDefaultPosition, wxSize(800, 600));
    frame->Initialize();
    frame->Show();
    const PageMarks large = MarksOn(PreviewAtZoom(*preview, 200));
    ASSERT_GT(large.curveColumns, 0);
    EXPECT_EQ(large.curveGaps, 0);
    ASSERT_GT(large.gridRows, 2);
    ASSERT_GT(large.gridColumns, 2);
    for (int zoom : { 50, 70, 85, 100 }) {
        SCOPED_TRACE(zoom);
        const wxImage page = PreviewAtZoom(*preview, zoom);
        page.SaveFile(testsupport::ScreenshotPath("chart_preview_zoom_" + std::to_string(zoom)), wxBITMAP_TYPE_PNG);
        const PageMarks marks = MarksOn(page);
        EXPECT_GT(marks.curveColumns, 0);
        EXPECT_EQ(marks.curveGaps, 0) << "of " << marks.curveColumns << " columns";
        EXPECT_EQ(marks.gridRows, large.gridRows);
        EXPECT_EQ(marks.gridColumns, large.gridColumns);
    }
    // Closed as its close box does: the window disabler a preview frame holds goes with the close.
    frame->Close();
    thePreferences.SetPriceCrvColour(price);
    thePreferences.SetGridColour(grid);
}

// The print dialog's own Preview button closes the dialog without printing,
// and the preview window of the menus' Print Preview follows.
TEST_F(ChartPrintoutTest, PrintDialogsPreviewButtonShowsThePreviewWindow)
{
    SizeView(1000, 600);
    testsupport::PressPrintDialogPreviewWhenShown();
    PrintChart(*m_chart.view, nullptr);
    wxPreviewFrame* frame = nullptr;
    ASSERT_TRUE(testsupport::PumpUntil([&frame] {
        return (frame = testsupport::FindTopLevel<wxPreviewFrame>());
    })) << "no preview window";
    EXPECT_EQ(frame->GetTitle(), "Print Preview");
    testsupport::TakeScreenshot(*frame, "chart_print_dialog_preview");
    frame->Close();
    EXPECT_TRUE(testsupport::PumpUntil([frame] { return wxTopLevelWindows.Find(frame) == nullptr; }));
}

TEST_F(ChartPrintoutTest, BitmapFileHoldsTheChartAtItsClientSize)
{
    SizeView(640, 480);
    const std::string path = m_dir.File("chart.bmp");
    ASSERT_TRUE(m_chart.doc->DoSave(path.c_str(), true));
    wxImage image;
    ASSERT_TRUE(image.LoadFile(path, wxBITMAP_TYPE_BMP));
    EXPECT_EQ(image.GetWidth(), 640);
    EXPECT_EQ(image.GetHeight(), 480);
    EXPECT_TRUE(m_notices.boxes.empty());
    EXPECT_EQ(m_chart.doc->GetPathName().find(".bmp"), std::string::npos) << "the chart keeps its own name";
}

TEST_F(ChartPrintoutTest, BitmapThatCannotBeWrittenFailsWithTheReason)
{
    SizeView(320, 200);
    std::filesystem::create_directories(m_dir.Path() / "locked");
    ASSERT_EQ(chmod(m_dir.File("locked").c_str(), 0555), 0);
    const std::string path = m_dir.File("locked/chart.bmp");
    bool saved;
    {
        testsupport::WithoutPermissionOverrides asAnyUser;
        saved = m_chart.doc->DoSave(path.c_str(), true);
    }
    chmod(m_dir.File("locked").c_str(), 0755);
    EXPECT_FALSE(saved);
    ASSERT_EQ(m_notices.boxes.size(), 1u);
    EXPECT_EQ(m_notices.boxes[0], "Error saving the file " + path + ".\n" + std::strerror(EACCES));
    EXPECT_TRUE(std::filesystem::is_empty(m_dir.Path() / "locked"));
}

} // namespace
