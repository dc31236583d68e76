/*
 * Prints through the GTK printer of wxWidgets without showing a dialog. PrintToPdf sets up a GTK
 * print operation that exports to a path, and the C callbacks pass the operation's signals on to
 * the printer and the printout. The native print data must know the operation while it runs and
 * forget it before it is released. RenderPdfPage goes the other way and turns the first page into
 * an image with pdftoppm.
 */
#include "tests/charts/print_to_pdf.h"

#include <cstdlib>
#include <filesystem>

#include <wx/gtk/print.h>

#include "foundation/ui/page_area.h"

namespace testsupport {

namespace {

// Passed to all three callbacks as their data. It lives on PrintToPdf's stack, which is enough
// because gtk_print_operation_run returns only after the pages are done.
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
    // GLib takes every handler as a plain function pointer, so the compiler does not check that
    // its parameters match the signal's.
    g_signal_connect_data(operation, signal, reinterpret_cast<void (*)()>(handler), data, nullptr, 0);
}

} // namespace

bool PrintToPdf(wxPrintout& printout, const wxPrintData& printData, const std::string& path)
{
    wxPrintDialogData dialogData(printData);
    dialogData.GetPrintData().ConvertToNative();
    auto* native = wxDynamicCast(dialogData.GetPrintData().GetNativeData(), wxGtkPrintNativeData);
    if (!native)
        return false;
    wxGtkPrinter printer(&dialogData);
    GtkPrintOperation* operation = gtk_print_operation_new();
    gtk_print_operation_set_print_settings(operation, native->GetPrintConfig());
    GtkPageSetup* setup = NewDefaultPageSetup(native->GetPrintConfig());
    gtk_print_operation_set_default_page_setup(operation, setup);
    g_object_unref(setup);
    gtk_print_operation_set_export_filename(operation, path.c_str());
    native->SetPrintJob(operation);
    PrintRun run { &printer, &printout };
    Connect(operation, "begin-print", BeginPdfPrint, &run);
    Connect(operation, "draw-page", DrawPdfPage, &run);
    Connect(operation, "end-print", EndPdfPrint, &run);
    GError* error = nullptr;
    const int result = gtk_print_operation_run(operation, gtkprint::kExport, nullptr, &error);
    native->SetPrintJob(nullptr);
    native->SetPrintContext(nullptr);
    g_object_unref(operation);
    if (error)
        g_error_free(error);
    // Both tests are needed, as a file from an earlier run may already stand at the path.
    return result == gtkprint::kApply && std::filesystem::exists(path);
}

bool HavePdfRenderer()
{
    return std::system("command -v pdftoppm >/dev/null 2>&1") == 0;
}

std::optional<wxImage> RenderPdfPage(const std::string& path)
{
    const std::string stem = path + ".page";
    // The -singlefile option keeps the page number out of the name, so the output is the stem plus
    // .png.
    const std::string command = "pdftoppm -r 72 -png -singlefile '" + path + "' '" + stem + "'";
    if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG))
        wxImage::AddHandler(new wxPNGHandler);
    wxImage image;
    if (std::system(command.c_str()) != 0 || !image.LoadFile(stem + ".png", wxBITMAP_TYPE_PNG))
        return std::nullopt;
    return image;
}

} // namespace testsupport
