/*
 * Builds the downloader's window and stands between its controls, timers and posted commands on
 * one side and a controller on the other. The constructor creates the controls, links the
 * controller with the download runs and installs the text hooks; OnInitDialog then restores state
 * once and picks a start action. Clicks, timer ticks and messages from the main program mostly go
 * straight to m_controller, which works the window through the view methods. Download code reaches
 * the text lines, the log and the browser through plain functions that go by g_dialog, set in the
 * constructor and cleared in the destructor. Closing ends in FinishClosing, which keeps the
 * window's place and log before the modal loop ends.
 */
#include "downloader/pulldock_dlg.h"

#include <functional>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/listbox.h>
#include <wx/menu.h>
#include <wx/sizer.h>
#include <wx/spinctrl.h>
#include <wx/statbox.h>
#include <wx/stattext.h>

#include "downloader/downloader_folders.h"
#include "downloader/downloader_utils.h"
#include "downloader/list_editor_downloads.h"
#include "downloader/main_program_hand_over.h"
#include "downloader/master_list.h"
#include "downloader/program_version.h"
#include "downloader/pulldock_about_dlg.h"
#include "downloader/pulldock_dlg_rules.h"
#include "downloader/pulldock_first_run.h"
#include "downloader/pulldock_ids.h"
#include "downloader/pulldock_settings.h"
#include "downloader/share_list_editor_dlg.h"
#include "downloader/text_hooks.h"
#include "foundation/atomic_file.h"
#include "foundation/folders.h"
#include "foundation/install_region.h"
#include "foundation/name_table.h"
#include "foundation/pulldock_requests.h"
#include "foundation/registry_helpers.h"
#include "foundation/ui/cp1252_text.h"
#include "foundation/ui/desktop_opener.h"
#include "foundation/ui/endable_message_box.h"
#include "foundation/ui/help_key.h"
#include "foundation/ui/modal_loops.h"
#include "foundation/ui/owned_windows.h"
#include "foundation/ui/settings_store_teller.h"
#include "foundation/ui/window_position.h"
#include "platform/process.h"
#include "platform/program_message.h"
#include "web/web_helpers.h"

namespace {

// The three timers share one event handler, so their ids must differ: OnTimer tells them apart by
// these numbers.
constexpr int kRepeatTimer = 1;
constexpr int kStartupTimer = 2;
constexpr int kQuitTimer = 3;
constexpr int kStartupDelayMs = 10000;
constexpr int kGroupFontHeight = 15;
constexpr int kTitleFontHeight = 20;
constexpr const char* kCaption = "Pulldock";
constexpr const char* kInformationCaption = "Information";
constexpr const char* kHelpTopic = "/KelvaneHtmlHelpFiles/dataupdate_pulldock.html";

void ShowDownloaderHelp()
{
    ShowHelpTopic(kHelpTopic);
}

// The window the download code's text hooks reach.
CPulldockDlg* g_dialog = nullptr;

// The hooks are plain functions, since the callbacks carry no object; g_dialog supplies it. The
// text must not be null, because it becomes a std::string on the way in.
void ShowProgressLineHook(const char* text)
{
    if (g_dialog != nullptr)
        g_dialog->SetProgressText(text, false);
}

void ShowStatusLineHook(const char* text)
{
    // The text is shown without being logged: log lines have a hook of their own,
    // AddLogListLineHook.
    if (g_dialog != nullptr)
        g_dialog->SetStatusText(text, false);
}

void AddLogListLineHook(const char* text)
{
    if (g_dialog != nullptr)
        g_dialog->AppendLogLine(text);
}

bool ShowWebPageHook(const char* url)
{
    // With no window there is nowhere to show the page, and the caller gets false.
    return g_dialog != nullptr && g_dialog->ShowWebPage(url);
}

wxFont ArialOfHeight(int height, wxFontWeight weight)
{
    // The height is in pixels; a width of 0 leaves the toolkit to choose the one that suits it.
    return wxFont(wxFontInfo(wxSize(0, height)).FaceName("Arial").Weight(weight));
}

// A group box with its caption drawn in blue, and the sizer that lays out its
// contents. The caption is a label of its own: a colour given to the box would
// reach every control inside and hide which of them are disabled.
wxStaticBoxSizer* Group(wxWindow* parent, int id, const char* caption)
{
    auto* label = new wxStaticText(parent, wxID_ANY, caption);
    label->SetForegroundColour(*wxBLUE);
    label->SetFont(ArialOfHeight(kGroupFontHeight, wxFONTWEIGHT_NORMAL));
    // The box takes over the label, so nothing here deletes it.
    return new wxStaticBoxSizer(new wxStaticBox(parent, id, label), wxVERTICAL);
}

// Controls side by side, each followed by a small gap.
wxBoxSizer* Row(std::initializer_list<wxWindow*> windows)
{
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    for (wxWindow* window : windows)
        row->Add(window, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 5);
    return row;
}

} // namespace

