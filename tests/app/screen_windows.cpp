/*
 * Counts the windows on the X display that are viewable and carry exactly the given title. Each
 * call opens its own connection, goes through the root window's direct children and puts each
 * through the same check. Without a display, or when the window tree cannot be read, the answer is
 * 0, the same as for no match.
 */
#include "tests/app/screen_windows.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <memory>

namespace {

bool IsShownAndTitled(Display* display, Window window, const std::string& title)
{
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display, window, &attributes) || attributes.map_state != IsViewable)
        return false;
    XTextProperty name {};
    if (!XGetWMName(display, window, &name) || name.value == nullptr)
        return false;
    // The length comes from nitems, and the bytes are compared as they stand, without converting
    // from the property's encoding.
    const bool same = std::string(reinterpret_cast<const char*>(name.value), name.nitems) == title;
    XFree(name.value);
    return same;
}

} // namespace

int CountShownWindowsTitled(const std::string& title)
{
    std::unique_ptr<Display, int (*)(Display*)> display(XOpenDisplay(nullptr), XCloseDisplay);
    if (!display)
        return 0;
    // Without a window manager the programs' windows are the root's own children.
    Window root = 0;
    Window parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(display.get(), DefaultRootWindow(display.get()), &root, &parent, &children, &count))
        return 0;
    int shown = 0;
    for (unsigned int i = 0; i < count; ++i)
        shown += IsShownAndTitled(display.get(), children[i], title) ? 1 : 0;
    if (children)
        XFree(children);
    return shown;
}
