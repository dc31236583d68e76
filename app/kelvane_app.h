#pragma once
// The main program's application object: reads the command line, chooses the
// data folder, loads the price database, makes the main frame, runs the
// start-up checks and reopens the charts of the last run; at exit it
// remembers the open charts and frees the database. The windows below app/
// reach it as the program's services (shell/program_services.h); app/ code
// reaches it through GetKelvaneApp(), which is null when the program running
// is not Kelvane (a test program, for one).

#include <memory>
#include <string>

#include <wx/app.h>
#include <wx/gdicmn.h>

#include "app/kelvane_command_line.h"
#include "app/kelvane_database_host.h"
#include "charts/cust_doc_manager.h"
#include "foundation/ui/unattended_work.h"
#include "platform/termination_signals.h"
#include "shell/program_services.h"

class CKelvaneView;
class CMainFrame;
class CCustDocManager;
class wxDocManager;
class wxDocument;

class CKelvaneApp : public wxApp, public ProgramServices {
public:
    CKelvaneApp();
    ~CKelvaneApp() override;

    // The start-up and exit of the program.
    bool Initialize(int& argc, wxChar** argv) override;
    bool OnInit() override;
    int OnRun() override;
    int OnExit() override;

    // Status bar: the message pane, and panes 1 and 2 that the chart view writes.
    void SetStatusMessage(const char* text) override;
    void ClearStatusPanes() override;
    void AddLogMessage(const char* text) override;
    void ShowTransientMessage(int seconds, const std::vector<std::string>& lines) override;

    CMainFrame* GetMainFrame() const;
    wxWindow* GetMainWindow() const override;
    CCustDocManager* GetDocManager() const { return m_docManager.get(); }
    CKelvaneView* GetActiveChartView() const;
    wxRect GetMainClientRect() const override;
    // 1 the up-down sizing cursor, 2 the arrow, 3 the text cursor; others nothing.
    void SetCursorType(int type);
    const char* GetApplicationName() const override { return "Kelvane"; }

    // Also while any unattended work runs (a hand-over, a scheduled update not
    // yet ended): the flag alone is cleared by the first update that ends.
    bool IsScheduledUpdateMode() const override { return m_bScheduledUpdateMode || IsUnattended(); }
    void SetScheduledUpdateMode(bool on) override { m_bScheduledUpdateMode = on; }
    bool IsUpdateRunning() const override;
    bool WasStartedByPulldock() const { return m_commandLine.startedByPulldock; }
    bool WasStartedBySchedule() const { return m_commandLine.startedBySchedule; }
    // The folder given with "/DataFolder:"; empty when the usual one is in use.
    const std::string& GetCommandLineDataFolder() const { return m_commandLine.dataFolder; }

    void UpdateAllDocumentViews() override;
    void RefreshAllViews() override;
    bool OpenWebBrowser(bool blockInput, const char* address) override;
    void CloseWebBrowser() override;
    // Every chart not kept in a chart file takes the current settings again.
    void ApplyPreferencesToCharts();

    // A chart of a security code, or a chart file; null when it does not open.
    wxDocument* OpenDocumentFile(const char* name) override;
    bool OpenCurveAsChart(CPDCurve* curve, const char* name) override;
    void OpenPortfolioFile(const char* path) override;
    void OpenWatchListFile(const char* path) override;
    // Only chart (".cht") and price (".csv") files go into the recent-file list.
    void AddToRecentFileList(const char* path) override;
    // Writes the list of open charts (once those of the last close were
    // reopened), then offers to save modified charts; false when the user cancels.
    // keepUnasked: a close nobody may be there to answer (Quit) keeps each
    // chart's changes (CKelvaneDoc::KeepUnsavedChanges), asking only about
    // those it cannot keep.
    bool SaveAllModified(bool keepUnasked = false);
    // Reopens the charts that were open when the program last closed.
    void ReopenDisplayedCharts();

private:
    void ReadCommandLine();
    // Both false when another main program holds the folder.
    bool ChooseDataFolder();
    bool SetUpData();
    void BringForwardTheProgramOn(const std::string& folder);

    std::unique_ptr<CCustDocManager> m_docManager;
    KelvaneCommandLine m_commandLine;
    bool m_bScheduledUpdateMode = false;
    bool m_onSampleFolder = false;
    // The charts of the last close are open again: until then the list of
    // open charts is not the user's, and the stored one is kept.
    bool m_displayedChartsReopened = false;
    bool m_leftToAnother = false; // another main program runs on the folder: this one ends at once
    CKelvaneDatabaseHost m_databaseHost;
    // Ended by the system (logout, shutdown), the program closes as on Quit.
    std::unique_ptr<platform::TerminationSignals> m_signals;
};

// The running Kelvane application; null in any other program.
CKelvaneApp* GetKelvaneApp();
