#pragma once
// What closing the main window does, in order. Every question comes first
// (modified charts, the watch list's and the portfolio manager's unsaved changes): a Cancel must leave the
// program as it was, the downloader still running. Only then is the
// downloader told to quit, the state saved, the windows closed and the files
// written. The main frame supplies the steps; tests fake them.

class CloseSteps {
public:
    virtual ~CloseSteps() = default;
    // False when the user cancelled.
    virtual bool SaveModifiedCharts() = 0;
    virtual bool AskToCloseWatchList() = 0;
    // The portfolio manager's changes that are not saved.
    virtual bool AskToClosePortfolioManager() = 0;
    virtual void TellDownloaderToQuit() = 0;
    // Toolbars and placement.
    virtual void SaveState() = 0;
    virtual void CloseModelessWindows() = 0;
    virtual void WriteFilesAtClose() = 0;
};

// False when a question was cancelled: the close is refused. A close that may
// not be refused asks nothing.
bool RunCloseSequence(CloseSteps& steps, bool mayRefuse);
