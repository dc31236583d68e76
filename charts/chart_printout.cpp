#include "charts/chart_printout.h"

#include <wx/printdlg.h>

#include "charts/kelvane_view.h"
#include "charts/wx_canvas.h"
#include "foundation/ui/page_area.h"

wxPrintOrientation ChartPrintOrientation(int width, int height)
{
    const double ratio = height > 0 ? static_cast<double>(width) / height : 1.0;
    return ratio >= 1.0 ? wxLANDSCAPE : wxPORTRAIT;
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
    const wxSize client = m_view->GetClientSize();
    const wxRect area = PrintoutArea(*dc, m_printData);
    if (client.x <= 0 || client.y <= 0 || area.width <= 0 || area.height <= 0)
        return false;
    // The drawing keeps its client coordinates; the printable area scales each axis.
    dc->SetDeviceOrigin(area.x, area.y);
    dc->SetLogicalOrigin(0, 0);
    dc->SetUserScale(static_cast<double>(area.width) / client.x, static_cast<double>(area.height) / client.y);
    WxCanvas canvas(*dc, true);
    m_view->Paint(canvas, ChartRect { 0, 0, client.x, client.y });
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
    if (printer.Print(parent, &printout, true))
        ChartPrintDialogData() = printer.GetPrintDialogData();
}

wxPrintPreview* MakeChartPrintPreview(CKelvaneView& view)
{
    PrepareChartPrintData(view);
    const wxPrintData& printData = ChartPrintDialogData().GetPrintData();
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
    wxPrintPreview* preview = MakeChartPrintPreview(view);
    if (!preview)
        return;
    auto* frame = new wxPreviewFrame(preview, parent, "Print Preview", wxDefaultPosition, wxSize(800, 600));
    frame->Centre();
    frame->Initialize();
    frame->Show();
}

void ChartPrintSetup(wxWindow* parent)
{
    wxPageSetupDialogData setup(ChartPrintDialogData().GetPrintData());
    wxPageSetupDialog dialog(parent, &setup);
    if (dialog.ShowModal() == wxID_OK)
        ChartPrintDialogData().SetPrintData(dialog.GetPageSetupDialogData().GetPrintData());
}
