/*
 * Finds, counts and drives windows on an X display through a short-lived connection opened for
 * each call. A search by title starts at the root window's children, goes down to the client
 * window that carries the process number, then checks map state and title. Counting, closing and
 * exposing share one walk that hands each match to a callback. A display that can't be opened
 * gives an empty or zero result. KeyboardHold finds its window the same way but grabs through the
 * toolkit's connection, which must outlive it.
 */
#include "tests/support/screen_windows.h"

#include <X11/Xlib.h>
#include <X11/Xatom.h>
#include <X11/Xutil.h>

#include <memory>
#include <vector>

#include "tests/support/eventually.h"

namespace {

// The process the window says it belongs to; -1 when it does not say.
pid_t WindowPid(Display* display, Window window)
{
    // True asks for the atom only if it already exists: None means no client has named the
    // property yet, so no window can carry it.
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
    // Xlib hands back format 32 items as C longs, even where a long has 64 bits, so the value is
    // read as an unsigned long and not as a 32-bit integer.
    const pid_t pid = format == 32 && items == 1 ? static_cast<pid_t>(*reinterpret_cast<unsigned long*>(data)) : -1;
    XFree(data);
    return pid;
}

// Takes the name property's bytes as they are stored, with no conversion of their encoding; a
// window without a name gives an empty title.
std::string Title(Display* display, Window window)
{
    XTextProperty name {};
    if (!XGetWMName(display, window, &name) || name.value == nullptr)
        return {};
    std::string title(reinterpret_cast<const char*>(name.value), name.nitems);
    XFree(name.value);
    return title;
}

// IsViewable needs the window and its ancestors mapped, so a mapped client inside an unmapped
// frame doesn't count as shown.
bool IsShown(Display* display, Window window)
{
    XWindowAttributes attributes;
    return XGetWindowAttributes(display, window, &attributes) && attributes.map_state == IsViewable;
}

// The process number is compared as it stands: kAnyProcess is no wildcard here, unlike in
// ClientOf.
bool IsShownAndTitled(Display* display, Window window, const std::string& title, pid_t pid)
{
    return WindowPid(display, window) == pid && IsShown(display, window) && Title(display, window) == title;
}

// The window's children, bottom first.
std::vector<Window> Children(Display* display, Window window)
{
    Window root = 0;
    Window parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(display, window, &root, &parent, &children, &count))
        return {};
    // With no children the pointer stays null and the count 0, which makes an empty range.
    std::vector<Window> list(children, children + count);
    if (children)
        XFree(children);
    return list;
}

// The process's client window in a top-level window: the window itself without
// a window manager, one inside the frame a window manager put round it; 0 for none.
Window ClientOf(Display* display, Window top, pid_t pid, int depth = 0)
{
    const pid_t owner = WindowPid(display, top);
    if (pid == kAnyProcess ? owner != -1 : owner == pid)
        return top;
    // The top-level window is depth 0, so windows down to three levels below it are looked at, and
    // the search goes no deeper.
    if (depth == 3)
        return 0;
    for (Window child : Children(display, top))
        if (Window client = ClientOf(display, child, pid, depth + 1))
            return client;
    return 0;
}

// The connection closes when the pointer goes, and a null one is left alone. An empty name becomes
// null, for which Xlib uses DISPLAY.
std::unique_ptr<Display, int (*)(Display*)> OpenDisplay(const std::string& name = {})
{
    return { XOpenDisplay(name.empty() ? nullptr : name.c_str()), XCloseDisplay };
}

// Calls act on each shown window of that title and process; their number.
template <typename Act>
int ForShownWindowsTitled(const std::string& title, pid_t pid, Act act, const std::string& displayName = {})
{
    auto display = OpenDisplay(displayName);
    if (!display)
        return 0;
    int shown = 0;
    for (Window top : Children(display.get(), DefaultRootWindow(display.get())))
        if (Window client = ClientOf(display.get(), top, pid);
            client != 0 && IsShownAndTitled(display.get(), client, title, pid)) {
            // The callback gets the client, not the frame, along with the connection it was found
            // on, which is open only during this walk.
            act(display.get(), client);
            ++shown;
        }
    return shown;
}

} // namespace

std::vector<std::string> ShownWindowsTopFirst(pid_t pid, const std::string& displayName)
{
    std::vector<std::string> titles;
    auto display = OpenDisplay(displayName);
    if (!display)
        return titles;
    const std::vector<Window> tops = Children(display.get(), DefaultRootWindow(display.get()));
    // The X server lists children bottom first, so walking backwards gives the topmost first.
    for (auto top = tops.rbegin(); top != tops.rend(); ++top) {
        if (!IsShown(display.get(), *top))
            continue;
        if (Window client = ClientOf(display.get(), *top, pid))
            titles.push_back(Title(display.get(), client));
    }
    return titles;
}

