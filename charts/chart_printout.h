#pragma once
// Printing a chart: one page, the chart laid out afresh over the page's
// printable area and painted by the chart's own drawing passes on a printing
// canvas, which leaves the page's background unfilled. The view's window keeps
// its own layout.

#include <wx/print.h>
#include <wx/weakref.h>

class CKelvaneView;

// Landscape for a view at least as wide as high (a view without height counts as square).
wxPrintOrientation ChartPrintOrientation(int width, int height);

// How a chart fills a page's printable area: one scale for both axes, so text
// keeps its shape, and the chart laid out in pixels at the area's proportions,
// with at least the room the window gives it in each direction.
struct ChartPageLayout {
    double scale = 1.0; // page units a chart pixel
    int width = 0; // the chart's client size on the page, in its pixels
    int height = 0;
};
ChartPageLayout FitChartToPage(const wxSize& client, const wxSize& area);

class ChartPrintout : public wxPrintout {
public:
    // The print data gives the page: the printable area of the page being
    // printed, or of its paper with the default margins in a preview. The
    // printer must print with this data or a copy of it, which shares the
    // state of the run.
    ChartPrintout(CKelvaneView* view, const wxPrintData& printData);

    bool HasPage(int page) override { return page == 1; }
    void GetPageInfo(int* minPage, int* maxPage, int* selPageFrom, int* selPageTo) override;
    // Draws the chart on the printout's DC, whatever its size; false without a view.
    bool OnPrintPage(int page) override;

private:
    // A copy that shares the printer's state of the run with the original.
    wxPrintData m_printData;
    // The view may close while a preview shows its pages.
    wxWeakRef<CKelvaneView> m_view;
};

// The print settings of this run of the program, shared by every chart.
wxPrintDialogData& ChartPrintDialogData();
// The printer's page set for the view's shape: its orientation and one page.
void PrepareChartPrintData(const CKelvaneView& view);
// Prints the chart through the print dialog.
void PrintChart(CKelvaneView& view, wxWindow* parent);
// A preview of the chart's page, for a preview frame; null when it cannot be made.
wxPrintPreview* MakeChartPrintPreview(CKelvaneView& view);
// Shows the preview in a frame of its own.
void PreviewChart(CKelvaneView& view, wxWindow* parent);
// The page set-up dialog over the shared print settings.
void ChartPrintSetup(wxWindow* parent);
