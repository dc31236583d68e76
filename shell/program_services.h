#pragma once
// What the windows and models of the main program ask of the running program:
// its main window, the status bar, the message log, opening charts by code and
// the unattended-update flag. The application object implements it and
// registers itself at start-up; in any other program (the tests, for one)
// there is none, and callers fall back to doing without.

#include <string>
#include <vector>

#include <wx/gdicmn.h>

class CPDCurve;
class wxDocument;
class wxWindow;

class ProgramServices {
public:
    virtual ~ProgramServices() = default;

    // The main frame; null before it is made and after it is gone.
    virtual wxWindow* GetMainWindow() const = 0;
    virtual const char* GetApplicationName() const = 0;
    // The main frame's client area; empty without a main frame.
    virtual wxRect GetMainClientRect() const = 0;

    // While a scheduled update runs unattended no box may wait for a user.
    virtual bool IsScheduledUpdateMode() const = 0;
    virtual void SetScheduledUpdateMode(bool on) = 0;
    // A data update is running in the main frame.
    virtual bool IsUpdateRunning() const = 0;

    // Status bar: the message pane, and emptying panes 1 and 2 (the chart view
    // writes them through its notices).
    virtual void SetStatusMessage(const char* text) = 0;
    virtual void ClearStatusPanes() = 0;
    // A line in the message window.
    virtual void AddLogMessage(const char* text) = 0;
    // A note of the lines over the main window that closes itself after the seconds.
    virtual void ShowTransientMessage(int seconds, const std::vector<std::string>& lines) = 0;

    // A chart of a security code, or a chart file; null when it does not open.
    virtual wxDocument* OpenDocumentFile(const char* name) = 0;
    // A new chart of the curve, titled by the name; the chart takes the curve
    // over. False when none opens (the curve is freed then).
    virtual bool OpenCurveAsChart(CPDCurve* curve, const char* name) = 0;
    // The portfolio manager or the watch-list window on a file, in place of an open one.
    virtual void OpenPortfolioFile(const char* path) = 0;
    virtual void OpenWatchListFile(const char* path) = 0;
    virtual void AddToRecentFileList(const char* path) = 0;
    virtual void UpdateAllDocumentViews() = 0;
    // Repaints the main frame and every window in it.
    virtual void RefreshAllViews() = 0;
    // Shows a web address in the program's browser window; with blockInput the
    // window keeps to that page. False when it could not be shown.
    virtual bool OpenWebBrowser(bool blockInput, const char* address) = 0;
    virtual void CloseWebBrowser() = 0;
};

// The running program's services; null in any program but Kelvane.
ProgramServices* GetProgramServices();
// Set by the application object when it is made, cleared when it goes.
void SetProgramServices(ProgramServices* services);

// Text for the main frame's message pane, painted at once; nothing without a main frame.
void ShowStatusMessage(const char* text);
