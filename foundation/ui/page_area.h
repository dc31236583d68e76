#pragma once
// Where a printed page takes ink: the printable area inside the page set-up's
// margins, in points from the origin that the page's DC draws from.

#include <wx/gdicmn.h>

#include "foundation/ui/gtk_print_calls.h"

class wxDC;
class wxPrintData;

struct PageArea {
    double paperWidth = 0, paperHeight = 0; // the paper as it is turned
    double left = 0, top = 0, width = 0, height = 0;

    // The area in the units of a DC whose size covers the paper; the whole DC
    // when the paper is unknown.
    wxRect In(const wxSize& dcSize) const;
};

// The page of a running GTK print, for wxWidgets' printer DC. GTK starts the
// drawing at the printable area's corner, taking the margins turned with the
// page; the DC moves the origin back by the set-up's left and top margins as
// they are stored, so in landscape the origin is neither the paper's corner
// nor the printable area's, and the area lies at those two margins from it.
PageArea PrintingPageArea(GtkPrintContext* context);

// The page set-up the print dialog starts from: the settings' paper and
// orientation with the paper's default margins. The caller unrefs it.
GtkPageSetup* NewDefaultPageSetup(GtkPrintSettings* settings);

// That page measured from the paper's corner, as a preview draws it.
PageArea DefaultPageArea(GtkPrintSettings* settings);

// Where a printout draws on its DC, in the DC's units: the printable area of
// the page being printed when the DC is GTK's printer DC, which reports the
// whole paper but does not draw from its corner; else the area of the print
// data's paper with its default margins, as a preview shows it. The whole DC
// without GTK's print data. The print data must be the printer's or a copy of
// it, which shares the state of the run.
wxRect PrintoutArea(wxDC& dc, wxPrintData& printData);
