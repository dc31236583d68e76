#include "tests/support/screen_windows.h"

#include <X11/Xlib.h>
#include <X11/Xatom.h>
#include <X11/Xutil.h>

#include <memory>

#include "tests/support/eventually.h"

namespace {

// The process the window says it belongs to; -1 when it does not say.
pid_t WindowPid(Display* display, Window window)
{
    const Atom property = XInternAtom(display, "_NET_WM_PID", True);
    Atom type = 0;
    int format = 0;
    unsigned long items = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    if (property == None
        || XGetWindowProperty(display, window, property, 0, 1, False, XA_CARDINAL, &type, &format, &items, &after, &data)
            != Success
        || data == nullptr)
        return -1;
    const pid_t pid = format == 32 && items == 1 ? static_cast<pid_t>(*reinterpret_cast<unsigned long*>(data)) : -1;
    XFree(data);
    return pid;
}

bool IsShownAndTitled(Display* display, Window window, const std::string& title, pid_t pid)
{
    if (WindowPid(display, window) != pid)
        return false;
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display, window, &attributes) || attributes.map_state != IsViewable)
        return false;
    XTextProperty name {};
    if (!XGetWMName(display, window, &name) || name.value == nullptr)
        return false;
    const bool same = std::string(reinterpret_cast<const char*>(name.value), name.nitems) == title;
    XFree(name.value);
    return same;
}

// Calls act on each shown window of that title and process; their number.
template <typename Act>
int ForShownWindowsTitled(const std::string& title, pid_t pid, Act act)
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
        if (IsShownAndTitled(display.get(), children[i], title, pid)) {
            act(display.get(), children[i]);
            ++shown;
        }
    if (children)
        XFree(children);
    return shown;
}

} // namespace

int CountShownWindowsTitled(const std::string& title, pid_t pid)
{
    return ForShownWindowsTitled(title, pid, [](Display*, Window) { });
}

int CloseShownWindowsTitled(const std::string& title, pid_t pid)
{
    return ForShownWindowsTitled(title, pid, [](Display* display, Window window) {
        XEvent event {};
        event.xclient.type = ClientMessage;
        event.xclient.window = window;
        event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
        event.xclient.format = 32;
        event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
        event.xclient.data.l[1] = CurrentTime;
        XSendEvent(display, window, False, NoEventMask, &event);
        XFlush(display);
    });
}

int ExposeShownWindowsTitled(const std::string& title, pid_t pid)
{
    return ForShownWindowsTitled(title, pid, [](Display* display, Window window) {
        XClearArea(display, window, 0, 0, 0, 0, True);
        XFlush(display);
    });
}

KeyboardHold::KeyboardHold(_XDisplay* toolkitDisplay, const std::string& title, pid_t pid)
    : m_display(toolkitDisplay)
{
    ForShownWindowsTitled(title, pid, [this](Display*, Window window) { m_window = window; });
    if (m_window == 0)
        return;
    // Another client's menu holds the keyboard until it closes. Our own
    // windows get their keys as usual while the hold lasts.
    m_held = testsupport::Eventually([this] {
        return XGrabKeyboard(m_display, m_window, True, GrabModeAsync, GrabModeAsync, CurrentTime) == GrabSuccess;
    });
    if (m_held)
        TakeFocus();
}

void KeyboardHold::TakeFocus() const
{
    XSetInputFocus(m_display, m_window, RevertToParent, CurrentTime);
    XFlush(m_display);
}

KeyboardHold::~KeyboardHold()
{
    if (m_held) {
        XUngrabKeyboard(m_display, CurrentTime);
        XFlush(m_display);
    }
}