// m_switches is declared before m_controller in the class and so is filled first, which the
// controller's second argument depends on. The timers name this dialog as owner, and their events
// arrive at OnTimer.
CPulldockDlg::CPulldockDlg(wxWindow* parent)
    : wxDialog(parent, wxID_ANY, kCaption, wxDefaultPosition, wxDefaultSize,
        wxCAPTION | wxSYSTEM_MENU | wxMINIMIZE_BOX | wxCLOSE_BOX)
    , m_switches(ParsePulldockSwitches(GetPulldockArguments()))
    , m_controller(*this, m_switches.downloadAndUpdate)
    , m_runs(m_controller)
    , m_repeatTimer(this, kRepeatTimer)
    , m_startupTimer(this, kStartupTimer)
    , m_quitTimer(this, kQuitTimer)
{
    // The runs need the controller at construction and the controller needs the runs, so the
    // second half of the link is made here, before any control can send a command.
    m_controller.SetRuns(&m_runs);
    CreateControls();
    Bind(wxEVT_INIT_DIALOG, &CPulldockDlg::OnInitDialog, this);
    Bind(wxEVT_CHAR_HOOK, &CPulldockDlg::OnCharHook, this);
    BindHelpKey(*this, ShowDownloaderHelp);
    // The event is neither skipped nor answered by destroying the window: whether and when it
    // closes is left to the controller, which ends in FinishClosing.
    Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent&) { m_controller.OnCloseBox(); });
    Bind(wxEVT_TIMER, &CPulldockDlg::OnTimer, this);
    CPulldockController& c = m_controller;
    // One table serves buttons and check boxes alike. GetContinuously and BetweenTimes share a
    // handler, so a change to either box makes the controller look at the repeated download again.
    const std::pair<int, std::function<void()>> commands[] = {
        { pulldock_id::DownloadEndOfDay, [&c] { c.OnDownloadEndOfDay(); } },
        { pulldock_id::StopEndOfDay, [&c] { c.OnStopEndOfDay(); } },
        { pulldock_id::DownloadLatest, [&c] { c.DownloadLatestCommand(); } },
        { pulldock_id::StopLatest, [&c] { c.OnStopLatest(); } },
        { pulldock_id::GetContinuously, [&c] { c.OnGetContinuously(); } },
        { pulldock_id::BetweenTimes, [&c] { c.OnGetContinuously(); } },
        { pulldock_id::CloseAfterLatest, [&c] { c.OnCloseAfterLatest(); } },
        { pulldock_id::LatestAtStartup, [&c] { c.OnLatestAtStartup(); } },
        { pulldock_id::UpdateAfterLatest, [&c] { c.OnUpdateAfterLatest(); } },
        { pulldock_id::UpdateAfterEndOfDay, [&c] { c.OnUpdateAfterEndOfDay(); } },
        { pulldock_id::Help, ShowDownloaderHelp },
        { pulldock_id::EditSecuritiesList, [this] { EditListWhenIdle(); } },
    };
    for (const auto& [id, command] : commands) {
        // The command is copied into the lambda because the table is a local and is gone when the
        // constructor returns. Both event types are bound for an id, and the one its control sends
        // is the one that fires.
        const auto call = [command = command](wxCommandEvent&) { command(); };
        Bind(wxEVT_BUTTON, call, id);
        Bind(wxEVT_CHECKBOX, call, id);
    }
    Bind(
        wxEVT_SPINCTRL, [this](wxSpinEvent&) { m_controller.OnRepeatMinutesChanged(); },
        pulldock_id::Minutes);
    // GTK gives a dialog no menu of the program's own: the About item is on the right click.
    Bind(wxEVT_CONTEXT_MENU, [this](wxContextMenuEvent&) {
        wxMenu menu;
        menu.Append(pulldock_id::About, "&About Pulldock...");
        PopupMenu(&menu);
    });
    Bind(
        wxEVT_MENU, [this](wxCommandEvent&) { ShowAboutBox(); }, pulldock_id::About);
    // The hooks are installed last, when the controls they write to exist. g_dialog holds a single
    // window, so a second dialog would take the hooks over from the first.
    g_dialog = this;
    SetProgressTextCallback(ShowProgressLineHook);
    SetStatusTextCallback(ShowStatusLineHook);
    SetLogLineCallback(AddLogListLineHook);
    SetWebPageCallback(ShowWebPageHook);
}

