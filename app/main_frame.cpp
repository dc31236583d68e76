#include "app/main_frame.h"

#include <cstdio>
#include <ctime>

#include <wx/artprov.h>
#include <wx/dcmemory.h>
#include <wx/docview.h>
#include <wx/evtloop.h>
#include <wx/menu.h>
#include <wx/panel.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/statusbr.h>
#include <wx/toolbar.h>
#include <wx/weakref.h>

#include "app/command_ids.h"
#include "app/frame_state.h"
#include "app/gtk_adjustments.h"
#include "app/kelvane_app.h"
#include "app/log_msg_window.h"
#include "app/main_frame_placement.h"
#include "app/main_menus.h"
#include "app/message_pump.h"
#include "app/recent_chart_files.h"
#include "app/toolbar_rows.h"
#include "app/type_ahead_keys.h"
#include "charts/chart_menus.h"
#include "charts/dynamic_ma_sweep.h"
#include "foundation/nothing_downloaded_note.h"
#include "foundation/registry_helpers.h"
#include "foundation/ui/endable_message_box.h"
#include "foundation/ui/laid_out_status_bar.h"
#include "foundation/ui/modal_loops.h"
#include "foundation/ui/owned_windows.h"
#include "foundation/ui/ui_thread_handler.h"
#include "foundation/ui/window_position.h"
#include "platform/message_listener.h"
#include "platform/messages.h"
#include "platform/program_ending.h"
#include "pricedata/price_data_library.h"
#include "pricedata/price_data_list.h"
#include "shell/settings_table.h"
#include "shell/shell_time_helpers.h"

namespace {

constexpr int kClockTimerId = 1;
constexpr int kConfirmationTimerId = 10;
constexpr int kQuitRetryTimerId = 11;
constexpr int kQuitRetryMs = 100;
constexpr char kToolBarSettings[] = "ToolBarSettings";
constexpr int kToolPicture = 16;
constexpr int kToolBarGap = 6;

// Every picture is 16 by 16: the desktop theme's icon where it has one, else
// the button's letters on a tile in the colour of its toolbar, narrowed to fit.
wxBitmap LetterTile(const char* letters, const wxColour& tile)
{
    // Drawn as wide as the letters need, then narrowed to the picture's width.
    const wxString text = wxString::FromAscii(letters);
    const wxFont font(wxFontInfo(7).Bold().Family(wxFONTFAMILY_SWISS));
    wxBitmap probe(1, 1);
    wxMemoryDC measure(probe);
    measure.SetFont(font);
    const wxSize extent = measure.GetTextExtent(text);
    measure.SelectObject(wxNullBitmap);
    const int width = std::max(kToolPicture, extent.x + 4);
    wxBitmap wide(width, kToolPicture);
    {
        wxMemoryDC dc(wide);
        dc.SetBackground(wxBrush(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE)));
        dc.Clear();
        dc.SetPen(wxPen(tile));
        dc.SetBrush(wxBrush(tile));
        dc.DrawRoundedRectangle(0, 0, width, kToolPicture, 3);
        dc.SetFont(font);
        dc.SetTextForeground(*wxWHITE);
        dc.DrawText(text, (width - extent.x) / 2, (kToolPicture - extent.y) / 2);
    }
    if (width == kToolPicture)
        return wide;
    return wxBitmap(wide.ConvertToImage().Rescale(kToolPicture, kToolPicture, wxIMAGE_QUALITY_BOX_AVERAGE));
}

