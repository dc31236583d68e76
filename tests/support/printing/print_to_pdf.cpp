/*
 * Prints a wxPrintout to a PDF through a GTK print operation, then measures the ink on its first
 * page. PrintToPdf hands the operation to wx's native print data and forwards GTK's signals to the
 * wxGtkPrinter, which draws the pages. RenderPdfPage turns the file into an image at one pixel a
 * point, so PageInk's pixel positions compare directly with the point rectangles of A4PageOf.
 */
#include "tests/support/printing/print_to_pdf.h"

#include <cstdlib>
#include <filesystem>

#include <gtest/gtest.h>

#include <wx/gtk/print.h>

#include "foundation/ui/page_area.h"

namespace testsupport {

namespace {

// GTK passes a signal handler one data pointer, so the printer and the printout travel together.
struct PrintRun {
    wxGtkPrinter* printer;
    wxPrintout* printout;
};

extern "C" void BeginPdfPrint(GtkPrintOperation* operation, GtkPrintContext* context, void* run)
{
    auto* r = static_cast<PrintRun*>(run);
    r->printer->BeginPrint(r->printout, operation, context);
}

extern "C" void DrawPdfPage(GtkPrintOperation* operation, GtkPrintContext* context, int page, void* run)
{
    auto* r = static_cast<PrintRun*>(run);
    r->printer->DrawPage(r->printout, operation, context, page);
}

extern "C" void EndPdfPrint(GtkPrintOperation*, GtkPrintContext*, void* run)
{
    static_cast<PrintRun*>(run)->printout->OnEndPrinting();
}

template <class Handler>
void Connect(GtkPrintOperation* operation, const char* signal, Handler handler, void* data)
{
    g_signal_connect_data(operation, signal, reinterpret_cast<void (*)()>(handler), data, nullptr, 0);
}

} // namespace

bool PrintToPdf(wxPrintout& printout, const wxPrintData& printData, const std::string& path)
{
    wxPrintDialogData dialogData(printData);
    // The GTK settings read below come from the native data, so the paper and orientation must be
    // carried over to it first.
    dialogData.GetPrintData().ConvertToNative();
    auto* native = wxDynamicCast(dialogData.GetPrintData().GetNativeData(), wxGtkPrintNativeData);
    if (!native)
        return false;
    wxGtkPrinter printer(&dialogData);
    GtkPrintOperation* operation = gtk_print_operation_new();
    gtk_print_operation_set_print_settings(operation, native->GetPrintConfig());
    GtkPageSetup* setup = NewDefaultPageSetup(native->GetPrintConfig());
    gtk_print_operation_set_default_page_setup(operation, setup);
    // The operation holds its own reference to the page setup, so this one can go.
    g_object_unref(setup);
    gtk_print_operation_set_export_filename(operation, path.c_str());
    native->SetPrintJob(operation);
    // Lives on the stack: the handlers use it only while the run call below is under way.
    PrintRun run { &printer, &printout };
    Connect(operation, "begin-print", BeginPdfPrint, &run);
    Connect(operation, "draw-page", DrawPdfPage, &run);
    Connect(operation, "end-print", EndPdfPrint, &run);
    GError* error = nullptr;
    const int result = gtk_print_operation_run(operation, gtkprint::kExport, nullptr, &error);
    // The native data outlives neither call's pointers by right: both are cleared before the
    // operation is released, so none dangles.
    native->SetPrintJob(nullptr);
    native->SetPrintContext(nullptr);
    g_object_unref(operation);
    if (error)
        g_error_free(error);
    return result == gtkprint::kApply && std::filesystem::exists(path);
}

bool HavePdfRenderer()
{
    return std::system("command -v pdftoppm >/dev/null 2>&1") == 0;
}

std::optional<wxImage> RenderPdfPage(const std::string& path)
{
    // With -singlefile pdftoppm adds no page number, so the picture is the stem plus ".png".
    const std::string stem = path + ".page";
    const std::string command = "pdftoppm -r 72 -png -singlefile '" + path + "' '" + stem + "'";
    if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG))
        wxImage::AddHandler(new wxPNGHandler);
    wxImage image;
    if (std::system(command.c_str()) != 0 || !image.LoadFile(stem + ".png", wxBITMAP_TYPE_PNG))
        return std::nullopt;
    return image;
}

wxPrintData A4PrintData(wxPrintOrientation orientation)
{
    wxPrintData data;
    data.SetPaperId(wxPAPER_A4);
    data.SetOrientation(orientation);
    return data;
}

A4Page A4PageOf(wxPrintOrientation orientation)
{
    // Turned, the wide margin lies on the left: 40 + 784 leaves 18 of 842 at the right. Upright it
    // is at the bottom: 18 + 784 leaves 40 of 842.
    if (orientation == wxLANDSCAPE)
        return { { 842, 595 }, { 40, 18, 784, 559 } };
    return { { 595, 842 }, { 18, 18, 559, 784 } };
}

// Keeps a reference to the page, which must outlive this object. The extent starts empty and grows
// by each inked pixel, so a blank page leaves it empty.
PageInk::PageInk(const wxImage& page)
    : m_image(page)
{
    for (int y = 0; y < m_image.GetHeight(); ++y)
        for (int x = 0; x < m_image.GetWidth(); ++x)
            if (Inked(x, y))
                m_extent.Union(wxRect(x, y, 1, 1));
}

bool PageInk::Inked(int x, int y) const
{
    // One channel below 224 is enough: 230, 230, 230 counts as paper, 255, 255, 200 as ink.
    return m_image.GetRed(x, y) < 224 || m_image.GetGreen(x, y) < 224 || m_image.GetBlue(x, y) < 224;
}

// Both ends are included and must lie within the image; a range with from above to holds no ink.
bool PageInk::InColumns(int from, int to) const
{
    for (int x = from; x <= to; ++x)
        for (int y = 0; y < m_image.GetHeight(); ++y)
            if (Inked(x, y))
                return true;
    return false;
}

void ExpectInkWithin(const wxImage& page, const A4Page& a4, int slack)
{
    // The renderer rounds the paper's points either way.
    EXPECT_NEAR(page.GetWidth(), a4.paper.x, 1);
    EXPECT_NEAR(page.GetHeight(), a4.paper.y, 1);
    const PageInk pageInk(page);
    const wxRect& ink = pageInk.Extent();
    const wxRect& area = a4.printable;
    ASSERT_FALSE(ink.IsEmpty()) << "nothing printed";
    EXPECT_GE(ink.GetLeft(), area.GetLeft() - slack) << "ink left of the printable area";
    EXPECT_GE(ink.GetTop(), area.GetTop() - slack) << "ink above the printable area";
    // GetRight is the last column inside: the upright area ends at 18 + 559 - 1 = 576, so a slack
    // of 3 lets ink reach 579.
    EXPECT_LE(ink.GetRight(), area.GetRight() + slack) << "ink right of the printable area";
    EXPECT_LE(ink.GetBottom(), area.GetBottom() + slack) << "ink below the printable area";
}

} // namespace testsupport