CPulldockDlg::~CPulldockDlg()
{
    // The callbacks are withdrawn before the members go, so no late text from the download code
    // reaches a half-destroyed window. The settings notices need the same, as their lambda holds
    // this.
    SetProgressTextCallback(nullptr);
    SetStatusTextCallback(nullptr);
    SetLogLineCallback(nullptr);
    SetWebPageCallback(nullptr);
    TellSettingsStoreNotices({});
    g_dialog = nullptr;
}

// Lays the window out from top to bottom. Controls of a group have the group's static box as
// parent, not the dialog, so looking them up by id relies on FindWindow searching nested children.
void CPulldockDlg::CreateControls()
{
    int major = 0;
    int minor = 0;
    GetProgramVersionNumbers(&major, &minor, nullptr, nullptr);
    auto* title = new wxStaticText(
        this, pulldock_id::Title, wxString::Format("Kelvane Data Downloader %d.%d", major, minor));
    title->SetFont(ArialOfHeight(kTitleFontHeight, wxFONTWEIGHT_THIN));

    wxStaticBoxSizer* which
        = Group(this, pulldock_id::WhichSecuritiesGroup, "Specify which securities to get");
    auto* editList
        = new wxButton(which->GetStaticBox(), pulldock_id::EditSecuritiesList, "&Edit Securities List...");
    which->Add(editList, 0, wxALL, 5);

    wxStaticBoxSizer* endOfDay
        = Group(this, pulldock_id::EndOfDayGroup, "Get closing price share data for multiple days");
    wxWindow* endOfDayBox = endOfDay->GetStaticBox();
    auto* downloadEndOfDay
        = new wxButton(endOfDayBox, pulldock_id::DownloadEndOfDay, "&Download End of Day Data");
    auto* stopEndOfDay = new wxButton(endOfDayBox, pulldock_id::StopEndOfDay, "&Stop");
    auto* updateAfterEndOfDay = new wxCheckBox(
        endOfDayBox, pulldock_id::UpdateAfterEndOfDay, "Update Kelvane database when download completes");
    endOfDay->Add(Row({ downloadEndOfDay, stopEndOfDay }), 0, wxALL, 5);
    endOfDay->Add(updateAfterEndOfDay, 0, wxALL, 5);

    wxStaticBoxSizer* latest = Group(this, pulldock_id::LatestGroup,
        "Get latest price (intraday) data (may be closing price if after market has closed)");
    wxWindow* latestBox = latest->GetStaticBox();
    auto* downloadLatest
        = new wxButton(latestBox, pulldock_id::DownloadLatest, "Download &Latest Price Data");
    auto* stopLatest = new wxButton(latestBox, pulldock_id::StopLatest, "&Stop");
    auto* latestAtStartup
        = new wxCheckBox(latestBox, pulldock_id::LatestAtStartup, "Get latest data when this program starts");
    auto* closeAfterLatest = new wxCheckBox(
        latestBox, pulldock_id::CloseAfterLatest, "Close Pulldock after getting latest price data");
    auto* updateAfterLatest = new wxCheckBox(
        latestBox, pulldock_id::UpdateAfterLatest, "Update Kelvane database when download completes");
    auto* getContinuously = new wxCheckBox(latestBox, pulldock_id::GetContinuously, "Get continuously");
    auto* getEveryLabel = new wxStaticText(latestBox, pulldock_id::GetEveryLabel, "Get every");
    // Ten thousand list items take GTK seconds to build: the same choice as a spin control.
    m_minutes = new wxSpinCtrl(latestBox, pulldock_id::Minutes, wxEmptyString, wxDefaultPosition,
        wxDefaultSize, wxSP_ARROW_KEYS, kMinRepeatMinutes, kMaxRepeatMinutes, kMinRepeatMinutes);
    auto* minutesLabel = new wxStaticText(latestBox, pulldock_id::MinutesLabel, "minutes");
    auto* betweenTimes = new wxCheckBox(
        latestBox, pulldock_id::BetweenTimes, "Only get continuously between the times 8.00 and 19.00");
    latest->Add(Row({ downloadLatest, stopLatest }), 0, wxALL, 5);
    // The casts give the braced list one element type; check box pointers alone would not convert
    // to wxWindow* in a deduced list.
    for (wxWindow* box : { static_cast<wxWindow*>(latestAtStartup), static_cast<wxWindow*>(closeAfterLatest),
             static_cast<wxWindow*>(updateAfterLatest) })
        latest->Add(box, 0, wxLEFT | wxRIGHT | wxBOTTOM, 5);
    latest->Add(
        Row({ getContinuously, getEveryLabel, m_minutes, minutesLabel }), 0, wxLEFT | wxRIGHT | wxBOTTOM, 5);
    latest->Add(betweenTimes, 0, wxLEFT | wxRIGHT | wxBOTTOM, 5);

    // Both text lines keep the width the sizer gives them and end in an ellipsis when the text is
    // longer, so changing messages do not disturb the layout.
    m_statusLine = new wxStaticText(this, pulldock_id::StatusLine, wxString(), wxDefaultPosition,
        wxDefaultSize, wxST_NO_AUTORESIZE | wxST_ELLIPSIZE_END);
    m_progressLine = new wxStaticText(this, pulldock_id::ProgressLine, wxString(), wxDefaultPosition,
        wxDefaultSize, wxST_NO_AUTORESIZE | wxST_ELLIPSIZE_END);
    // The list starts empty and is at least 160 pixels high; -1 leaves its width to the sizer.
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
    // A group's caption is not part of its sizer's width: keep the longest one whole.
    sizer->SetMinSize(latestBox->GetTextExtent(latest->GetStaticBox()->GetLabel()).x + 60, -1);
    SetSizerAndFit(sizer);
}

