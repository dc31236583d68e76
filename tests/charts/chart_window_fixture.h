#pragma once
// Chart windows under the virtual display: a document manager and an MDI main
// frame of the test's own, over a small price database.

#include <string>

#include <wx/app.h>
#include <wx/dcmemory.h>
#include <wx/docmdi.h>
#include <wx/image.h>

#include "charts/chart_doc_template.h"
#include "charts/cust_doc_manager.h"
#include "tests/charts/chart_doc_fixture.h"
#include "tests/support/wx_pump.h"

class ChartWindowsTest : public ChartDocTest {
protected:
    void SetUp() override
    {
        ChartDocTest::SetUp();
        wxInitAllImageHandlers();
        m_manager = new CCustDocManager;
        ASSERT_NE(RegisterChartDocTemplate(m_manager), nullptr);
        m_frame = new wxDocMDIParentFrame(
            m_manager, nullptr, wxID_ANY, "Kelvane", wxDefaultPosition, wxSize(900, 600));
        wxTheApp->SetTopWindow(m_frame);
        m_frame->Show();
        LoadPriceDatabase(150);
    }
    void TearDown() override
    {
        for (wxDocument* doc : m_manager->GetDocumentsVector())
            doc->Modify(false);
        m_manager->CloseDocuments(true);
        wxTheApp->SetTopWindow(nullptr);
        m_frame->Destroy();
        wxTheApp->ProcessIdle();
        delete m_manager;
        ChartDocTest::TearDown();
    }
    // Paints the chart as its window would and counts pixels unlike the background.
    static int DrawnPixels(CKelvaneView* view, const std::string& png)
    {
        // The window gets its size from the display some turns of the event loop later.
        EXPECT_TRUE(testsupport::PumpUntil([view] {
            const wxSize client = view->GetClientSize();
            return client.x > 100 && client.y > 100;
        }));
        wxSize size = view->GetClientSize();
        wxBitmap bitmap(size);
        {
            wxMemoryDC dc(bitmap);
            view->OnDraw(&dc);
        }
        wxImage image = bitmap.ConvertToImage();
        image.SaveFile(png, wxBITMAP_TYPE_PNG);
        int drawn = 0;
        unsigned char r = image.GetRed(0, 0), g = image.GetGreen(0, 0), b = image.GetBlue(0, 0);
        for (int y = 0; y < image.GetHeight(); ++y)
            for (int x = 0; x < image.GetWidth(); ++x)
                drawn += image.GetRed(x, y) != r || image.GetGreen(x, y) != g || image.GetBlue(x, y) != b;
        return drawn;
    }

    CCustDocManager* m_manager = nullptr;
    wxDocMDIParentFrame* m_frame = nullptr;
};
