#include "charts/child_frame.h"

#include "shell/preferences_dlg.h"

namespace {

bool ActiveChildMaximized(wxMDIParentFrame* parent)
{
    wxMDIChildFrame* active = parent ? parent->GetActiveChild() : nullptr;
    return active && active->IsMaximized();
}

} // namespace

CChildFrame::CChildFrame(wxDocument* doc, wxView* view, wxMDIParentFrame* parent)
    : wxDocMDIChildFrame(doc, view, parent, wxID_ANY, doc->GetUserReadableName())
    , m_openMaximized(ActiveChildMaximized(parent))
{
}

void CChildFrame::ActivateFrame()
{
    if (m_openMaximized || thePreferences.GetShowViewsInitiallyMaximized())
        Maximize(true);
    Show(true);
    Activate();
}