// Start-up work that needs finished controls. The order matters: the command-line data folder is
// set before the first-run step may ask for a data folder, and the controls are filled before
// Start acts on them.
void CPulldockDlg::OnInitDialog(wxInitDialogEvent& event)
{
    // Skipped first, so the dialog's standard initialisation still runs, also on the repeated
    // calls that return early below.
    event.Skip();
    if (m_started)
        return;
    m_started = true;
    ParseSwitches();
    RestoreWindowPosition();
    RunFirstRunOfVersion();
    // After the first settings read: a damaged store is in the log before the window shows.
    TellSettingsStoreNotices([this](const std::string& notice) { AppendLogLine(notice); });
    // This path leaves before the start-up settings are read and the controls initialised, so no
    // download is started by Start.
    if (m_switches.editWorkingList) {
        // Started for the main program to edit the list: that done, the downloader closes.
        CallAfter([this] {
            // CallAfter puts the editor off until this handler has returned, so the modal editor
            // does not run inside the window's own initialisation. OnCancel then follows whether
            // or not the list was saved.
            EditSecuritiesList();
            m_controller.OnCancel();
        });
        return;
    }
    if (m_switches.emailAlerts)
        SetPulldockUpForEmails();
    SetRegValue(
        HKEY_CURRENT_USER, kPulldockKey, "ApplicationPathPulldock", platform::OwnProgramPath().c_str());
    SetupPulldockWriteableFolder();
    // A stored 5 shows as 20 and a stored 20000 as 10080. Setting the value in code sends no
    // wxEVT_SPINCTRL, so OnRepeatMinutesChanged does not run. It comes before InitControls so that
    // GetRepeatMinutes already gives the stored period.
    m_minutes->SetValue(ShownRepeatMinutes(GetPulldockSetting(pulldock_setting::TimerMinutes)));
    m_controller.InitControls();
    GetIntradayDirectory(nullptr, 0, nullptr);
    Start(ChooseStartAction(m_switches, GetPulldockSetting(pulldock_setting::LatestAtStartup) != 0));
}

