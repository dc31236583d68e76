#include "app/compact_toolbars.h"

#include <dlfcn.h>

#include <cstring>

namespace {

// Padding that leaves a button two pixels round its picture, and a toolbar
// one pixel round its buttons.
constexpr char kCompactStyle[] = "toolbar { padding: 1px; }\n"
                                 "toolbar button { padding: 2px; margin: 0; min-width: 0; min-height: 0; }\n";
// GTK_STYLE_PROVIDER_PRIORITY_APPLICATION: above the theme, below the user's own settings.
constexpr unsigned kApplicationPriority = 600;

} // namespace

// GTK comes loaded with wxWidgets; the four calls need none of its headers.
bool UseCompactToolbars()
{
#ifdef __WXGTK__
    static bool done = false;
    if (done)
        return true;
    const auto call = [](const char* name) { return dlsym(RTLD_DEFAULT, name); };
    const auto defaultScreen = reinterpret_cast<void* (*)()>(call("gdk_screen_get_default"));
    const auto newProvider = reinterpret_cast<void* (*)()>(call("gtk_css_provider_new"));
    const auto loadStyle = reinterpret_cast<int (*)(void*, const char*, long, void**)>(
        call("gtk_css_provider_load_from_data"));
    const auto addForScreen = reinterpret_cast<void (*)(void*, void*, unsigned)>(
        call("gtk_style_context_add_provider_for_screen"));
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
