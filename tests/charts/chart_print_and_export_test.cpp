// Printing a chart (the page's orientation follows the view's shape, the page's
// printable area holds the whole chart stretched over it, on paper and in a
// file, nothing fills the paper's background) and saving it as a bitmap file.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <sys/stat.h>

#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/image.h>

#include "charts/chart_printout.h"
#include "charts/recording_canvas.h"
#include "tests/charts/chart_doc_fixture.h"
#include "tests/support/printing/print_to_pdf.h"
#include "tests/support/permission_overrides.h"
#include "tests/support/wx_pump.h"
#include "tests/support/wx_screenshot.h"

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
    // A paint gives a view without a window its client size.
    void SizeView(int width, int height)
    {
        RecordingCanvas canvas;
        m_chart.view->Paint(canvas, { 0, 0, width, height });
    }
    // The whole client area lies on the printable area, each axis scaled on
    // its own: the plot's frame and the value labels right of it, which a
    // page that pushes the chart off the paper's right edge loses.
    void ExpectChartFillsPrintableArea(const wxImage& page, const PageCase& c)
    {
        const testsupport::A4Page a4 = testsupport::A4PageOf(c.orientation);
        testsupport::ExpectInkWithin(page, a4, 4);
        const testsupport::PageInk ink(page);
        const wxRect& area = a4.printable;
        const double scaleX = static_cast<double>(area.width) / c.width;
        const double scaleY = static_cast<double>(area.height) / c.height;
        const int frameRight = area.x + static_cast<int>(m_chart.view->GetScaling().PlotRight() * scaleX);
        const int frameBottom = area.y + static_cast<int>(m_chart.view->GetScaling().PlotBottom() * scaleY);
        EXPECT_TRUE(ink.InColumns(frameRight - 2, frameRight + 2)) << "the plot frame's right edge";
        EXPECT_TRUE(ink.InColumns(frameRight + 4, area.GetRight())) << "the value labels";
        EXPECT_GE(ink.Extent().GetBottom(), frameBottom - 2);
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
        ExpectChartFillsPrintableArea(page.ConvertToImage(), c);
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
        if (auto* preview = wxDynamicCast(window, wxPreviewFrame))
            frame = preview;
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->GetTitle(), "Print Preview");
    EXPECT_EQ(wxTopLevelWindows.GetCount(), before + 1);
    testsupport::TakeScreenshot(*frame, "chart_print_preview");
    // Closed as its Close button does, which gives the other windows back.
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
