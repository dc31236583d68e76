/*
 * Shows a drawn start picture for a short time and takes it away on a timer or on the first key or
 * click. g_pSplashWnd points to the splash on show and links the static methods to it;
 * EnableSplashScreen has to come before ShowSplashScreen, which otherwise does nothing. While the
 * splash is up it filters the events of the whole application, so input meant for other windows
 * reaches PreTranslateAppMessage too. Timer and input both end in HideSplashScreen, which clears
 * the pointer first, so a second call finds nothing to do.
 */
#include "app/splash_wnd.h"

#include <wx/dcclient.h>
#include <wx/dcmemory.h>

#include "app/program_version.h"

namespace {

constexpr int kShowMilliseconds = 750;

bool g_bShowSplashWnd = false;
CSplashWnd* g_pSplashWnd = nullptr;

bool IsKeyOrClick(wxEventType type)
{
    return type == wxEVT_KEY_DOWN || type == wxEVT_LEFT_DOWN || type == wxEVT_RIGHT_DOWN
        || type == wxEVT_MIDDLE_DOWN || type == wxEVT_CHAR_HOOK;
}

} // namespace

void CSplashWnd::EnableSplashScreen(bool enable)
{
    g_bShowSplashWnd = enable;
}

void CSplashWnd::ShowSplashScreen(wxWindow* parent)
{
    if (!g_bShowSplashWnd || g_pSplashWnd)
        return;
    g_pSplashWnd = new CSplashWnd(parent);
    g_pSplashWnd->Show();
    // Paints now rather than when the event loop next runs, which can take a while at start-up.
    g_pSplashWnd->Update();
}

bool CSplashWnd::PreTranslateAppMessage(const wxEvent& event)
{
    if (!g_pSplashWnd || !IsKeyOrClick(event.GetEventType()))
        return false;
    HideSplashScreen();
    // True makes FilterEvent report the event as processed, so the key or click that closes the
    // splash does not reach the window it was meant for.
    return true;
}

void CSplashWnd::HideSplashScreen()
{
    if (!g_pSplashWnd)
        return;
    CSplashWnd* splash = g_pSplashWnd;
    g_pSplashWnd = nullptr;
    wxWindow* parent = splash->GetParent();
    splash->m_timer.Stop();
    // Destroy may delete a frame only later, in idle time, so the timer and the filter are taken
    // off first and cannot act on a window that is going away.
    wxEvtHandler::RemoveFilter(splash);
    splash->Destroy();
    if (parent)
        parent->Refresh();
}

bool CSplashWnd::IsShowing()
{
    return g_pSplashWnd != nullptr;
}

CSplashWnd::CSplashWnd(wxWindow* parent)
    : wxFrame(parent, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize,
        wxFRAME_NO_TASKBAR | wxFRAME_FLOAT_ON_PARENT | wxBORDER_NONE | wxSTAY_ON_TOP)
    , m_bitmap(MakePicture())
    , m_timer(this)
{
    SetClientSize(m_bitmap.GetWidth(), m_bitmap.GetHeight());
    CentreOnScreen();
    Bind(wxEVT_PAINT, &CSplashWnd::OnPaint, this);
    Bind(wxEVT_TIMER, [](wxTimerEvent&) { HideSplashScreen(); });
    wxEvtHandler::AddFilter(this);
    m_timer.StartOnce(kShowMilliseconds);
}

CSplashWnd::~CSplashWnd()
{
    // Holds when the window goes without HideSplashScreen, for instance together with its parent.
    // After HideSplashScreen the pointer is null and the filter, already removed, must not be
    // removed twice.
    if (g_pSplashWnd == this) {
        g_pSplashWnd = nullptr;
        wxEvtHandler::RemoveFilter(this);
    }
}

int CSplashWnd::FilterEvent(wxEvent& event)
{
    return PreTranslateAppMessage(event) ? Event_Processed : Event_Skip;
}

wxBitmap CSplashWnd::MakePicture()
{
    wxBitmap bitmap(420, 220);
    wxMemoryDC dc(bitmap);
    dc.SetBackground(wxBrush(wxColour(16, 32, 64)));
    dc.Clear();
    dc.SetPen(wxPen(wxColour(0, 200, 255), 3));
    const wxPoint curve[]
        = { { 20, 180 }, { 80, 150 }, { 130, 165 }, { 200, 110 }, { 260, 125 }, { 330, 70 }, { 400, 60 } };
    dc.DrawLines(WXSIZEOF(curve), curve);
    dc.SetTextForeground(*wxWHITE);
    dc.SetFont(wxFont(wxFontInfo(28).Bold()));
    dc.DrawText("Kelvane", 24, 20);
    char version[32] = {};
    GetProgramVersion(version, sizeof version, nullptr, 0);
    dc.SetFont(wxFont(wxFontInfo(10)));
    dc.DrawText("Version " + VersionTextWithDots(version), 28, 70);
    // The bitmap is released from the DC before it is returned, since one still selected into a
    // memory DC may not be usable elsewhere.
    dc.SelectObject(wxNullBitmap);
    return bitmap;
}

void CSplashWnd::OnPaint(wxPaintEvent&)
{
    wxPaintDC dc(this);
    dc.DrawBitmap(m_bitmap, 0, 0);
}
