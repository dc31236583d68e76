/*
 * Copies a window's area from the screen into a bitmap and saves it as a PNG, at start-up when the
 * environment asks for it.
 */
#include "app/window_snapshot.h"

#include <cstdio>
#include <cstdlib>

#include <wx/dcmemory.h>
#include <wx/dcscreen.h>
#include <wx/image.h>
#include <wx/window.h>

#include "app/splash_wnd.h"

bool SaveWindowSnapshot(wxWindow& window, const std::string& pngPath)
{
    const wxRect rect = window.GetScreenRect();
    if (rect.IsEmpty())
        return false;
    wxBitmap bitmap(rect.GetSize());
    {
        // The block ends the memory DC's hold on the bitmap before it is saved.
        wxMemoryDC memory(bitmap);
        wxScreenDC screen;
        memory.Blit(0, 0, rect.width, rect.height, &screen, rect.x, rect.y);
    }
    if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG))
        wxImage::AddHandler(new wxPNGHandler);
    const std::string temporary = pngPath + ".part";
    // The rename happens only after a complete save, so a failed one leaves the target untouched.
    return bitmap.SaveFile(wxString::FromUTF8(temporary), wxBITMAP_TYPE_PNG)
        && std::rename(temporary.c_str(), pngPath.c_str()) == 0;
}

void SnapshotWhenPainted(wxWindow& window)
{
    const char* path = std::getenv("KELVANE_SNAPSHOT");
    if (!path || !*path)
        return;
    // Copied because the callbacks run after this function has returned.
    const std::string target = path;
    // Two turns of the event loop: the first paints the window, the second
    // takes it. The splash would hide part of it.
    window.CallAfter([&window, target] {
        CSplashWnd::HideSplashScreen();
        window.Update();
        window.CallAfter([&window, target] { SaveWindowSnapshot(window, target); });
    });
}
