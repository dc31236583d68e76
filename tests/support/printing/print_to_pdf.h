#pragma once
// A printout printed into a PDF file the way the print dialog's "Print to
// File" does, without the dialog: the GTK printer of wxWidgets draws the
// pages of a GTK print operation that exports the file. And the page rendered
// back into a picture, one pixel a point, to see where its ink lies.

#include <cstdlib>
#include <optional>
#include <string>

#include <wx/cmndata.h>
#include <wx/gdicmn.h>
#include <wx/image.h>
#include <wx/print.h>

namespace testsupport {

// True when the file was written.
bool PrintToPdf(wxPrintout& printout, const wxPrintData& printData, const std::string& path);

// Whether the PDF renderer (poppler's pdftoppm) is installed.
bool HavePdfRenderer();
// The first page at 72 dots an inch; nothing when it cannot be rendered.
std::optional<wxImage> RenderPdfPage(const std::string& path);

// A4 turned as asked, and the paper and printable area that GTK's default
// margins of A4 (a quarter inch, 0.56 inch at the upright page's bottom)
// leave, at one pixel a point.
wxPrintData A4PrintData(wxPrintOrientation orientation);
struct A4Page {
    wxSize paper;
    wxRect printable;
};
A4Page A4PageOf(wxPrintOrientation orientation);

// The extent of the ink on a page, and whether a column range holds any.
class PageInk {
public:
    explicit PageInk(const wxImage& page);
    bool Inked(int x, int y) const;
    bool InColumns(int from, int to) const;
    const wxRect& Extent() const { return m_extent; }

private:
    const wxImage& m_image;
    wxRect m_extent;
};

// Test expectations: the page is the paper's size and its ink lies within the
// area, give or take slack points (printed text runs a few points wider than
// the printer's DC measures it).
void ExpectInkWithin(const wxImage& page, const A4Page& a4, int slack);

} // namespace testsupport

// Skips a test that checks printed pages where pdftoppm is missing; under CI
// that is a failure, as scripts/setup installs it.
#define KELVANE_NEED_PDF_RENDERER()                                                                          \
    do {                                                                                                     \
        if (!testsupport::HavePdfRenderer()) {                                                               \
            if (std::getenv("CI"))                                                                           \
                FAIL() << "pdftoppm (poppler-utils) is missing: scripts/setup installs it";                  \
            GTEST_SKIP() << "pdftoppm (poppler-utils) is missing: run scripts/setup to render printed pages"; \
        }                                                                                                    \
    } while (false)
