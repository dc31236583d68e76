#include "tests/support/printing/print_dialog_buttons.h"

#include <string>

extern "C" {
// GLib's list, as GTK hands it out.
struct WindowListNode {
    void* data;
    WindowListNode* next;
    WindowListNode* prev;
};
WindowListNode* gtk_window_list_toplevels();
void g_list_free(WindowListNode* list);
const char* g_type_name_from_instance(void* instance);
int gtk_widget_get_visible(void* widget);
void* gtk_print_unix_dialog_get_selected_printer(void* dialog);
void gtk_dialog_response(void* dialog, int response);
unsigned g_timeout_add(unsigned interval, int (*function)(void*), void* data);
void gtk_enumerate_printers(
    int (*function)(void* printer, void* data), void* data, void (*destroy)(void*), int wait);
int gtk_printer_is_default(void* printer);
}

namespace {

// GTK's answer of the print dialog's "Print Preview" button.
constexpr int kGtkResponseApply = -10;

extern "C" int FindDefaultPrinter(void* printer, void* found)
{
    *static_cast<bool*>(found) = gtk_printer_is_default(printer) != 0;
    return *static_cast<bool*>(found);
}

// Whether the dialog will choose a printer of its own: without a default
// printer ("Print to File" is none) it chooses none.
bool DialogChoosesAPrinter()
{
    static const bool chooses = [] {
        bool found = false;
        gtk_enumerate_printers(FindDefaultPrinter, &found, nullptr, 1);
        return found;
    }();
    return chooses;
}

extern "C" int PressPreviewIfShown(void* tries)
{
    auto* left = static_cast<int*>(tries);
    WindowListNode* windows = gtk_window_list_toplevels();
    bool pressed = false;
    for (WindowListNode* w = windows; w && !pressed; w = w->next) {
        if (std::string(g_type_name_from_instance(w->data)) != "GtkPrintUnixDialog"
            || !gtk_widget_get_visible(w->data))
            continue;
        if (gtk_print_unix_dialog_get_selected_printer(w->data) || !DialogChoosesAPrinter() || *left < 280) {
            gtk_dialog_response(w->data, kGtkResponseApply);
            pressed = true;
        }
    }
    g_list_free(windows);
    return !pressed && --*left > 0;
}

} // namespace

namespace testsupport {

void PressPrintDialogPreviewWhenShown()
{
    static int tries;
    DialogChoosesAPrinter(); // asked before the dialog runs its own loop
    tries = 300;
    g_timeout_add(100, PressPreviewIfShown, &tries);
}

} // namespace testsupport
