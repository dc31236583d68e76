/*
 * Prints or previews a chart as a single page, using one set of print settings shared by all
 * charts. Both routes first call PrepareChartPrintData, then build a ChartPrintout from those
 * settings. When the page is due, the printout fits the view's client size to the printable area
 * and lets the view paint itself at that size.
 */
#include "charts/chart_printout.h"

#include <algorithm>
#include <cmath>

#include <wx/printdlg.h>

#include "charts/kelvane_view.h"
#include "charts/wx_canvas.h"
#include "foundation/ui/page_area.h"
#include "foundation/ui/print_dialog_preview.h"
#include "foundation/ui/print_preview_window.h"

wxPrintOrientation ChartPrintOrientation(int width, int height)
{
    const double ratio = height > 0 ? static_cast<double>(width) / height : 1.0;
    return ratio >= 1.0 ? wxLANDSCAPE : wxPORTRAIT;
}

ChartPageLayout FitChartToPage(const wxSize& client, const wxSize& area)
{
    // The empty layout has width and height 0, which OnPrintPage turns into a failed page.
    if (client.x <= 0 || client.y <= 0 || area.x <= 0 || area.y <= 0)
        return {};
    ChartPageLayout page;
    // The smaller ratio wins, so neither direction gets less room than in the window. A 1000 x 500
    // client on a 3000 x 2400 area gets scale 3 and a page of 1000 x 800 chart pixels.
    page.scale = std::min(static_cast<double>(area.x) / client.x, static_cast<double>(area.y) / client.y);
    page.width = static_cast<int>(std::lround(area.x / page.scale));
    page.height = static_cast<int>(std::lround(area.y / page.scale));
    return page;
}

ChartPrintout::ChartPrintout(CKelvaneView* view, const wxPrintData& printData)
    : wxPrintout("Chart")
    , m_printData(printData)
    , m_view(view)
{
}

void ChartPrintout::GetPageInfo(int* minPage, int* maxPage, int* selPageFrom, int* selPageTo)
{
    *minPage = *maxPage = *selPageFrom = *selPageTo = 1;
}

bool ChartPrintout::OnPrintPage(int)
{
    wxDC* dc = GetDC();
    if (!m_view || !dc)
        return false;
    const wxRect area = PrintoutArea(*dc, m_printData);
    const ChartPageLayout page = FitChartToPage(m_view->GetClientSize(), area.GetSize());
    if (page.width <= 0 || page.height <= 0)
        return false;
    // The origin moves to the area's corner in device units, so the view can paint from 0, 0 in
    // its own pixels.
    dc->SetDeviceOrigin(area.x, area.y);
    dc->SetLogicalOrigin(0, 0);
    dc->SetUserScale(page.scale, page.scale);
    WxCanvas canvas(*dc, true);
    m_view->PaintPage(canvas, ChartRect { 0, 0, page.width, page.height });
    return true;
}

wxPrintDialogData& ChartPrintDialogData()
{
    static wxPrintDialogData data;
    return data;
}

void PrepareChartPrintData(const CKelvaneView& view)
{
    wxPrintDialogData& data = ChartPrintDialogData();
    const wxSize client = view.GetClientSize();
    // Set before each print and preview, so the window's shape overrules an orientation left by
    // the page set-up.
    data.GetPrintData().SetOrientation(ChartPrintOrientation(client.x, client.y));
    data.SetMinPage(1);
    data.SetMaxPage(1);
    data.SetFromPage(1);
    data.SetToPage(1);
    data.EnablePageNumbers(false);
}

void PrintChart(CKelvaneView& view, wxWindow* parent)
{
    PrepareChartPrintData(view);
    wxPrinter printer(&ChartPrintDialogData());
    ChartPrintout printout(&view, ChartPrintDialogData().GetPrintData());
    // Weak references let the callback find out that the view has closed.
    const PrintDialogPreview preview(ChartPrintDialogData().GetPrintData(),
        [chart = wxWeakRef<CKelvaneView>(&view), owner = wxWeakRef<wxWindow>(parent)] {
            if (!chart)
                return;
            // On the paper chosen in the dialog.
            ChartPrintDialogData().GetPrintData().ConvertFromNative();
            PreviewChart(*chart, owner);
        });
    // The choices made in the dialog are kept for the next chart only after a successful print.
    if (printer.Print(parent, &printout, true))
        ChartPrintDialogData() = printer.GetPrintDialogData();
}

wxPrintPreview* MakeChartPrintPreview(CKelvaneView& view)
{
    PrepareChartPrintData(view);
    const wxPrintData& printData = ChartPrintDialogData().GetPrintData();
    // One printout draws the preview, the other prints from it. The preview owns both, so deleting
    // it frees them.
    auto* preview = new wxPrintPreview(
        new ChartPrintout(&view, printData), new ChartPrintout(&view, printData), &ChartPrintDialogData());
    if (!preview->IsOk()) {
        delete preview;
        return nullptr;
    }
    return preview;
}

void PreviewChart(CKelvaneView& view, wxWindow* parent)
{
    ShowPrintPreview(MakeChartPrintPreview(view), parent, "Print Preview");
}

void ChartPrintSetup(wxWindow* parent)
{
    wxPageSetupDialogData setup(ChartPrintDialogData().GetPrintData());
    wxPageSetupDialog dialog(parent, &setup);
    // Anything but OK leaves the shared settings unchanged.
    if (dialog.ShowModal() == wxID_OK)
        ChartPrintDialogData().SetPrintData(dialog.GetPageSetupDialogData().GetPrintData());
}
