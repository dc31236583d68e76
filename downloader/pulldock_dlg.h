#pragma once
// The downloader's only window: the end-of-day and latest-price downloads,
// the settings the main program shares, the repeated download, the log list
// and the closing rules (CPulldockController). It also takes the commands
// the main program posts.

#include <cstdint>
#include <string>

#include <wx/dialog.h>
#include <wx/timer.h>

#include "downloader/pulldock_command_line.h"
#include "downloader/pulldock_controller.h"
#include "downloader/pulldock_dlg_rules.h"
#include "downloader/pulldock_runs.h"
#include "downloader/pulldock_view.h"
#include "web/ui/web_browser_owner.h"

class wxListBox;
class wxSpinCtrl;
class wxStaticText;

class CPulldockDlg : public wxDialog, private CPulldockView {
public:
    explicit CPulldockDlg(wxWindow* parent);
    ~CPulldockDlg() override;

    // A command id another program posted to this downloader.
    void OnProgramMessage(uint32_t id);

    void AppendLogLine(const std::string& text) override;
    void SetStatusText(const std::string& text, bool alsoLog) override;
    void SetProgressText(const std::string& text, bool alsoLog) override;

    void ShowAboutBox();
    // Runs the securities list editor on the working list, the master list fetched
    // first when it was not fetched today; true when the editor saved the list.
    bool EditSecuritiesList();
    // The page in the downloader's browser window, which opens when it is not open.
    bool ShowWebPage(const std::string& url);

    // Records a completed end-of-day run and gives up the command-line
    // folder; a second call does nothing more.
    void CleanUpOnExit();

    const PulldockSwitches& GetSwitches() const { return m_switches; }
    CPulldockController& GetController() { return m_controller; }
    // The lines of the log list, as "PulldockLastRunListWindow.txt" holds them.
    std::string LogListText() const;

private:
    void CreateControls();
    void ParseSwitches();
    void RestoreWindowPosition();
    void SaveWindowPosition() const;
    void WriteLogListFile() const;
    void Start(StartAction action);
    bool RunListEditor();
    // Button and command 1004: the editor, unless a download runs.
    void EditListWhenIdle();
    // Command 32770: the editor and, when it saved the list, download and hand over.
    void EditListThenDownload(bool closeWhenDone);

    void OnInitDialog(wxInitDialogEvent& event);
    void OnCharHook(wxKeyEvent& event);
    void OnTimer(wxTimerEvent& event);

    // CPulldockView
    bool IsChecked(int id) const override;
    void SetChecked(int id, bool checked) override;
    bool IsControlEnabled(int id) const override;
    void EnableControl(int id, bool enable) override;
    int GetRepeatMinutes() const override;
    void StartRepeatTimer(int milliseconds) override;
    void StopRepeatTimer() override;
    void ShowMessage(const std::string& text) override;
    bool AskYesNo(const std::string& text, QuestionCaption caption) override;
    void OpenInBrowser(const std::string& url) override;
    bool HandOverToMainProgram(bool maximise, bool unattended, std::string* problem) override;
    void TellMainProgramNoUpdateFiles(const std::string& why) override;
    void FinishClosing() override;
    void QuitAfter(int milliseconds) override;

    PulldockSwitches m_switches;
    CPulldockController m_controller;
    CWebDownloadRuns m_runs;
    bool m_cleanedUp = false;
    // GTK starts a dialog again at every Show: the window's start-up runs once.
    bool m_started = false;
    CWebBrowserOwner m_browser { kPulldockBrowser };
    bool m_editingList = false;

    wxSpinCtrl* m_minutes = nullptr;
    wxStaticText* m_statusLine = nullptr;
    wxStaticText* m_progressLine = nullptr;
    wxListBox* m_logList = nullptr;
    wxTimer m_repeatTimer;
    wxTimer m_startupTimer;
    wxTimer m_quitTimer;
};
