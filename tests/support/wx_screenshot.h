#pragma once
// Screenshots of windows for the smoke tests, saved as build/screenshots/<name>.png
// beside the test programs. Only for test programs built with wxWidgets.

#include <dlfcn.h>

#include <filesystem>
#include <string>

#include <wx/app.h>
#include <wx/datetime.h>
#include <wx/utils.h>
#include <wx/weakref.h>
#include <wx/window.h>

#include "platform/process.h"

namespace testsupport {

inline std::string ScreenshotPath(const std::string& name)
{
    const std::filesystem::path folder
        = std::filesystem::path(platform::OwnProgramFolder()) / ".." / "screenshots";
    std::filesystem::create_directories(folder);
    return (folder / (name + ".png")).string();
}

// Lets the window be drawn for a moment, then has GTK draw it into a picture of
// its own: the other tests' windows share the screen and could cover it there.
// GTK and cairo come loaded with wxWidgets; their calls need none of their headers.
// False, too, when the window went while it was being drawn (a popup that lost
// the focus to another test's window).
inline bool SaveScreenshot(wxWindow& window, const std::string& path)
{
    const wxWeakRef<wxWindow> alive = &window;
    const wxDateTime until = wxDateTime::UNow() + wxTimeSpan::Milliseconds(400);
    while (wxDateTime::UNow() < until) {
        wxTheApp->Yield(true);
        wxMilliSleep(10);
    }
    if (!alive)
        return false;
    const auto call = [](const char* name) { return dlsym(RTLD_DEFAULT, name); };
    const auto createSurface = reinterpret_cast<void* (*)(int, int, int)>(call("cairo_image_surface_create"));
    const auto createContext = reinterpret_cast<void* (*)(void*)>(call("cairo_create"));
    const auto draw = reinterpret_cast<void (*)(void*, void*)>(call("gtk_widget_draw"));
    const auto writePng = reinterpret_cast<int (*)(void*, const char*)>(call("cairo_surface_write_to_png"));
    const auto destroyContext = reinterpret_cast<void (*)(void*)>(call("cairo_destroy"));
    const auto destroySurface = reinterpret_cast<void (*)(void*)>(call("cairo_surface_destroy"));
    const auto toplevel = reinterpret_cast<void* (*)(void*)>(call("gtk_widget_get_toplevel"));
    const auto allocation = reinterpret_cast<void (*)(void*, int*)>(call("gtk_widget_get_allocation"));
    const auto allocate = reinterpret_cast<void (*)(void*, const int*)>(call("gtk_widget_size_allocate"));
    if (!createSurface || !createContext || !draw || !writePng || !destroyContext || !destroySurface || !toplevel
        || !allocation || !allocate)
        return false;
    // GTK draws only what it has laid out: a layout still to come (the window
    // changed a moment before, its new size not yet confirmed by the display
    // on a busy machine) is done now, at the size the window has.
    void* top = toplevel(window.GetHandle());
    int area[4] = {}; // GtkAllocation: x, y, width, height
    allocation(top, area);
    allocate(top, area);
    constexpr int kArgb32 = 0;
    constexpr int kSuccess = 0;
    const wxSize size = window.GetSize();
    void* surface = createSurface(kArgb32, size.x, size.y);
    void* context = createContext(surface);
    draw(window.GetHandle(), context);
    destroyContext(context);
    const bool saved = writePng(surface, path.c_str()) == kSuccess;
    destroySurface(surface);
    return saved;
}

// Saves the named screenshot of the window; false when it could not be taken.
inline bool TakeScreenshot(wxWindow& window, const std::string& name)
{
    return SaveScreenshot(window, ScreenshotPath(name));
}

} // namespace testsupport
