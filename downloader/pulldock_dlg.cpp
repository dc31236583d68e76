#include "downloader/pulldock_dlg.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/listbox.h>
#include <wx/sizer.h>
#include <wx/spinctrl.h>
#include <wx/statbox.h>
#include <wx/stattext.h>

#include "downloader/pulldock_dlg_rules.h"
#include "downloader/pulldock_ids.h"
#include "downloader/pulldock_settings.h"
#include "foundation/registry_helpers.h"
#include "foundation/ui/cp1252_text.h"
#include "foundation/ui/window_position.h"
#include "foundation/window_placement.h"
#include "platform/process.h"
#include "platform/program_message.h"

namespace {

constexpr int kStartupTimer = 2;
constexpr int kStartupDelayMs = 10000;
constexpr int kGroupFontHeight = 15;
constexpr int kTitleFontHeight = 20;
constexpr const char* kEmailContinuousWarning
    = "Kelvane is configured to send alert and/or stop-loss emails, 'Get continuously' should be switched "
      "on for this to work properly.";
constexpr const char* kEmailUpdateWarning
    = "Kelvane is configured to send alert and/or stop-loss emails, 'Update Kelvane database on completion' "
      "should be switched on for this to work properly.";

wxFont ArialOfHeight(int height, wxFontWeight weight)
{
    return wxFont(wxFontInfo(wxSize(0, height)).FaceName("Arial").Weight(weight));
}

// A group box drawn in blue, and the sizer that lays out its contents.
wxStaticBoxSizer* Group(wxWindow* parent, int id, const char* caption)
{
    auto* box = new wxStaticBox(parent, id, caption);
    box->SetForegroundColour(*wxBLUE);
    box->SetFont(ArialOfHeight(kGroupFontHeight, wxFONTWEIGHT_NORMAL));
    return new wxStaticBoxSizer(box, wxVERTICAL);
}

// Controls side by side, each followed by a small gap.
wxBoxSizer* Row(std::initializer_list<wxWindow*> windows)
{
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    for (wxWindow* window : windows)
        row->Add(window, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 5);
    return row;
}

int SettingOf(wxCheckBox* box)
{
    return box->GetValue() ? 1 : 0;
}

} // namespace

CPulldockDlg::CPulldockDlg(wxWindow* parent)
    : wxDialog(parent, wxID_ANY, "Pulldock", wxDefaultPosition, wxDefaultSize,
        wxCAPTION | wxSYSTEM_MENU | wxMINIMIZE_BOX | wxCLOSE_BOX)
    , m_startupTimer(this, kStartupTimer)
{
    CreateControls();
    Bind(wxEVT_INIT_DIALOG, &CPulldockDlg::OnInitDialog, this);
    Bind(wxEVT_CHAR_HOOK, &CPulldockDlg::OnCharHook, this);
    Bind(wxEVT_CLOSE_WINDOW, &CPulldockDlg::OnCloseBox, this);
    Bind(wxEVT_TIMER, &CPulldockDlg::OnStartupTimer, this, kStartupTimer);
}

CPulldockDlg::~CPulldockDlg() = default;

