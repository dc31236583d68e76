// Printing a chart (the page's orientation follows the view's shape, a page
// holds the chart stretched over it, nothing fills the paper's background) and
// saving it as a bitmap file.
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

    DocAndView m_chart;
};

TEST_F(ChartPrintoutTest, PageHoldsTheChartStretchedAndLeavesThePaperUnfilled)
{
    SizeView(1000, 600);
    const int pageWidth = 2000, pageHeight = 1500;
    wxBitmap page(pageWidth, pageHeight, 24);
    {
        wxMemoryDC dc(page);
        dc.SetBackground(*wxWHITE_BRUSH);
        dc.Clear();
        ChartPrintout printout(m_chart.view);
        printout.SetDC(&dc);
        EXPECT_TRUE(printout.HasPage(1));
        EXPECT_FALSE(printout.HasPage(2));
        ASSERT_TRUE(printout.OnPrintPage(1));
        dc.SelectObject(wxNullBitmap);
    }
    const wxImage image = page.ConvertToImage();
    auto white = [&](int x, int y) {
        return image.GetRed(x, y) == 255 && image.GetGreen(x, y) == 255 && image.GetBlue(x, y) == 255;
    };
    EXPECT_TRUE(white(1, 1)) << "the chart's background is not painted on paper";
    EXPECT_TRUE(white(pageWidth - 2, pageHeight - 2));
    // The plot frame's right edge, in client pixels, lands twice as far on the page.
    const int frameRight = m_chart.view->GetScaling().PlotRight();
    const int frameBottom = m_chart.view->GetScaling().PlotBottom();
    int rightmost = 0, lowest = 0;
    for (int y = 0; y < pageHeight; y += 3)
        for (int x = 0; x < pageWidth; ++x)
            if (!white(x, y)) {
                rightmost = std::max(rightmost, x);
                lowest = std::max(lowest, y);
            }
    EXPECT_GE(rightmost, frameRight * 2 - 2);
    EXPECT_GT(rightmost, pageWidth * 3 / 4);
    EXPECT_GE(lowest, frameBottom * 5 / 2 - 3);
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