// Starts the chosen action without blocking: downloads and the editor are put off with CallAfter
// until the event in progress is done, and the latest-price download waits for the start-up timer.
void CPulldockDlg::Start(StartAction action)
{
    // The box is ticked just for the delayed download. When a switch chose another action it shows
    // unticked even if the stored setting is on. SetValue sends no check box event, so
    // OnLatestAtStartup is not run by this.
    SetChecked(pulldock_id::LatestAtStartup, action == StartAction::LatestAfterDelay);
    switch (action) {
    case StartAction::DownloadAndUpdate:
        CallAfter([this] { m_controller.OnUpdateRequest(true); });
        break;
    case StartAction::LatestAfterDelay:
        // Ten seconds in which the user can still clear the box; OnTimer looks at it again before
        // downloading.
        m_startupTimer.StartOnce(kStartupDelayMs);
        break;
    case StartAction::LatestForEmailAlerts:
        AppendLogLine("Getting latest data due to Kelvane settings: stop-loss/alerts emails requested");
        CallAfter([this] { m_controller.OnEmailAlertsRequest(); });
        break;
    case StartAction::EditListDownloadAndUpdate:
        CallAfter([this] { EditListThenDownload(true); });
        break;
    case StartAction::None:
        break;
    }
}

// Takes a data folder from the command line, when one is given, and logs it so that the run's log
// shows which folder was in force.
void CPulldockDlg::ParseSwitches()
{
    char folder[512] = {};
    if (ParseDataFolderSwitch(GetPulldockArguments(), folder, sizeof folder)) {
        SetCommandLineDataFolder(folder);
        AppendLogLine(std::string("Using command line specified data folder: ") + folder);
    }
}

void CPulldockDlg::RestoreWindowPosition()
{
    // Centring comes first, to give the coordinates that x and y hold before the registry is read.
    Centre();
    const wxPoint centred = GetPosition();
    int x = centred.x;
    int y = centred.y;
    GetRegValueInt(HKEY_CURRENT_USER, kPulldockKey, "PulldockWindowPosX", &x);
    GetRegValueInt(HKEY_CURRENT_USER, kPulldockKey, "PulldockWindowPosY", &y);
    PlaceWindowWhole(*this, x, y);
}