wxBitmap ToolBitmap(const ToolBarButton& button, std::size_t barIndex)
{
    const wxSize size(kToolPicture, kToolPicture);
    if (button.art) {
        const wxBitmap art = wxArtProvider::GetBitmap(wxString::FromAscii(button.art), wxART_TOOLBAR, size);
        if (art.IsOk() && art.GetSize() == size)
            return art;
        if (art.IsOk())
            return wxBitmap(art.ConvertToImage().Rescale(size.x, size.y, wxIMAGE_QUALITY_HIGH));
    }
    static const wxColour kTiles[] = { { 70, 90, 120 }, { 90, 90, 90 }, { 40, 90, 160 }, { 30, 120, 60 },
        { 110, 110, 110 }, { 20, 120, 130 }, { 120, 60, 140 }, { 170, 80, 20 }, { 150, 40, 40 } };
    return LetterTile(button.letters ? button.letters : "?", kTiles[barIndex % WXSIZEOF(kTiles)]);
}

} // namespace

CMainFrame::CMainFrame(wxDocManager* manager, const wxString& title)
    : wxDocMDIParentFrame(manager, nullptr, wxID_ANY, title, wxDefaultPosition, wxSize(1000, 700))
    , m_clockTimer(this, kClockTimerId)
    , m_confirmationTimer(this, kConfirmationTimerId)
    , m_quitRetryTimer(this, kQuitRetryTimerId)
{
    SetName("KelvaneMainFrmWindowClass");
    SetIcon(wxArtProvider::GetIcon(wxART_REPORT_VIEW, wxART_FRAME_ICON));
    CreateMenus();
    CreateStatusPanes();
    CreateToolBars();
    Bind(wxEVT_TIMER, &CMainFrame::OnClockTimer, this, kClockTimerId);
    Bind(wxEVT_TIMER, &CMainFrame::OnConfirmationTimer, this, kConfirmationTimerId);
    Bind(
        wxEVT_TIMER, [this](wxTimerEvent&) { CloseFromOuterLoop(); }, kQuitRetryTimerId);
    Bind(wxEVT_CLOSE_WINDOW, &CMainFrame::OnClose, this);
    Bind(wxEVT_SIZE, &CMainFrame::OnSize, this);
    Bind(wxEVT_MOVE, &CMainFrame::OnMove, this);
    Bind(wxEVT_MENU_OPEN, &CMainFrame::OnMenuOpen, this);
    BindCommands();
    m_typeAheadKeys = std::make_unique<CTypeAheadKeys>(*this);
    wxTimerEvent first(m_clockTimer);
    OnClockTimer(first);
    m_clockTimer.Start(CStatusClock::kStartIntervalMs);
}

CMainFrame::~CMainFrame()
{
    DynamicMaSweep::SetProgramHook(nullptr);
    // No message may reach a frame that is going.
    m_listener.reset();
}

bool CMainFrame::StartListening(const std::string& commandLineDataFolder)
{
    const std::string endpoint = platform::EndpointName({ "Kelvane", commandLineDataFolder });
    m_listener = platform::MessageListener::Start(endpoint,
        HandleOnUiThread(
            *this, [this](const platform::ProgramMessage& message) { OnProgramMessage(message); }));
    return m_listener != nullptr;
}

void CMainFrame::OnProgramMessage(const platform::ProgramMessage& message)
{
    namespace id = platform::message_id;
    switch (message.id) {
    case id::Raise:
        BringToTop(*this);
        break;
    case id::Maximize:
        Maximize(true);
        break;
    case id::AnswerYes:
        if (m_answerableQuestion)
            m_answerableQuestion->EndModal(wxID_YES);
        break;
    case id::Quit:
        RequestQuit();
        break;
    case id::ScheduledUpdate:
        OnScheduledUpdate();
        break;
    // The downloader's hand-overs wait, in their order, while an update or a
    // modal window runs: applying files inside an update would change the
    // database under its feet, and the checks that follow would open their
    // windows inside another window's loop.
    case id::NoUpdateFiles:
        RunWhenNoUpdateOrModalWindow([frame = wxWeakRef<CMainFrame>(this), why = NoUpdateFilesCause()] {
            if (frame && !frame->IsBeingDeleted())
                frame->EndScheduledUpdate(why.c_str());
        });
        break;
    case id::UpdateFilesReady:
    case id::UnattendedUpdateFilesReady:
        RunWhenNoUpdateOrModalWindow(
            [frame = wxWeakRef<CMainFrame>(this), unattended = message.id == id::UnattendedUpdateFilesReady] {
                if (frame && !frame->IsBeingDeleted())
                    frame->OnUpdateFilesReady(unattended);
            });
        break;
    case id::UpdateFilesReadyBefore105:
        RunWhenNoUpdateOrModalWindow([frame = wxWeakRef<CMainFrame>(this)] {
            if (frame && !frame->IsBeingDeleted())
                frame->RunHandOver([&] {
                    wxCommandEvent command(wxEVT_MENU, cmd::UpdateFromLocalFiles);
                    frame->ProcessWindowEvent(command);
                });
        });
        break;
    default:
        break;
    }
}