void CPulldockDlg::CreateControls()
{
    auto* title = new wxStaticText(this, pulldock_id::Title, "Kelvane Data Downloader 2.7");
    title->SetFont(ArialOfHeight(kTitleFontHeight, wxFONTWEIGHT_THIN));

    wxStaticBoxSizer* which
        = Group(this, pulldock_id::WhichSecuritiesGroup, "Specify which securities to get");
    m_editList
        = new wxButton(which->GetStaticBox(), pulldock_id::EditSecuritiesList, "&Edit Securities List...");
    which->Add(m_editList, 0, wxALL, 5);

    wxStaticBoxSizer* endOfDay
        = Group(this, pulldock_id::EndOfDayGroup, "Get closing price share data for multiple days");
    wxWindow* endOfDayBox = endOfDay->GetStaticBox();
    m_downloadEndOfDay
        = new wxButton(endOfDayBox, pulldock_id::DownloadEndOfDay, "&Download End of Day Data");
    m_stopEndOfDay = new wxButton(endOfDayBox, pulldock_id::StopEndOfDay, "&Stop");
    m_updateAfterEndOfDay = new wxCheckBox(
        endOfDayBox, pulldock_id::UpdateAfterEndOfDay, "Update Kelvane database when download completes");
    endOfDay->Add(Row({ m_downloadEndOfDay, m_stopEndOfDay }), 0, wxALL, 5);
    endOfDay->Add(m_updateAfterEndOfDay, 0, wxALL, 5);

    wxStaticBoxSizer* latest = Group(this, pulldock_id::LatestGroup,
        "Get latest price (intraday) data (may be closing price if after market has closed)");
    wxWindow* latestBox = latest->GetStaticBox();
    m_downloadLatest = new wxButton(latestBox, pulldock_id::DownloadLatest, "Download &Latest Price Data");
    m_stopLatest = new wxButton(latestBox, pulldock_id::StopLatest, "&Stop");
    m_latestAtStartup
        = new wxCheckBox(latestBox, pulldock_id::LatestAtStartup, "Get latest data when this program starts");
    m_closeAfterLatest = new wxCheckBox(
        latestBox, pulldock_id::CloseAfterLatest, "Close Pulldock after getting latest price data");
    m_updateAfterLatest = new wxCheckBox(
        latestBox, pulldock_id::UpdateAfterLatest, "Update Kelvane database when download completes");
    m_getContinuously = new wxCheckBox(latestBox, pulldock_id::GetContinuously, "Get continuously");
    m_getEveryLabel = new wxStaticText(latestBox, pulldock_id::GetEveryLabel, "Get every");
    // Ten thousand list items take GTK seconds to build: the same choice as a spin control.
    m_minutes = new wxSpinCtrl(latestBox, pulldock_id::Minutes, wxEmptyString, wxDefaultPosition,
        wxDefaultSize, wxSP_ARROW_KEYS, kMinRepeatMinutes, kMaxRepeatMinutes, kMinRepeatMinutes);
    m_minutesLabel = new wxStaticText(latestBox, pulldock_id::MinutesLabel, "minutes");
    m_betweenTimes = new wxCheckBox(
        latestBox, pulldock_id::BetweenTimes, "Only get continuously between the times 8.00 and 19.00");
    latest->Add(Row({ m_downloadLatest, m_stopLatest }), 0, wxALL, 5);
    for (wxWindow* box : { static_cast<wxWindow*>(m_latestAtStartup),
             static_cast<wxWindow*>(m_closeAfterLatest), static_cast<wxWindow*>(m_updateAfterLatest) })
        latest->Add(box, 0, wxLEFT | wxRIGHT | wxBOTTOM, 5);
    latest->Add(Row({ m_getContinuously, m_getEveryLabel, m_minutes, m_minutesLabel }), 0,
        wxLEFT | wxRIGHT | wxBOTTOM, 5);
    latest->Add(m_betweenTimes, 0, wxLEFT | wxRIGHT | wxBOTTOM, 5);

    m_statusLine = new wxStaticText(this, pulldock_id::StatusLine, wxString(), wxDefaultPosition,
        wxDefaultSize, wxST_NO_AUTORESIZE | wxST_ELLIPSIZE_END);
    m_progressLine = new wxStaticText(this, pulldock_id::ProgressLine, wxString(), wxDefaultPosition,
        wxDefaultSize, wxST_NO_AUTORESIZE | wxST_ELLIPSIZE_END);
    m_logList = new wxListBox(this, pulldock_id::LogList, wxDefaultPosition, wxSize(-1, 160), 0, nullptr,
        wxLB_SINGLE | wxLB_HSCROLL | wxLB_ALWAYS_SB);

    auto* help = new wxButton(this, pulldock_id::Help, "&Help");
    auto* top = new wxBoxSizer(wxHORIZONTAL);
    top->Add(title, 1, wxALIGN_CENTER_VERTICAL);
    top->Add(help, 0, wxALIGN_CENTER_VERTICAL);

    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(top, 0, wxEXPAND | wxALL, 8);
    sizer->Add(which, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 8);
    sizer->Add(endOfDay, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 8);
    sizer->Add(latest, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 8);
    sizer->Add(m_statusLine, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 8);
    sizer->Add(m_progressLine, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 8);
    sizer->Add(m_logList, 1, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 8);
    SetSizerAndFit(sizer);

    Bind(
        wxEVT_CHECKBOX, [this](wxCommandEvent&) { OnGetContinuously(); }, pulldock_id::GetContinuously);
    Bind(
        wxEVT_CHECKBOX, [this](wxCommandEvent&) { OnGetContinuously(); }, pulldock_id::BetweenTimes);
    Bind(
        wxEVT_CHECKBOX, [this](wxCommandEvent&) { OnCloseAfterLatest(); }, pulldock_id::CloseAfterLatest);
    Bind(
        wxEVT_CHECKBOX, [this](wxCommandEvent&) { OnLatestAtStartup(); }, pulldock_id::LatestAtStartup);
    Bind(
        wxEVT_CHECKBOX, [this](wxCommandEvent&) { OnUpdateAfterLatest(); }, pulldock_id::UpdateAfterLatest);
    Bind(
        wxEVT_CHECKBOX, [this](wxCommandEvent&) { OnUpdateAfterEndOfDay(); },
        pulldock_id::UpdateAfterEndOfDay);
    Bind(
        wxEVT_SPINCTRL, [this](wxSpinEvent&) { OnMinutesChanged(); }, pulldock_id::Minutes);
}

