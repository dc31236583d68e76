#include "foundation/ui/owner_on_screen.h"

#include <chrono>

#include <wx/evtloop.h>
#include <wx/toplevel.h>
#include <wx/window.h>

// Declared as GTK declares it: the build links the GTK under wxWidgets without its headers.
extern "C" int gtk_widget_get_visible(void* widget);

namespace {

constexpr std::chrono::seconds kLongestWait { 5 };
constexpr int kDispatchMs = 50;

} // namespace

void AwaitOwnerOnScreen(const wxWindow* owner)
{
    const wxWindow* top = owner ? wxGetTopLevelParent(const_cast<wxWindow*>(owner)) : nullptr;
    wxEventLoopBase* loop = wxEventLoopBase::GetActive();
    // wx counts a held-back window as shown; GTK knows it is not shown yet.
    if (!top || !top->IsShown() || !top->GetHandle() || !loop)
        return;
    const auto end = std::chrono::steady_clock::now() + kLongestWait;
    while (!gtk_widget_get_visible(top->GetHandle()) && std::chrono::steady_clock::now() < end)
        loop->DispatchTimeout(kDispatchMs);
}
