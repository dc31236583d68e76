#pragma once
// The picture shown while the main window is being built. It goes after 750 ms
// or at the first key or click, which does nothing else.

#include <wx/bitmap.h>
#include <wx/event.h>
#include <wx/frame.h>
#include <wx/timer.h>

class CSplashWnd : public wxFrame, public wxEventFilter {
public:
    static void EnableSplashScreen(bool enable);
    // Shows the one splash over parent when enabled and none is showing.
    static void ShowSplashScreen(wxWindow* parent);
    // Hides the splash for a key or a click and consumes it; false for
    // anything else or when no splash shows.
    static bool PreTranslateAppMessage(const wxEvent& event);
    static void HideSplashScreen();
    static bool IsShowing();

    ~CSplashWnd() override;
    int FilterEvent(wxEvent& event) override;

private:
    explicit CSplashWnd(wxWindow* parent);
    static wxBitmap MakePicture();
    void OnPaint(wxPaintEvent& event);

    wxBitmap m_bitmap;
    wxTimer m_timer;
};
