/*
 * Works out which rectangle of a print or preview DC the page's printable area covers.
 * PrintoutArea picks the page, from a running print or from the settings, and either way AreaFrom
 * puts it into a PageArea in points, which In scales to the DC's units. The running print takes
 * the left and top margins as stored, while the default page turns them with the orientation.
 */
#include "foundation/ui/page_area.h"

#include <wx/dc.h>
#include <wx/gtk/print.h>
#include <wx/math.h>

using gtkprint::kPoints;

wxRect PageArea::In(const wxSize& dcSize) const
{
    // Guards the divisions below, since a PageArea that was never filled in has a paper of 0 by 0.
    if (paperWidth <= 0 || paperHeight <= 0)
        return wxRect(dcSize);
    // Paper 600 points wide on a DC 1200 units wide gives sx 2: a left of 18 lands at 36.
    const double sx = dcSize.x / paperWidth, sy = dcSize.y / paperHeight;
    return wxRect(wxRound(left * sx), wxRound(top * sy), wxRound(width * sx), wxRound(height * sy));
}

namespace {

// GTK turns the paper and page sizes with the orientation but not the margins, so the caller
// passes left and top.
PageArea AreaFrom(GtkPageSetup* setup, double left, double top)
{
    PageArea area;
    area.paperWidth = gtk_page_setup_get_paper_width(setup, kPoints);
    area.paperHeight = gtk_page_setup_get_paper_height(setup, kPoints);
    area.left = left;
    area.top = top;
    area.width = gtk_page_setup_get_page_width(setup, kPoints);
    area.height = gtk_page_setup_get_page_height(setup, kPoints);
    return area;
}

} // namespace

PageArea PrintingPageArea(GtkPrintContext* context)
{
    GtkPageSetup* setup = gtk_print_context_get_page_setup(context);
    return AreaFrom(
        setup, gtk_page_setup_get_left_margin(setup, kPoints), gtk_page_setup_get_top_margin(setup, kPoints));
}

GtkPageSetup* NewDefaultPageSetup(GtkPrintSettings* settings)
{
    GtkPageSetup* setup = gtk_page_setup_new();
    gtk_page_setup_set_orientation(setup, gtk_print_settings_get_orientation(settings));
    // The paper size is a copy to be freed here; without one the set-up keeps GTK's default paper.
    if (GtkPaperSize* paper = gtk_print_settings_get_paper_size(settings)) {
        gtk_page_setup_set_paper_size_and_default_margins(setup, paper);
        gtk_paper_size_free(paper);
    }
    return setup;
}

PageArea DefaultPageArea(GtkPrintSettings* settings)
{
    GtkPageSetup* setup = NewDefaultPageSetup(settings);
    // GTK keeps the margins of the upright page: turned to landscape, the
    // page's left edge is the upright bottom and its top edge the upright left.
    const double top = gtk_page_setup_get_top_margin(setup, kPoints);
    const double bottom = gtk_page_setup_get_bottom_margin(setup, kPoints);
    const double left = gtk_page_setup_get_left_margin(setup, kPoints);
    const double right = gtk_page_setup_get_right_margin(setup, kPoints);
    PageArea area;
    switch (gtk_page_setup_get_orientation(setup)) {
    case gtkprint::kLandscape:
        area = AreaFrom(setup, bottom, left);
        break;
    case gtkprint::kReversePortrait:
        area = AreaFrom(setup, right, bottom);
        break;
    case gtkprint::kReverseLandscape:
        area = AreaFrom(setup, top, right);
        break;
    default:
        area = AreaFrom(setup, left, top);
        break;
    }
    g_object_unref(setup);
    return area;
}

wxRect PrintoutArea(wxDC& dc, wxPrintData& printData)
{
    auto* native = wxDynamicCast(printData.GetNativeData(), wxGtkPrintNativeData);
    if (!native)
        return wxRect(dc.GetSize());
    if (dc.GetImpl()->IsKindOf(wxCLASSINFO(wxGtkPrinterDCImpl)) && native->GetPrintContext())
        return PrintingPageArea(native->GetPrintContext()).In(dc.GetSize());
    // Brings the native settings up to date with the paper and orientation in printData before
    // they are read.
    printData.ConvertToNative();
    return DefaultPageArea(native->GetPrintConfig()).In(dc.GetSize());
}
