#pragma once
// A status bar that shows a new text at once, as wx's own does, without
// painting a window GTK has not yet laid out. wx paints the text with
// wxWindow::Update, which under GTK paints every changed part of the top-level
// window there and then, before GTK has sized what changed since its last
// frame: the main window's chart notebook, given a tab just before (a chart
// reopened at start-up), was drawn at the size it had without one and GTK
// complained ("Drawing a gadget with negative dimensions").

#include <wx/statusbr.h>

class LaidOutStatusBar : public wxStatusBar {
public:
    LaidOutStatusBar(wxWindow* parent, wxWindowID id, long style, const wxString& name)
        : wxStatusBar(parent, id, style, name)
    {
    }

protected:
    void DoUpdateStatusText(int field) override;
};