// Taken as the downloader's message comes: the next run's note replaces it.
std::string CMainFrame::NoUpdateFilesCause()
{
    std::string cause = "the downloader had no update files to hand over";
    const char* data = GetDataDirectory();
    const std::string why = data != nullptr ? TakeNothingDownloadedNote(data) : std::string();
    return why.empty() ? cause : cause + ". " + why;
}

void CMainFrame::RequestQuit()
{
    m_quitPending = true;
    // A quit is final: what was about to start (a start-up step, a
    // downloader) would outlive the program.
    platform::MarkProgramEnding();
    // Work still on the stack when its box ends (an update's checks, say)
    // must not open another box that nobody answers.
    RefuseMessageBoxes(true);
    EndModalWindows();
    // Restarting a running timer puts its tick off again: a sender that
    // repeats Quit faster than the tick would hold the close back for ever.
    if (!m_quitRetryTimer.IsRunning())
        m_quitRetryTimer.StartOnce(kQuitRetryMs);
}

// A dialog's loop, a pump inside long work, or start-up may be on the frame's
// stack: a frame closed there is destroyed under their feet. It closes once,
// from the outer event loop, when all of them have ended.
void CMainFrame::CloseFromOuterLoop()
{
    if (!m_quitPending)
        return;
    const wxEventLoopBase* loop = wxEventLoopBase::GetActive();
    const bool outer = m_startupFinished && loop && loop == wxTheApp->GetMainLoop() && !loop->IsYielding()
        && OpenModalDialogs() == 0;
    if (EndModalWindows() || !outer) {
        m_quitRetryTimer.StartOnce(kQuitRetryMs);
        return;
    }
    m_quitPending = false;
    // The close asks its own questions (charts not saved).
    RefuseMessageBoxes(false);
    m_closingOnQuit = true;
    Close(false);
    m_closingOnQuit = false;
}

void CMainFrame::OnStartupFinished()
{
    m_startupFinished = true;
}

void CMainFrame::CreateMenus()
{
    SetSharedMenuMaker([manager = GetDocumentManager()](SharedMenu which) { return MakeMainMenu(which, manager); });
    auto* bar = new wxMenuBar;
    bar->Append(MakeMainMenu(SharedMenu::File, GetDocumentManager()), "&File");
    bar->Append(MakeMainMenu(SharedMenu::View, GetDocumentManager()), "&View");
    bar->Append(MakeMainMenu(SharedMenu::DataAnalysis, GetDocumentManager()), "Data A&nalysis");
    bar->Append(MakeMainMenu(SharedMenu::Tools, GetDocumentManager()), "&Tools");
    bar->Append(MakeMarketIndicatorsMenu(), kMarketIndicatorsMenuTitle);
    bar->Append(MakeMainMenu(SharedMenu::Data, GetDocumentManager()), "&Data");
    bar->Append(MakeMainMenu(SharedMenu::Window, GetDocumentManager()), "&Window");
    bar->Append(MakeMainMenu(SharedMenu::Help, GetDocumentManager()), "&Help");
    SetMenuBar(bar);
    if (wxDocManager* manager = GetDocumentManager(); manager && manager->GetFileHistory())
        LoadRecentChartFiles(*manager->GetFileHistory());
}

