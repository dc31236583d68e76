/*
 * Connects the abstract start-up steps to the running program. Settings() gathers the command
 * line, the preferences, two stored window flags and today's weekday into one plain structure. The
 * remaining methods hand their work to the main frame, the application object or library
 * functions, mostly without a decision of their own. The object has no state beyond its
 * references, so answers such as the number of waiting files are worked out afresh at the time of
 * the call.
 */
#include "app/app_startup_services.h"

#include <chrono>
#include <ctime>
#include <thread>

#include <wx/docview.h>
#include <wx/utils.h>

#include "app/kelvane_app.h"
#include "app/main_frame.h"
#include "foundation/registry_helpers.h"
#include "foundation/ui/endable_message_box.h"
#include "monitoring/alert_checks.h"
#include "platform/program_ending.h"
#include "pricedata/price_data_library.h"
#include "pricedata/price_data_list.h"
#include "shell/preferences_dlg.h"
#include "shell/settings_table.h"

namespace {

// Value starts at 0, so a flag that the registry call leaves untouched reads as false. Any stored
// number other than 0 reads as true.
bool ReadStoredFlag(const char* name)
{
    int value = 0;
    GetRegValueInt(HKEY_CURRENT_USER, kKelvaneSettingsKey, name, &value);
    return value != 0;
}

} // namespace

CAppStartupServices::CAppStartupServices(
    CKelvaneApp& app, CMainFrame& frame, const KelvaneCommandLine& commandLine)
    : m_app(app)
    , m_frame(frame)
    , m_commandLine(commandLine)
{
}

StartupSettings CAppStartupServices::Settings() const
{
    const std::time_t now = std::time(nullptr);
    std::tm local {};
    // localtime_r fills the caller's own structure, where plain localtime would share a static
    // buffer with other threads.
    localtime_r(&now, &local);
    StartupSettings settings;
    settings.startedByPulldock = m_commandLine.startedByPulldock;
    settings.startedBySchedule = m_commandLine.startedBySchedule;
    settings.scheduledUpdateMode = m_app.IsScheduledUpdateMode();
    settings.shellOpen = m_commandLine.shellOpen;
    settings.stopLossWarningsAtStartup = thePreferences.GetStopLossWarningsAtStartup() != 0;
    settings.alertsAtStartup = thePreferences.GetAlertsAtStartup() != 0;
    settings.detailedListShown = ReadStoredFlag("DetailedCompanyListWndShown");
    settings.portfolioManagerShown = ReadStoredFlag("PortfolioManagerWndShown");
    settings.alertsSystemWorkingConfirm = thePreferences.GetAlertsSystemWorkingConfirm() != 0;
    settings.stopLossEmailsEnabled = thePreferences.StopLossEmailsEnabled() != 0;
    settings.alertEmailsEnabled = thePreferences.AlertEmailsEnabled() != 0;
    settings.downloadAndUpdateAtStartup = thePreferences.GetDownloadAndUpdateAtProgramStartup() != 0;
    settings.openAndUpdatePortfolio = thePreferences.GetOpenAndUpdatePortfolioOnProgramStart() != 0;
    // tm_wday counts from Sunday as 0, so 0 and 6 are the weekend: a Wednesday (3) gives true.
    // Public holidays are not known here and count as weekdays.
    settings.todayIsWeekday = local.tm_wday != 0 && local.tm_wday != 6;
    return settings;
}

int CAppStartupServices::RunStopLossCheck(int autoCloseSeconds)
{
    // The leading :: reaches the free function. Without it the name would find this one-argument
    // member and the call would not compile. RunAlertCheck below needs it for the same reason.
    return ::RunStopLossCheck(true, autoCloseSeconds);
}

int CAppStartupServices::RunAlertCheck(int autoCloseSeconds)
{
    return ::RunAlertCheck(true, autoCloseSeconds);
}

int CAppStartupServices::RunChecksAfterDataUpdate(int autoCloseSeconds)
{
    return m_frame.RunChecksAfterDataUpdate(autoCloseSeconds);
}

void CAppStartupServices::WarnChecksSkipped(const char* text)
{
    m_frame.SetStatusMessage(text);
    wxBell();
    // Blocks the calling thread, so no later step on it can replace the message for four seconds.
    // Events of that thread wait as well.
    std::this_thread::sleep_for(std::chrono::seconds(4));
}

void CAppStartupServices::ReopenDisplayedCharts()
{
    m_app.ReopenDisplayedCharts();
}

void CAppStartupServices::OpenCommandLineFile()
{
    // An empty name means that no file was given, and nothing is opened.
    if (!m_commandLine.fileToOpen.empty())
        m_app.OpenDocumentFile(m_commandLine.fileToOpen.c_str());
}

void CAppStartupServices::OpenDetailedList()
{
    m_frame.OpenDetailedList();
}

void CAppStartupServices::OpenPortfolioManager()
{
    m_frame.OpenPortfolioManager();
}

void CAppStartupServices::OpenAndUpdateDefaultPortfolio()
{
    m_frame.OpenPortfolioManagerAndUpdate();
}

int CAppStartupServices::CountWaitingUpdateFiles()
{
    // Adds up two kinds of waiting file: 2 in the main update directory and 1 price table file
    // give 3.
    return NumberOfFilesInMainUpdateDirectory() + NumberOfPriceTableUpdateFiles();
}

bool CAppStartupServices::AskUpdateFromFiles(const char* text, const char* caption)
{
    // FromAscii expects 7-bit text, so the question and caption must hold no accented letters or
    // currency signs.
    return m_frame.AskAnswerableQuestion(wxString::FromAscii(text), wxString::FromAscii(caption));
}

int CAppStartupServices::UpdateFromLocalFiles()
{
    return m_frame.ApplyHandedOverFiles();
}

int CAppStartupServices::DaysOfData()
{
    const CPriceDataList* list = GetPriceDataList();
    // A missing price list counts as 0 days, so the caller needs no separate test for it.
    return list ? list->Size() : 0;
}

void CAppStartupServices::ShowWarning(const std::string& text)
{
    EndableMessageBox(
        wxString::FromAscii(text.c_str()), m_app.GetApplicationName(), wxOK | wxICON_EXCLAMATION, &m_frame);
}

void CAppStartupServices::UpdateMenuStates()
{
    m_frame.UpdateMenuStates();
}

bool CAppStartupServices::ShowDataSuggestions()
{
    return m_frame.ShowDataSuggestions();
}

void CAppStartupServices::RunWebUpdate(bool includeToday)
{
    m_frame.RunWebUpdateGreyingDataBar(includeToday);
}

void CAppStartupServices::NewChart()
{
    // Without a document manager no chart is made. Otherwise it gets the same event as the New
    // menu command, and ProcessEvent handles it before returning.
    if (wxDocManager* manager = m_app.GetDocManager()) {
        wxCommandEvent event(wxEVT_MENU, wxID_NEW);
        manager->ProcessEvent(event);
    }
}

void CAppStartupServices::StartConfirmationTimer()
{
    m_frame.StartConfirmationTimer();
}

void CAppStartupServices::RunPulldockForEmailAlerts()
{
    m_frame.RunDownloader("/DL_EML_CONFIG");
}

void CAppStartupServices::PostScheduledUpdate()
{
    // CallAfter queues the update for the event loop and returns at once, so the start-up steps
    // finish their current handler before the update begins.
    m_frame.CallAfter(&CMainFrame::OnScheduledUpdate);
}

bool CAppStartupServices::QuitRequested()
{
    return platform::IsProgramEnding();
}