void CPulldockDlg::OnInitDialog(wxInitDialogEvent& event)
{
    event.Skip();
    ParseSwitches();
    RestoreWindowPosition();
    if (m_switches.emailAlerts) {
        SetPulldockSetting(pulldock_setting::GetLatestContinuously, 1);
        SetPulldockSetting(pulldock_setting::UpdateAfterLatest, 1);
    }
    SetRegValue(
        HKEY_CURRENT_USER, kPulldockKey, "ApplicationPathPulldock", platform::OwnProgramPath().c_str());
    m_stopLatest->Disable();
    m_stopEndOfDay->Disable();
    m_downloadLatest->Enable();
    m_editList->Enable();
    m_downloadEndOfDay->Enable();
    FillMinutesCombo();
    LoadCheckBoxSettings();
    OnGetContinuously();
    const bool closeAfterLatest = GetPulldockSetting(pulldock_setting::CloseAfterLatest) != 0;
    m_closeAfterLatest->SetValue(closeAfterLatest);
    if (GetPulldockSetting(pulldock_setting::GetLatestContinuously) != 0) {
        m_closeAfterLatest->SetValue(false);
        m_betweenTimes->Enable();
    }
    if (closeAfterLatest)
        m_getContinuously->SetValue(false);

    switch (ChooseStartAction(m_switches, GetPulldockSetting(pulldock_setting::LatestAtStartup) != 0)) {
    case StartAction::LatestAfterDelay:
        m_latestAtStartup->SetValue(true);
        m_startupTimer.StartOnce(kStartupDelayMs);
        break;
    default:
        m_latestAtStartup->SetValue(false);
        break;
    }
}

void CPulldockDlg::ParseSwitches()
{
    m_switches = ParsePulldockSwitches(GetPulldockArguments());
    char folder[512] = {};
    if (ParseDataFolderSwitch(GetPulldockArguments(), folder, sizeof folder)) {
        m_commandLineDataFolder = folder;
        AppendLogLine(std::string("Using command line specified data folder: ") + folder);
    }
}

void CPulldockDlg::RestoreWindowPosition()
{
    Centre();
    const wxPoint centred = GetPosition();
    int x = centred.x;
    int y = centred.y;
    GetRegValueInt(HKEY_CURRENT_USER, kPulldockKey, "PulldockWindowPosX", &x);
    GetRegValueInt(HKEY_CURRENT_USER, kPulldockKey, "PulldockWindowPosY", &y);
    const wxSize size = GetSize();
    if (size.x > 0 && size.y > 0 && IsWindowPositionOnMonitor(x, y, size.x, size.y, CurrentScreens()))
        Move(x, y);
}

void CPulldockDlg::SaveWindowPosition() const
{
    const wxRect rect = GetRect();
    SetRegValueInt(HKEY_CURRENT_USER, kPulldockKey, "PulldockWindowPosX", rect.x);
    SetRegValueInt(HKEY_CURRENT_USER, kPulldockKey, "PulldockWindowPosY", rect.y);
    SetRegValueInt(HKEY_CURRENT_USER, kPulldockKey, "PulldockWindowPosW", rect.width);
    SetRegValueInt(HKEY_CURRENT_USER, kPulldockKey, "PulldockWindowPosH", rect.height);
}

void CPulldockDlg::LoadCheckBoxSettings()
{
    m_getContinuously->SetValue(GetPulldockSetting(pulldock_setting::GetLatestContinuously) != 0);
    m_betweenTimes->SetValue(GetPulldockSetting(pulldock_setting::BetweenTimes) != 0);
    m_updateAfterLatest->SetValue(GetPulldockSetting(pulldock_setting::UpdateAfterLatest) != 0);
    m_updateAfterEndOfDay->SetValue(GetPulldockSetting(pulldock_setting::UpdateAfterEndOfDay) != 0);
}