void CMainFrame::CreateStatusPanes()
{
    wxStatusBar* bar = CreateStatusBar(4);
    const int charWidth = bar->GetCharWidth();
    const int widths[4] = { -1, 45 * charWidth, 27 * charWidth, 19 * charWidth };
    bar->SetStatusWidths(4, widths);
}

wxStatusBar* CMainFrame::OnCreateStatusBar(int fields, long style, wxWindowID id, const wxString& name)
{
    auto* bar = new LaidOutStatusBar(this, id, style, name);
    bar->SetFieldsCount(fields);
    return bar;
}

void CMainFrame::CreateToolBars()
{
    // wx frames carry one toolbar; the nine sit in rows of their own above the
    // chart tabs (LayoutToolBars), each shown or hidden from the View menu.
    UseCompactToolbars();
    m_toolBarArea = new wxPanel(this, wxID_ANY);
    for (const ToolBarInfo& info : MainFrameToolBars()) {
        auto* bar = new wxToolBar(m_toolBarArea, info.id, wxDefaultPosition, wxDefaultSize,
            wxTB_HORIZONTAL | wxTB_FLAT | wxTB_NODIVIDER);
        bar->SetName(wxString::FromAscii(info.title));
        bar->SetToolBitmapSize(wxSize(kToolPicture, kToolPicture));
        for (const ToolBarButton& button : info.buttons) {
            if (button.id == 0)
                bar->AddSeparator();
            else
                bar->AddTool(button.id, wxString::FromAscii(button.tip), ToolBitmap(button, m_toolBars.size()),
                    wxString::FromAscii(button.tip));
        }
        bar->Realize();
        m_toolBars.push_back(bar);
    }
    LoadToolBarState();
}

void CMainFrame::OnSize(wxSizeEvent&)
{
    if (!IsMaximized() && !IsIconized())
        m_normalRect = GetRect();
    LayoutToolBars();
}

void CMainFrame::OnMove(wxMoveEvent& event)
{
    const bool normal = !IsMaximized() && !IsIconized();
    if (m_placingCorner && normal && GetPosition() != *m_placingCorner)
        CallAfter([this, corner = *m_placingCorner] { Move(corner); });
    m_placingCorner.reset();
    if (normal)
        m_normalRect = GetRect();
    event.Skip();
}

// The toolbars are placed by hand: a sizer squeezes them into the area's
// height while the window is still tiny, and GTK then reports a toolbar with a
// negative height.
void CMainFrame::LayoutToolBars()
{
    int width = 0;
    int height = 0;
    GetClientSize(&width, &height);
    int barHeight = 0;
    if (m_toolBarArea) {
        std::vector<ToolBarBox> sizes;
        std::vector<wxToolBar*> shown;
        for (wxToolBar* bar : m_toolBars)
            if (bar->IsShown()) {
                const wxSize size = bar->GetBestSize();
                sizes.push_back({ 0, 0, size.x, size.y });
                shown.push_back(bar);
            }
        const ToolBarRows rows = PlaceToolBars(sizes, width, kToolBarGap);
        for (std::size_t i = 0; i < shown.size(); ++i) {
            const ToolBarBox& box = rows.boxes[i];
            shown[i]->SetSize(box.x, box.y, box.width, box.height);
        }
        barHeight = rows.height;
        m_toolBarArea->SetSize(0, 0, width, barHeight);
    }
    if (wxWindow* client = GetClientWindow())
        client->SetSize(0, barHeight, width, std::max(0, height - barHeight));
}

int CMainFrame::GetToolBars(wxToolBar** bars, int count) const
{
    if (!bars || count < 1)
        return 0;
    int n = 0;
    for (; n < count && n < static_cast<int>(m_toolBars.size()); ++n)
        bars[n] = m_toolBars[n];
    return n;
}

