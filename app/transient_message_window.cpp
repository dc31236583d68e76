/*
 * Shows short notes in small frames that close themselves. ShowTransientNote creates a note, fills
 * it and calls ShowFor, which starts two one-shot timers: the watch decides whether the note
 * appears, the life closes it. The life timer and the close box both end in OnClose, which
 * destroys the frame.
 */
#include "app/transient_message_window.h"

#include <wx/dcclient.h>
#include <wx/settings.h>

#include "shell/main_window_lookup.h"

namespace {

constexpr int kWatchTimer = 1;
constexpr int kLifeTimer = 2;
constexpr int kFadeMilliseconds = 500;
constexpr int kStackStep = 12;

// Shared by all notes and never set back; it grows by 12 for each note created through
// ShowTransientNote.
int stackingOffset = 0;

} // namespace

CTransientMessageWindow::CTransientMessageWindow(wxWindow* parent)
    : wxMiniFrame(parent, wxID_ANY, wxEmptyString, wxPoint(200, 200), wxSize(200, 100),
        wxCAPTION | wxCLOSE_BOX | wxFRAME_TOOL_WINDOW | wxFRAME_FLOAT_ON_PARENT | wxFRAME_NO_TASKBAR)
    , m_watch(this, kWatchTimer)
    , m_life(this, kLifeTimer)
{
    Bind(wxEVT_TIMER, &CTransientMessageWindow::OnWatchEnd, this, kWatchTimer);
    Bind(
        wxEVT_TIMER, [this](wxTimerEvent&) { Close(); }, kLifeTimer);
    Bind(wxEVT_CLOSE_WINDOW, &CTransientMessageWindow::OnClose, this);
    Bind(wxEVT_PAINT, &CTransientMessageWindow::OnPaint, this);
}

void CTransientMessageWindow::ShowFor(int seconds)
{
    if (!m_note.StartWatch(m_pointer(GetParent())))
        return;
    m_watch.StartOnce(CPopupNote::kWatchMilliseconds);
    // The added millisecond keeps the period above zero: 5 seconds give 5001, while 0 or a
    // negative number gives 1.
    m_life.StartOnce(std::max(seconds, 0) * 1000 + 1);
}

void CTransientMessageWindow::OnWatchEnd(wxTimerEvent&)
{
    // A note that is not shown here still has its life timer running, which closes and destroys
    // it.
    if (!m_note.PointerStayedStill(m_pointer(GetParent())) || m_note.Lines().empty() || !GetParent())
        return;
    const NoteTextMetrics metrics = MeasureNoteLines(this, m_note.Lines());
    const int caption = wxSystemSettings::GetMetric(wxSYS_CAPTION_Y, this);
    const IntRect place = m_note.PlaceNote(metrics.widest, metrics.lineHeight, std::max(caption, 0));
    const wxPoint onScreen = GetParent()->ClientToScreen(wxPoint(place.left, place.top));
    // The wxPoint overload moves the frame, in screen pixels; the one with two ints only sets the
    // note's anchor.
    SetPosition(onScreen);
    // Sets the area inside the caption: three lines of 16 pixels make it 58 high.
    SetClientSize(
        place.right - place.left, metrics.lineHeight * static_cast<int>(m_note.Lines().size()) + 10);
    ShowWithoutActivating();
    Refresh();
}

void CTransientMessageWindow::OnClose(wxCloseEvent&)
{
    // The timers stop before the fade, so that neither fires while the frame is going.
    m_watch.Stop();
    m_life.Stop();
    m_note.EndPending();
    // A note closed before it appeared has nothing to fade.
    if (IsShown())
        HideWithEffect(wxSHOW_EFFECT_BLEND, kFadeMilliseconds);
    Destroy();
}

void CTransientMessageWindow::OnPaint(wxPaintEvent&)
{
    wxPaintDC dc(this);
    if (!m_note.Lines().empty() && GetParent())
        PaintNoteLines(dc, m_note.Lines(), 2);
}

CTransientMessageWindow* ShowTransientNote(int seconds, int extraYOffset, const std::vector<std::string>& lines)
{
    wxWindow* main = FindMainWindow();
    if (!main)
        return nullptr;
    auto* note = new CTransientMessageWindow(main);
    for (const std::string& line : lines)
        note->AddLine(line.c_str());
    const wxSize size = main->GetClientSize();
    // In a client area of 900 by 400 with an offset of 12 and no extra, the anchor is 312, 212.
    note->SetPosition(size.x / 3 + stackingOffset, size.y / 2 + stackingOffset + extraYOffset);
    note->ShowFor(seconds);
    stackingOffset += kStackStep;
    return note;
}

int ShowTransientMessage(int seconds, int extraYOffset, const std::vector<std::string>& lines)
{
    // Without a main window the offset comes back unchanged.
    ShowTransientNote(seconds, extraYOffset, lines);
    return stackingOffset;
}