// Called on closing and on Enter. RestoreWindowPosition reads back the two coordinates; the size
// on opening comes from the sizer.
void CPulldockDlg::SaveWindowPosition() const
{
    const wxRect rect = GetRect();
    SetRegValueInt(HKEY_CURRENT_USER, kPulldockKey, "PulldockWindowPosX", rect.x);
    SetRegValueInt(HKEY_CURRENT_USER, kPulldockKey, "PulldockWindowPosY", rect.y);
    SetRegValueInt(HKEY_CURRENT_USER, kPulldockKey, "PulldockWindowPosW", rect.width);
    SetRegValueInt(HKEY_CURRENT_USER, kPulldockKey, "PulldockWindowPosH", rect.height);
}

// Empty text adds no line. The trimming works on the code page 1252 bytes and therefore comes
// before the conversion to the list's own text.
void CPulldockDlg::AppendLogLine(const std::string& text)
{
    if (text.empty())
        return;
    // Scrolling to the new item keeps the latest line in view. The first item, at 0, needs no
    // scrolling.
    const int at = m_logList->Append(FromCp1252(TrimLogLine(text)));
    if (at > 0)
        m_logList->SetFirstItem(at);
}

// Update repaints the label at once, so the message is seen even when the caller goes on working
// without returning to the event loop.
void CPulldockDlg::SetStatusText(const std::string& text, bool alsoLog)
{
    m_statusLine->SetLabel(LabelFromCp1252(text));
    m_statusLine->Update();
    if (alsoLog)
        AppendLogLine(text);
}

void CPulldockDlg::SetProgressText(const std::string& text, bool alsoLog)
{
    m_progressLine->SetLabel(LabelFromCp1252(text));
    m_progressLine->Update();
    if (alsoLog)
        AppendLogLine(text);
}

// Converts the lines back to code page 1252 and ends each with a newline, the last one included;
// an empty list gives an empty string.
std::string CPulldockDlg::LogListText() const
{
    std::string text;
    for (unsigned i = 0; i < m_logList->GetCount(); ++i)
        text += ToCp1252(m_logList->GetString(i)) + "\n";
    return text;
}

void CPulldockDlg::WriteLogListFile() const
{
    // With no temporary folder known the log is not kept, and closing goes on without a message.
    const std::string folder = GetDataTempDirectory();
    if (folder.empty())
        return;
    MakeDirectory(folder.c_str());
    WriteFileAtomically(folder + "/PulldockLastRunListWindow.txt", LogListText());
}

void CPulldockDlg::OnTimer(wxTimerEvent& event)
{
    switch (event.GetId()) {
    case kRepeatTimer:
        m_controller.OnRepeatTimer(GetCurrentHour());
        break;
    case kStartupTimer:
        // The box may have been cleared during the delay, and then the download is dropped.
        if (IsChecked(pulldock_id::LatestAtStartup))
            m_controller.OnStartupTimer();
        break;
    case kQuitTimer:
        // Closed as by the user, so the window's list and place are kept as on every close.
        m_controller.OnCancel();
        break;
    }
}

// Sees keys before the focused control does. Escape goes through the controller, as the quit timer
// does, and Enter is used up here, so it presses no button. Other keys must be skipped on, or
// typing and Tab would stop working.
void CPulldockDlg::OnCharHook(wxKeyEvent& event)
{
    switch (event.GetKeyCode()) {
    case WXK_ESCAPE:
        m_controller.OnCancel();
        break;
    case WXK_RETURN:
    case WXK_NUMPAD_ENTER:
        SaveWindowPosition();
        break;
    default:
        event.Skip();
    }
}

void CPulldockDlg::ShowAboutBox()
{
    CPulldockAboutDlg(this).ShowModal();
}

