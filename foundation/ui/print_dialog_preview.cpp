#include "foundation/ui/print_dialog_preview.h"

#include <wx/app.h>
#include <wx/gtk/print.h>

#include "foundation/ui/gtk_print_calls.h"

PrintDialogPreview::PrintDialogPreview(wxPrintData& printData, std::function<void()> showPreview)
    : m_printData(printData)
    , m_showPreview(std::move(showPreview))
{
    Register();
}

PrintDialogPreview::~PrintDialogPreview()
{
    Unregister();
}

int PrintDialogPreview::Enter(wxDialog*)
{
    // The print dialog runs the print operation that the printer has just
    // made; it takes over that operation's preview before it starts.
    auto* native = wxDynamicCast(m_printData.GetNativeData(), wxGtkPrintNativeData);
    GtkPrintOperation* operation = native ? native->GetPrintJob() : nullptr;
    if (operation && operation != m_operation) {
        m_operation = operation;
        g_signal_connect_data(operation, "preview",
            reinterpret_cast<void (*)()>(&PrintDialogPreview::OnPreview), this, nullptr, 0);
    }
    return wxID_NONE;
}

int PrintDialogPreview::OnPreview(void*, void* preview, void* context, void*, void* self)
{
    // GTK lays the pages out on the context's drawing surface before the
    // preview is ready; nothing is drawn on it.
    cairo_surface_t* surface = cairo_image_surface_create(gtkprint::kCairoRgb24, 1, 1);
    cairo_t* cr = cairo_create(surface);
    gtk_print_context_set_cairo_context(static_cast<GtkPrintContext*>(context), cr, 72, 72);
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
    g_signal_connect_data(
        preview, "ready", reinterpret_cast<void (*)()>(&PrintDialogPreview::OnReady), self, nullptr, 0);
    return 1;
}

void PrintDialogPreview::OnReady(void* preview, void*, void* self)
{
    auto* me = static_cast<PrintDialogPreview*>(self);
    me->m_previewed = true;
    // Ending the preview ends the print operation, and with it the dialog.
    gtk_print_operation_preview_end_preview(static_cast<GtkPrintOperationPreview*>(preview));
    if (wxTheApp && me->m_showPreview)
        wxTheApp->CallAfter(me->m_showPreview);
}
