#pragma once
// The downloader's only window: the end-of-day and latest-price downloads,
// the settings the main program shares, the repeated download, the log list
// and the closing rules. It also takes the commands the main program posts.

#include <cstdint>
#include <string>

#include <wx/dialog.h>
#include <wx/timer.h>

#include "downloader/pulldock_command_line.h"

class wxButton;
class wxCheckBox;
class wxListBox;
class wxSpinCtrl;
class wxStaticText;

class CPulldockDlg : public wxDialog {
public:
    explicit CPulldockDlg(wxWindow* parent);
    ~CPulldockDlg() override;

    // A command id another program posted to this downloader.
    void OnProgramMessage(uint32_t id);

    void AppendLogLine(const std::string& text);
    void SetStatusText(const std::string& text, bool alsoLog);
    void SetProgressText(const std::string& text, bool alsoLog);

    // Gives up the command-line folder; a second call does nothing.
    void CleanUpOnExit();

    const PulldockSwitches& GetSwitches() const { return m_switches; }
    // The data folder given on the command line; empty when none.
    const std::string& GetCommandLineDataFolder() const { return m_commandLineDataFolder; }

private:
    void CreateControls();
    void ParseSwitches();
    void RestoreWindowPosition();
    void SaveWindowPosition() const;
    void LoadCheckBoxSettings();
    void FillMinutesCombo();

    void OnInitDialog(wxInitDialogEvent& event);
    void OnCharHook(wxKeyEvent& event);
    void OnCloseBox(wxCloseEvent& event);
    void OnOK();
    void OnCancel();
    void OnGetContinuously();
    void OnCloseAfterLatest();
    void OnLatestAtStartup();
    void OnUpdateAfterLatest();
    void OnUpdateAfterEndOfDay();
    void OnMinutesChanged();
    void OnStartupTimer(wxTimerEvent& event);

    PulldockSwitches m_switches;
    std::string m_commandLineDataFolder;

    wxButton* m_downloadEndOfDay = nullptr;
    wxButton* m_stopEndOfDay = nullptr;
    wxButton* m_downloadLatest = nullptr;
    wxButton* m_stopLatest = nullptr;
    wxButton* m_editList = nullptr;
    wxCheckBox* m_updateAfterEndOfDay = nullptr;
    wxCheckBox* m_latestAtStartup = nullptr;
    wxCheckBox* m_closeAfterLatest = nullptr;
    wxCheckBox* m_updateAfterLatest = nullptr;
    wxCheckBox* m_getContinuously = nullptr;
    wxCheckBox* m_betweenTimes = nullptr;
    wxSpinCtrl* m_minutes = nullptr;
    wxStaticText* m_getEveryLabel = nullptr;
    wxStaticText* m_minutesLabel = nullptr;
    wxStaticText* m_statusLine = nullptr;
    wxStaticText* m_progressLine = nullptr;
    wxListBox* m_logList = nullptr;
    wxTimer m_startupTimer;
};