void CMainFrame::EnableToolBar(int index, bool enable)
{
    if (index < 0 || index >= static_cast<int>(m_toolBars.size()))
        return;
    wxToolBar* bar = m_toolBars[index];
    for (const ToolBarButton& button : MainFrameToolBars()[index].buttons)
        if (button.id)
            bar->EnableTool(button.id, enable);
    bar->Enable(enable);
}

void CMainFrame::GreyDataBarButtons(bool grey)
{
    for (const ToolBarButton& button : MainFrameToolBars()[3].buttons)
        m_toolBars[3]->EnableTool(button.id, !grey);
}

bool CMainFrame::IsToolBarShown(int index) const
{
    return index >= 0 && index < static_cast<int>(m_toolBars.size()) && m_toolBars[index]->IsShown();
}

void CMainFrame::ShowToolBar(int index, bool show)
{
    if (index < 0 || index >= static_cast<int>(m_toolBars.size()))
        return;
    m_toolBars[index]->Show(show);
    LayoutToolBars();
}

// "ToolBarSettings" keeps one bit per toolbar, set while it is shown, in table order.
void CMainFrame::LoadToolBarState()
{
    int shown = 0;
    if (GetRegValueInt(HKEY_CURRENT_USER, kKelvaneSettingsKey, kToolBarSettings, &shown) != ERROR_SUCCESS)
        return;
    for (std::size_t i = 0; i < m_toolBars.size(); ++i)
        m_toolBars[i]->Show((shown >> i & 1) != 0);
}

void CMainFrame::SaveToolBarState() const
{
    int shown = 0;
    for (std::size_t i = 0; i < m_toolBars.size(); ++i)
        if (m_toolBars[i]->IsShown())
            shown |= 1 << i;
    SetRegValueInt(HKEY_CURRENT_USER, kKelvaneSettingsKey, kToolBarSettings, shown);
}

void CMainFrame::OnViewToolBar(wxCommandEvent& event)
{
    const int index = ToolBarIndexOfId(event.GetId());
    ShowToolBar(index, !IsToolBarShown(index));
}

void CMainFrame::OnUpdateViewToolBar(wxUpdateUIEvent& event)
{
    event.Check(IsToolBarShown(ToolBarIndexOfId(event.GetId())));
}

void CMainFrame::OnViewStatusBar(wxCommandEvent&)
{
    GetStatusBar()->Show(!GetStatusBar()->IsShown());
    SendSizeEvent();
}

void CMainFrame::OnUpdateViewStatusBar(wxUpdateUIEvent& event)
{
    event.Check(GetStatusBar()->IsShown());
}

void CMainFrame::SetStatusMessage(const char* text)
{
    m_statusMessage = wxString::FromAscii(text ? text : "");
    SetStatusText(m_statusMessage, kMessagePane);
    GetStatusBar()->Update();
}

void CMainFrame::ClearStatusPanes()
{
    SetStatusText(wxEmptyString, kChartInfoPane);
    SetStatusText(wxEmptyString, kChartValuePane);
}

void CMainFrame::OnClockTimer(wxTimerEvent&)
{
    const std::time_t now = std::time(nullptr);
    std::tm local {};
    localtime_r(&now, &local);
    SetStatusText(wxString::FromAscii(CStatusClock::Text(local).c_str()), kClockPane);
    if (const int period = m_clock.Tick(local))
        m_clockTimer.Start(period);
}

void CMainFrame::AddLogMessage(const char* text)
{
    std::fprintf(stderr, "%s\n", text ? text : "");
    // A window opened while the frame closes would outlive it.
    if (!m_pLogWindow && !m_closing)
        ShowLogWindow();
    if (m_pLogWindow)
        m_pLogWindow->AddLine(text);
    else
        LogMessageHistory().Add(text ? text : "");
}

