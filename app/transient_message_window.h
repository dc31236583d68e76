#pragma once
// A self-closing note with a small caption and a close box: it appears when
// the pointer rests for 200 ms after ShowFor and closes itself after its
// seconds, fading out. It owns itself; nobody keeps a pointer to it.

#include <wx/minifram.h>
#include <wx/timer.h>

#include "app/popup_note.h"
#include "app/popup_note_paint.h"

class CTransientMessageWindow : public wxMiniFrame {
public:
    explicit CTransientMessageWindow(wxWindow* parent);

    void AddLine(const char* text) { m_note.AddLine(text); }
    void ClearLines() { m_note.ClearLines(); }
    // The anchor in the parent's client pixels.
    using wxMiniFrame::SetPosition;
    void SetPosition(int x, int y) { m_note.SetPosition(x, y); }
    void SetBounds(int right, int top) { m_note.SetBounds(right, top); }
    // Starts the pointer watch and the life of the note; ignored while pending.
    void ShowFor(int seconds);

    const std::vector<std::string>& Lines() const { return m_note.Lines(); }
    void SetPointerSource(PointerSource source) { m_pointer = std::move(source); }
    bool IsPending() const { return m_note.IsPending(); }

private:
    void OnWatchEnd(wxTimerEvent& event);
    void OnClose(wxCloseEvent& event);
    void OnPaint(wxPaintEvent& event);

    CPopupNote m_note;
    PointerSource m_pointer = PointerInClient;
    wxTimer m_watch;
    wxTimer m_life;
};

// Shows a note over the main window for the given seconds, a third across and
// half down it; each note lands 12 pixels further down and right than the one
// before, so they do not cover each other. Nothing without a main window.
// Returns the stacking offset for the next note.
int ShowTransientMessage(int seconds, int extraYOffset, const std::vector<std::string>& lines);
// The same, giving the note (null without a main window), which may be closed
// before its time.
CTransientMessageWindow* ShowTransientNote(int seconds, int extraYOffset, const std::vector<std::string>& lines);
