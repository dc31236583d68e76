#include "app/gtk_adjustments.h"

#include <dlfcn.h>

#include <cstring>

#include <wx/toplevel.h>

namespace {

// GTK comes loaded with wxWidgets: the few calls below need none of its headers.
template <typename Function> Function* Gtk(const char* name)
{
    return reinterpret_cast<Function*>(dlsym(RTLD_DEFAULT, name));
}

// Padding that leaves a button two pixels round its picture, and a toolbar
// one pixel round its buttons.
constexpr char kCompactStyle[] = "toolbar { padding: 1px; }\n"
                                 "toolbar button { padding: 2px; margin: 0; min-width: 0; min-height: 0; }\n";
// GTK_STYLE_PROVIDER_PRIORITY_APPLICATION: above the theme, below the user's own settings.
constexpr unsigned kApplicationPriority = 600;

// GtkAllocation.
struct Allocation {
    int x, y, width, height;
};

} // namespace

bool UseCompactToolbars()
{
#ifdef __WXGTK__
    static bool done = false;
    if (done)
        return true;
    const auto defaultScreen = Gtk<void*()>("gdk_screen_get_default");
    const auto newProvider = Gtk<void*()>("gtk_css_provider_new");
    const auto loadStyle = Gtk<int(void*, const char*, long, void**)>("gtk_css_provider_load_from_data");
    const auto addForScreen = Gtk<void(void*, void*, unsigned)>("gtk_style_context_add_provider_for_screen");
    if (!defaultScreen || !newProvider || !loadStyle || !addForScreen)
        return false;
    void* screen = defaultScreen();
    void* provider = screen ? newProvider() : nullptr;
    if (!provider || !loadStyle(provider, kCompactStyle, static_cast<long>(std::strlen(kCompactStyle)), nullptr))
        return false;
    // The screen keeps the provider for the life of the program.
    addForScreen(screen, provider, kApplicationPriority);
    done = true;
    return true;
#else
    return false;
#endif
}

bool GiveFirstShowItsSize(wxTopLevelWindow& window)
{
#ifdef __WXGTK__
    const auto getAllocation = Gtk<void(void*, Allocation*)>("gtk_widget_get_allocation");
    const auto setAllocation = Gtk<void(void*, const Allocation*)>("gtk_widget_set_allocation");
    const auto realized = Gtk<int(void*)>("gtk_widget_get_realized");
    void* widget = window.GetHandle();
    if (!getAllocation || !setAllocation || !realized || !widget || realized(widget))
        return false;
    Allocation allocation {};
    getAllocation(widget, &allocation);
    // Only a window never laid out has GTK's stand-in allocation of 1 by 1.
    if (allocation.width != 1 || allocation.height != 1)
        return false;
    const wxSize size = window.GetSize();
    const Allocation real { 0, 0, size.x, size.y };
    setAllocation(widget, &real);
    return true;
#else
    return false;
#endif
}