// m_cleanedUp is set before the work, so a second call, or one made while this runs, returns at
// once. The completed flag is written only as 1: a run without a completed end-of-day download
// leaves the stored value alone.
void CPulldockDlg::CleanUpOnExit()
{
    if (m_cleanedUp)
        return;
    m_cleanedUp = true;
    if (m_controller.HasEndOfDayCompleted())
        SetPulldockSetting(pulldock_setting::EndOfDayCompleted, 1);
    SetCommandLineDataFolder(nullptr);
}

// Posted commands take the same routes as the buttons and start actions. Unknown ids are ignored,
// so a sender with other commands does no harm.
void CPulldockDlg::OnProgramMessage(uint32_t id)
{
    switch (id) {
    case platform::message_id::Quit:
        m_controller.OnQuit();
        break;
    case platform::message_id::Raise:
        BringToTop(*this);
        break;
    case platform::message_id::DownloadForEmailAlerts:
        m_controller.OnEmailAlertsRequest();
        break;
    case platform::message_id::EditWorkingList:
        // Dropped without a message while a download runs.
        EditListWhenIdle();
        break;
    case platform::message_id::EditListDownloadAndUpdate:
        EditListThenDownload(false);
        break;
    case platform::message_id::DownloadAndUpdate:
        // A downloader that was already running stays open afterwards.
        m_controller.OnUpdateRequest(false);
        break;
    default:
        break;
    }
}

bool CPulldockDlg::IsChecked(int id) const
{
    // The cast gives null both for an id that is not found and for a control of another kind;
    // either counts as not ticked.
    const auto* box = dynamic_cast<const wxCheckBox*>(FindWindow(id));
    return box != nullptr && box->GetValue();
}

void CPulldockDlg::SetChecked(int id, bool checked)
{
    if (auto* box = dynamic_cast<wxCheckBox*>(FindWindow(id)))
        box->SetValue(checked);
}

bool CPulldockDlg::IsControlEnabled(int id) const
{
    const wxWindow* control = FindWindow(id);
    return control != nullptr && control->IsEnabled();
}

void CPulldockDlg::EnableControl(int id, bool enable)
{
    wxWindow* control = FindWindow(id);
    if (!control)
        return;
    control->Enable(enable);
}

int CPulldockDlg::GetRepeatMinutes() const
{
    return m_minutes->GetValue();
}

void CPulldockDlg::StartRepeatTimer(int milliseconds)
{
    // Repeats at this interval until stopped; calling it while the timer runs starts the interval
    // afresh.
    m_repeatTimer.Start(milliseconds);
}

void CPulldockDlg::StopRepeatTimer()
{
    m_repeatTimer.Stop();
}

void CPulldockDlg::ShowMessage(const std::string& text)
{
    EndableMessageBox(FromCp1252(text), kInformationCaption, wxOK | wxICON_EXCLAMATION, this);
}

bool CPulldockDlg::AskYesNo(const std::string& text, QuestionCaption caption)
{
    const char* title = caption == QuestionCaption::Information ? kInformationCaption : kCaption;
    // No is the default button, and any answer other than Yes counts as no, so a stray Enter
    // agrees to nothing.
    return EndableMessageBox(FromCp1252(text), title, wxYES_NO | wxNO_DEFAULT | wxICON_QUESTION, this) == wxYES;
}

// The download parameters' page opens in the user's own browser.
void CPulldockDlg::OpenInBrowser(const std::string& url)
{
    // Text that does not pass as a web address is dropped silently and never reaches the desktop's
    // opener.
    if (IsWebAddress(url))
        OpenWithDesktopOrTell(url, "the download parameters' page", kCaption);
}

void CPulldockDlg::EditListWhenIdle()
{
    if (!m_controller.IsBusy())
        EditSecuritiesList();
}

void CPulldockDlg::EditListThenDownload(bool closeWhenDone)
{
    // A cancelled editor, or one that is already open, gives false, and then no download starts.
    if (EditSecuritiesList())
        m_controller.OnDownloadAndUpdate(closeWhenDone);
}

