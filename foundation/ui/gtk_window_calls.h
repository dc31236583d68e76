/*
 * Gives the window code direct access to GTK's window groups, grabs, stacking, focus and signals.
 * The gtk_window calls take the toolkit's widget, while the gdk_window calls take the display's
 * window, which gtk_widget_get_window returns and which is null until the widget is realized. With
 * void* for both, the compiler cannot tell them apart.
 */
#pragma once
// The GTK calls on windows made beside wxWidgets (where a window lies, which
// control holds the keyboard), declared as GTK declares them: the build links
// the GTK under wxWidgets without its development headers. Widgets and
// windows pass as void*, as wx's GetHandle() gives them.

extern "C" {
int gtk_widget_get_visible(void* widget);
int gtk_widget_get_mapped(void* widget);
void gtk_container_check_resize(void* container);
int gtk_widget_is_ancestor(void* widget, void* ancestor);
void* gtk_widget_get_window(void* widget);
void* gtk_window_get_transient_for(void* window);
void gtk_window_set_transient_for(void* window, void* parent);
void* gtk_window_get_focus(void* window);
int gtk_widget_get_can_focus(void* widget);
void gtk_widget_grab_focus(void* widget);
int gtk_widget_child_focus(void* widget, int direction);
unsigned long gtk_container_get_type();
int gtk_window_mnemonic_activate(void* window, unsigned int keyval, unsigned int modifier);
void gdk_window_set_transient_for(void* window, void* parent);
void gdk_window_raise(void* window);
void* gtk_window_group_new();
void gtk_window_group_add_window(void* group, void* window);
// A window put in no group yields GTK's default group, not null.
void* gtk_window_get_group(void* window);
int gtk_window_get_modal(void* window);
void* gtk_widget_get_toplevel(void* widget);
// Returns a copy that the caller frees with gdk_event_free, or null when no event is being
// handled.
void* gtk_get_current_event();
void* gtk_get_event_widget(void* event);
void gdk_event_free(void* event);
void* g_value_get_object(const void* value);
// The hook runs for every instance that emits the signal, and is removed once it returns 0.
unsigned long g_signal_add_emission_hook(unsigned int signal, unsigned int detail,
    int (*hook)(void* hint, unsigned int count, const void* values, void* data), void* data, void (*destroy)(void*));
void gtk_grab_add(void* widget);
void g_object_unref(void* object);

unsigned long g_signal_connect_data(void* instance, const char* signal, void (*handler)(), void* data,
    void (*destroyData)(void*, void*), int flags);
void* g_object_get_data(void* object, const char* key);
unsigned long gtk_window_get_type();
unsigned long gtk_widget_get_type();
unsigned int g_signal_lookup(const char* name, unsigned long type);
// Blocks are counted per handler: one blocked twice runs again only after two unblocks.
unsigned int g_signal_handlers_block_matched(void* instance, int mask, unsigned int signal, unsigned int detail,
    void* closure, void* handler, void* data);
unsigned int g_signal_handlers_unblock_matched(void* instance, int mask, unsigned int signal, unsigned int detail,
    void* closure, void* handler, void* data);
int g_type_check_instance_is_a(void* instance, unsigned long type);
void g_object_set_data(void* object, const char* key, void* data);
void g_object_set_data_full(void* object, const char* key, void* data, void (*destroy)(void*));
// A lower priority number runs earlier; function is called again until it returns 0, and notify
// then releases data.
unsigned int g_idle_add_full(int priority, int (*function)(void*), void* data, void (*notify)(void*));
}
