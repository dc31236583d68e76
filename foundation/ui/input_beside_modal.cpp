#include "foundation/ui/input_beside_modal.h"

#include <wx/toplevel.h>

// Declared as GTK declares them: the build links the GTK under wxWidgets
// without its development headers (as gtk_print_calls.h does).
typedef struct _GtkWindow GtkWindow;
typedef struct _GtkWindowGroup GtkWindowGroup;

extern "C" {
GtkWindowGroup* gtk_window_group_new();
void gtk_window_group_add_window(GtkWindowGroup* group, GtkWindow* window);
void g_object_unref(void* object);
}

void TakeInputBesideModalWindows(wxTopLevelWindow& window)
{
    auto* widget = reinterpret_cast<GtkWindow*>(window.GetHandle());
    if (!widget)
        return;
    GtkWindowGroup* group = gtk_window_group_new();
    gtk_window_group_add_window(group, widget);
    // The window keeps the group as long as it belongs to it.
    g_object_unref(group);
}