void CPulldockDlg::FillMinutesCombo()
{
    m_minutes->SetValue(ShownRepeatMinutes(GetPulldockSetting(pulldock_setting::TimerMinutes)));
}

void CPulldockDlg::AppendLogLine(const std::string& text)
{
    if (text.empty())
        return;
    const int at = m_logList->Append(FromCp1252(TrimLogLine(text)));
    if (at > 0)
        m_logList->SetFirstItem(at);
}

void CPulldockDlg::SetStatusText(const std::string& text, bool alsoLog)
{
    m_statusLine->SetLabel(FromCp1252(text));
    if (alsoLog)
        AppendLogLine(text);
}

void CPulldockDlg::SetProgressText(const std::string& text, bool alsoLog)
{
    m_progressLine->SetLabel(FromCp1252(text));
    m_progressLine->Update();
    if (alsoLog)
        AppendLogLine(text);
}

void CPulldockDlg::OnGetContinuously()
{
    const bool continuously = m_getContinuously->GetValue();
    for (wxWindow* control : { static_cast<wxWindow*>(m_minutes), static_cast<wxWindow*>(m_getEveryLabel),
             static_cast<wxWindow*>(m_minutesLabel), static_cast<wxWindow*>(m_betweenTimes) })
        control->Enable(continuously);
    SetPulldockSetting(pulldock_setting::GetLatestContinuously, continuously ? 1 : 0);
    if (continuously) {
        m_closeAfterLatest->SetValue(false);
        SetPulldockSetting(pulldock_setting::CloseAfterLatest, 0);
        SetProgressText("Press the 'Download Latest Price Data' to start getting data continuously.", false);
    } else if (AreEmailAlertsConfigured()) {
        SetProgressText(kEmailContinuousWarning, true);
    }
    SetPulldockSetting(pulldock_setting::BetweenTimes, SettingOf(m_betweenTimes));
}

void CPulldockDlg::OnCloseAfterLatest()
{
    if (m_closeAfterLatest->GetValue()) {
        SetPulldockSetting(pulldock_setting::CloseAfterLatest, 1);
        m_getContinuously->SetValue(false);
        OnGetContinuously();
    } else {
        SetPulldockSetting(pulldock_setting::CloseAfterLatest, 0);
    }
}

void CPulldockDlg::OnLatestAtStartup()
{
    SetPulldockSetting(pulldock_setting::LatestAtStartup, SettingOf(m_latestAtStartup));
}

void CPulldockDlg::OnUpdateAfterLatest()
{
    if (!m_updateAfterLatest->GetValue() && AreEmailAlertsConfigured())
        SetProgressText(kEmailUpdateWarning, true);
    SetPulldockSetting(pulldock_setting::UpdateAfterLatest, SettingOf(m_updateAfterLatest));
}

void CPulldockDlg::OnUpdateAfterEndOfDay()
{
    SetPulldockSetting(pulldock_setting::UpdateAfterEndOfDay, SettingOf(m_updateAfterEndOfDay));
}

void CPulldockDlg::OnMinutesChanged()
{
    SetPulldockSetting(pulldock_setting::TimerMinutes, m_minutes->GetValue());
}

void CPulldockDlg::OnStartupTimer(wxTimerEvent&)
{
    if (m_latestAtStartup->GetValue())
        OnProgramMessage(pulldock_id::DownloadLatest);
}

void CPulldockDlg::OnCharHook(wxKeyEvent& event)
{
    switch (event.GetKeyCode()) {
    case WXK_ESCAPE:
        OnCancel();
        break;
    case WXK_RETURN:
    case WXK_NUMPAD_ENTER:
        OnOK();
        break;
    default:
        event.Skip();
    }
}

void CPulldockDlg::OnCloseBox(wxCloseEvent&)
{
    OnCancel();
}

void CPulldockDlg::OnOK()
{
    SaveWindowPosition();
}

void CPulldockDlg::OnCancel()
{
    SaveWindowPosition();
    CleanUpOnExit();
    EndModal(wxID_CANCEL);
}

void CPulldockDlg::CleanUpOnExit()
{
    m_commandLineDataFolder.clear();
}

void CPulldockDlg::OnProgramMessage(uint32_t id)
{
    switch (id) {
    case platform::message_id::Quit:
        EndModal(wxID_CANCEL);
        break;
    case platform::message_id::Raise:
        Iconize(false);
        Raise();
        break;
    default:
        break;
    }
}
