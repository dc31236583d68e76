#pragma once
// The windows other programs show on the test's display, as a user would see
// them: how a test knows that a program it started has put up a question.

#include <string>
#include <vector>

#include <sys/types.h>

struct _XDisplay;

// The number of shown top-level windows with this title that the process put
// up (the toolkit marks its windows with their process): the tests run side by
// side on one display, and another test's program may show the same question.
// `display`: another X display than the test's own (":12"), as named to the program.
int CountShownWindowsTitled(const std::string& title, pid_t pid, const std::string& display = {});

// For ShownWindowsTopFirst: the windows of every program on the display.
inline constexpr pid_t kAnyProcess = 0;

// The titles of the process's shown top-level windows, the topmost first, as
// they stand on the display (a window manager's frames counted as theirs).
std::vector<std::string> ShownWindowsTopFirst(pid_t pid, const std::string& display = {});

// The process that put up the topmost shown window, whichever program it is;
// 0 when no window is shown.
pid_t TopShownWindowProcess(const std::string& display = {});

// The number of shown pop-ups (an open menu, a list) the process put up: the
// windows beside the top-level ones that no window manager frames.
int CountShownPopups(pid_t pid, const std::string& display = {});

// Where a window manager's frame round a shown window lies on the screen.
struct WindowFrame {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

// The frames round the process's shown windows of that title; a window not
// framed (yet) is left out.
std::vector<WindowFrame> ShownWindowFrames(const std::string& title, pid_t pid, const std::string& display = {});

// Where the window's own area (inside any frame) lies on the screen; all
// nought when there is no such window. `window`: its id, as xdotool names it.
WindowFrame ClientArea(unsigned long window, const std::string& display = {});

// Asks each such window to close, as its close box does; the number asked.
int CloseShownWindowsTitled(const std::string& title, pid_t pid, const std::string& display = {});

// Tells each such window that all of it must be drawn again, as the display
// does when a window that covered it goes away; the number told.
int ExposeShownWindowsTitled(const std::string& title, pid_t pid);

// Holds the display's keyboard for the process's shown window of that title
// while it lives, through the toolkit's own connection to the display: the
// tests run side by side on one display, and another program's window or menu
// would otherwise take the keys a test types.
class KeyboardHold {
public:
    KeyboardHold(_XDisplay* toolkitDisplay, const std::string& title, pid_t pid);
    ~KeyboardHold();
    KeyboardHold(const KeyboardHold&) = delete;
    KeyboardHold& operator=(const KeyboardHold&) = delete;

    // False when no such window is shown, or another client kept the keyboard
    // past the tests' patience.
    bool Held() const { return m_held; }
    // Gives the window the input focus again: a window another program brings
    // forward takes it, and the keys would be lost on the way to it.
    void TakeFocus() const;

private:
    _XDisplay* m_display;
    unsigned long m_window = 0;
    bool m_held = false;
};