bool CPulldockDlg::EditSecuritiesList()
{
    // The editor is modal but events still arrive while it is open, so a button or a posted
    // command could ask for a second one. That request gets false, as if nothing had been saved.
    if (m_editingList)
        return false;
    m_editingList = true;
    const bool saved = RunListEditor();
    m_editingList = false;
    return saved;
}

// Brings the master list up to date, reads it and runs the editor on the working list. True means
// the editor closed with OK; a missing path gives false before anything is fetched.
bool CPulldockDlg::RunListEditor()
{
    const std::string masterPath = DownloaderMasterListPath();
    if (masterPath.empty())
        return false;
    char workingList[512] = {};
    // Checked before the fetch, so no download is made for an editor that cannot open.
    if (!GetWorkingCodeListPath(workingList, sizeof workingList)) {
        ShowMessage("The share list file does not exist.");
        return false;
    }
    if (!MasterListIsCurrent(masterPath)) {
        SetProgressText("Attempting to download latest available securities list...", true);
        // A failed fetch does not stop the editor, which goes on with the local list. A refused
        // one logs its reason first and then the general message too, since anything but Fetched
        // counts as not downloaded.
        const MasterListFetch fetch
            = FetchMasterList(masterPath, GetMasterSecuritiesListFileName(), GetProgramVersionText().c_str());
        if (fetch == MasterListFetch::Refused)
            AddLogLine(MasterListRefusal(masterPath).c_str());
        SetProgressText(fetch == MasterListFetch::Fetched
                ? "Downloaded latest securities list ok."
                : "Could not download latest securities list, using local list.",
            true);
    }
    // Clears the progress line; the outcome above was logged as well and so stays readable in the
    // list.
    SetProgressText("", false);
    CNameTable master;
    // Without the list on offer (missing or damaged) the editor still opens, and says
    // why nothing is offered; the working list is left as it is.
    const MasterListRead read = ReadMasterList(masterPath, master);
    const bool offered = read == MasterListRead::Read;
    if (!offered)
        AddLogLine(MasterListProblem(read, masterPath).c_str());
    // The editor is given the master list by pointer, and the downloads object too. Both are
    // locals declared before it, so they outlive it, and ShowModal returns before any of them
    // goes.
    CWebListEditorDownloads downloads(m_controller);
    CShareListEditorDlg editor(this, offered ? &master : nullptr, workingList, downloads, m_controller);
    editor.SetEditingForMainProgram(m_switches.editWorkingList || m_switches.editListThenDownload);
    // Opened for the main program as this window opens, it must not come up first.
    AwaitOwnerOnScreen(this);
    return editor.ShowModal() == wxID_OK;
}

bool CPulldockDlg::ShowWebPage(const std::string& url)
{
    return m_browser.Show(this, url, false);
}

bool CPulldockDlg::HandOverToMainProgram(bool maximise, bool unattended, std::string* problem)
{
    // The leading :: picks the free function; without it the name would find this method and call
    // itself without end. The same holds for TellMainProgramNoUpdateFiles.
    return ::HandOverToMainProgram(maximise, unattended, problem);
}

void CPulldockDlg::TellMainProgramNoUpdateFiles(const std::string& why)
{
    ::TellMainProgramNoUpdateFiles(why);
}

// The log is written before CleanUpOnExit gives up the command-line data folder, so its place is
// looked up while that folder is still set. The modal loop ends last, once everything is stored.
void CPulldockDlg::FinishClosing()
{
    SaveWindowPosition();
    WriteLogListFile();
    CleanUpOnExit();
    EndModalLoop(*this, wxID_CANCEL);
}

void CPulldockDlg::QuitAfter(int milliseconds)
{
    // Fires once; OnTimer then closes through the controller's OnCancel.
    m_quitTimer.StartOnce(milliseconds);
}