pid_t TopShownWindowProcess(const std::string& displayName)
{
    auto display = OpenDisplay(displayName);
    if (!display)
        return 0;
    const std::vector<Window> tops = Children(display.get(), DefaultRootWindow(display.get()));
    // A shown window in which ClientOf finds no process number is passed over, and the next one
    // down is tried.
    for (auto top = tops.rbegin(); top != tops.rend(); ++top)
        if (IsShown(display.get(), *top))
            if (Window client = ClientOf(display.get(), *top, kAnyProcess))
                return WindowPid(display.get(), client);
    return 0;
}

// A framed window's own x and y count from its frame, so its corner (0, 0) is translated to root
// coordinates instead; width and height leave out the border.
WindowFrame ClientArea(unsigned long window, const std::string& displayName)
{
    auto display = OpenDisplay(displayName);
    XWindowAttributes attributes;
    int x = 0;
    int y = 0;
    Window child = 0;
    if (!display || !XGetWindowAttributes(display.get(), window, &attributes)
        || !XTranslateCoordinates(
            display.get(), window, DefaultRootWindow(display.get()), 0, 0, &x, &y, &child))
        return {};
    return { x, y, attributes.width, attributes.height };
}

int CountShownWindowsTitled(const std::string& title, pid_t pid, const std::string& displayName)
{
    return ForShownWindowsTitled(title, pid, [](Display*, Window) { }, displayName);
}

std::vector<WindowFrame> ShownWindowFrames(const std::string& title, pid_t pid, const std::string& displayName)
{
    std::vector<WindowFrame> frames;
    auto display = OpenDisplay(displayName);
    if (!display)
        return frames;
    for (Window top : Children(display.get(), DefaultRootWindow(display.get()))) {
        const Window client = ClientOf(display.get(), top, pid);
        XWindowAttributes frame;
        // Without a window manager the client is the top-level window itself, which has no frame
        // to report.
        if (client != 0 && client != top && IsShownAndTitled(display.get(), client, title, pid)
            && XGetWindowAttributes(display.get(), top, &frame))
            frames.push_back({ frame.x, frame.y, frame.width + 2 * frame.border_width,
                frame.height + 2 * frame.border_width });
    }
    return frames;
}

int CountShownPopups(pid_t pid, const std::string& displayName)
{
    auto display = OpenDisplay(displayName);
    if (!display)
        return 0;
    int shown = 0;
    for (Window top : Children(display.get(), DefaultRootWindow(display.get()))) {
        XWindowAttributes attributes;
        // Override-redirect tells a window manager to leave the window alone, so a pop-up stays a
        // direct child of the root and its own process number is enough, with no descent.
        if (XGetWindowAttributes(display.get(), top, &attributes) && attributes.map_state == IsViewable
            && attributes.override_redirect && WindowPid(display.get(), top) == pid)
            ++shown;
    }
    return shown;
}

int CloseShownWindowsTitled(const std::string& title, pid_t pid, const std::string& displayName)
{
    // WM_DELETE_WINDOW is a request the program may answer with a question or ignore, so the count
    // tells how many were asked, not how many closed.
    return ForShownWindowsTitled(title, pid, [](Display* display, Window window) {
        XEvent event {};
        event.xclient.type = ClientMessage;
        event.xclient.window = window;
        event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
        event.xclient.format = 32;
        event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
        event.xclient.data.l[1] = CurrentTime;
        // With an empty event mask the server sends the event to the client that created the
        // window.
        XSendEvent(display, window, False, NoEventMask, &event);
        XFlush(display);
    }, displayName);
}

int ExposeShownWindowsTitled(const std::string& title, pid_t pid)
{
    return ForShownWindowsTitled(title, pid, [](Display* display, Window window) {
        // Zero width and height reach to the window's far edges, and True makes the server send
        // Expose events for the cleared area.
        XClearArea(display, window, 0, 0, 0, 0, True);
        XFlush(display);
    });
}

KeyboardHold::KeyboardHold(_XDisplay* toolkitDisplay, const std::string& title, pid_t pid)
    : m_display(toolkitDisplay)
{
    // Later matches overwrite earlier ones, so among several the topmost is kept. Window ids
    // belong to the server, so one found on this connection also serves on the toolkit's.
    ForShownWindowsTitled(title, pid, [this](Display*, Window window) { m_window = window; });
    if (m_window == 0)
        return;
    // Another client's menu holds the keyboard until it closes. Our own
    // windows get their keys as usual while the hold lasts.
    m_held = testsupport::Eventually([this] {
        // The grab fails while another client has the keyboard or the window isn't viewable, so it
        // is tried again until it succeeds or the limit passes.
        return XGrabKeyboard(m_display, m_window, True, GrabModeAsync, GrabModeAsync, CurrentTime) == GrabSuccess;
    });
    if (m_held)
        TakeFocus();
}

void KeyboardHold::TakeFocus() const
{
    XSetInputFocus(m_display, m_window, RevertToParent, CurrentTime);
    // Xlib buffers requests; unsent, the focus change could come after the keys typed next.
    XFlush(m_display);
}

KeyboardHold::~KeyboardHold()
{
    if (m_held) {
        XUngrabKeyboard(m_display, CurrentTime);
        // The toolkit's connection stays open after this object, so an unsent release could leave
        // the keyboard grabbed for the other clients.
        XFlush(m_display);
    }
}
