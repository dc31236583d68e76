#include "charts/chart_printout.h"

#include <wx/printdlg.h>

#include "charts/kelvane_view.h"
#include "charts/wx_canvas.h"

wxPrintOrientation ChartPrintOrientation(int width, int height)
{
    const double ratio = height > 0 ? static_cast<double>(width) / height : 1.0;
    return ratio >= 1.0 ? wxLANDSCAPE : wxPORTRAIT;
}

ChartPrintout::ChartPrintout(CKelvaneView* view)
    : wxPrintout("Chart")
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
    const wxSize page = dc->GetSize();
    if (client.x <= 0 || client.y <= 0 || page.x <= 0 || page.y <= 0)
        return false;
    // The drawing keeps its client coordinates; the page scales each axis.
    dc->SetDeviceOrigin(0, 0);
    dc->SetLogicalOrigin(0, 0);
    dc->SetUserScale(static_cast<double>(page.x) / client.x, static_cast<double>(page.y) / client.y);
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
    ChartPrintout printout(&view);
    if (printer.Print(parent, &printout, true))
        ChartPrintDialogData() = printer.GetPrintDialogData();
}

wxPrintPreview* MakeChartPrintPreview(CKelvaneView& view)
{
    PrepareChartPrintData(view);
    auto* preview
        = new wxPrintPreview(new ChartPrintout(&view), new ChartPrintout(&view), &ChartPrintDialogData());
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
