#pragma once
// The main window's type-ahead: keys pressed over its charts (not in a text box
// or another window) go to the type-ahead text, and the frame is told when
// three letters ask for Select Security or I or U alone waited for the next key.
// The main frame holds one for its life.

#include <wx/eventfilter.h>
#include <wx/timer.h>

#include "app/type_ahead.h"

class CMainFrame;

class CTypeAheadKeys : public wxEventFilter {
public:
    explicit CTypeAheadKeys(CMainFrame& frame);
    ~CTypeAheadKeys() override;
    CTypeAheadKeys(const CTypeAheadKeys&) = delete;
    CTypeAheadKeys& operator=(const CTypeAheadKeys&) = delete;

    // Sees every event before its window does; never stops one.
    int FilterEvent(wxEvent& event) override;
    CTypeAhead& Typed() { return m_typed; }

private:
    CMainFrame& m_frame;
    CTypeAhead m_typed;
    // Its own timer: the clock's timer must keep running while letters are typed.
    wxTimer m_keyTimer;
};