void CMainFrame::AddTimedLogMessage(const char* text)
{
    const std::string line = GetDateTimeStampText() + ": " + (text ? text : "") + " ";
    AddLogMessage(line.c_str());
}

std::vector<wxWindow*> CMainFrame::GetChartFrames() const
{
    // On GTK the chart windows are the pages of the client window, not children of the frame.
    std::vector<wxWindow*> frames;
    if (const wxWindow* client = GetClientWindow())
        for (wxWindow* child : client->GetChildren())
            if (child->IsKindOf(wxCLASSINFO(wxMDIChildFrame)) && !child->IsBeingDeleted())
                frames.push_back(child);
    return frames;
}

wxWindow* CMainFrame::GetNextChartFrame()
{
    const std::vector<wxWindow*> frames = GetChartFrames();
    return m_enumChild < frames.size() ? frames[m_enumChild++] : nullptr;
}

void CMainFrame::UpdateMenuStates(wxMenu*)
{
    wxMenuBar* bar = GetMenuBar();
    const CPriceDataList* list = GetPriceDataList();
    // Menus greyed while a chart animates stay so until it ends.
    if (!bar || !list || AreMainMenusGreyed())
        return;
    const int market = bar->FindMenu("Market Indicators");
    if (market != wxNOT_FOUND)
        bar->EnableTop(market, list->Size() > 0);
}

void CMainFrame::OnMenuOpen(wxMenuEvent& event)
{
    UpdateMenuStates();
    event.Skip();
}

bool CMainFrame::AskAnswerableQuestion(const wxString& text, const wxString& caption)
{
    EndableMessageDialog dialog(this, text, caption, wxYES_NO | wxICON_QUESTION);
    m_answerableQuestion = &dialog;
    const int answer = dialog.Ask();
    m_answerableQuestion = nullptr;
    return answer == wxYES;
}

void CMainFrame::RestorePlacement()
{
    const MainFramePlacement placement = MainFramePlacement::Load();
    const ScreenRect normal = placement.NormalRect(CurrentScreens());
    m_normalRect = wxRect(normal.x, normal.y, normal.width, normal.height);
    SetSize(m_normalRect);
    // A window manager may put a new window where it likes: the first place it
    // gives is corrected (a move of a shown window is done as asked).
    m_placingCorner = m_normalRect.GetPosition();
    m_toolBarArea->Bind(wxEVT_PAINT, [this](wxPaintEvent& event) {
        m_placingCorner.reset();
        event.Skip();
    });
    // Under a window manager no size event comes before the first show, and the
    // charts opened at start-up would be tabs of a client window of wx's 20 by
    // 20: GTK's notebook cannot fit its tabs there and says so on every start.
    LayoutToolBars();
    GiveFirstShowItsSize(*this);
    Show(true);
    // A window maximised before it was ever shown has no normal size to go back to.
    CallAfter([this, placement] {
        if (placement.IsMaximized())
            Maximize(true);
        else if (placement.IsMinimized())
            Iconize(true);
    });
}

void CMainFrame::SaveState()
{
    SaveToolBarState();
    if (wxDocManager* manager = GetDocumentManager(); manager && manager->GetFileHistory())
        SaveRecentChartFiles(*manager->GetFileHistory());
    MainFramePlacement placement;
    placement.showCmd = IsMaximized() ? MainFramePlacement::kShowMaximized
        : IsIconized()                ? MainFramePlacement::kShowMinimized
                                      : MainFramePlacement::kShowNormal;
    placement.flags = IsMaximized() ? MainFramePlacement::kRestoreToMaximized : 0;
    placement.left = m_normalRect.GetLeft();
    placement.top = m_normalRect.GetTop();
    placement.right = m_normalRect.GetRight() + 1;
    placement.bottom = m_normalRect.GetBottom() + 1;
    placement.Save();
}
