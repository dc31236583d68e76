#pragma once
// A printout printed into a PDF file the way the print dialog's "Print to
// File" does, without the dialog: the GTK printer of wxWidgets draws the
// pages of a GTK print operation that exports the file. And the page rendered
// back into a picture, one pixel a point.

#include <optional>
#include <string>

#include <wx/cmndata.h>
#include <wx/image.h>
#include <wx/print.h>

namespace testsupport {

// True when the file was written.
bool PrintToPdf(wxPrintout& printout, const wxPrintData& printData, const std::string& path);

// Whether the PDF renderer (poppler's pdftoppm) is installed.
bool HavePdfRenderer();
// The first page at 72 dots an inch; nothing when it cannot be rendered.
std::optional<wxImage> RenderPdfPage(const std::string& path);

} // namespace testsupport
