#include "charts/child_frame.h"

#include <wx/menu.h>

#include "charts/chart_menus.h"
#include "charts/chart_window.h"
#include "charts/kelvane_view.h"
#include "pricedata/price_data_library.h"
#include "pricedata/price_data_list.h"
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
    SetMenuBar(MakeChartMenuBar());
    Bind(wxEVT_MENU_OPEN, [this](wxMenuEvent& event) {
        UpdateChartMenuStates();
        event.Skip();
    });
    // The chart in front takes the keyboard, whichever way it came there (opened,
    // its tab chosen, Window > Activate Next): its keys work without a click first.
    // A click on its tab comes first to the row of tabs, which takes the keyboard
    // once the tab has changed: the chart takes it back when the click is done,
    // unless a window opened meanwhile (a dialog the chart asked for) has it.
    Bind(wxEVT_ACTIVATE, [this](wxActivateEvent& event) {
        if (event.GetActive()) {
            TakeKeyboard();
            CallAfter([this] {
                wxWindow* focus = wxWindow::FindFocus();
                if (GetMDIParent() && GetMDIParent()->GetActiveChild() == this && focus
                    && wxGetTopLevelParent(focus) == wxGetTopLevelParent(this))
                    TakeKeyboard();
            });
        }
        event.Skip();
    });
}

void CChildFrame::TakeKeyboard()
{
    auto* view = wxDynamicCast(GetView(), CKelvaneView);
    // Only once it is on the screen: given to a chart window not shown yet (a
    // chart opened at start-up under a window manager), the focus left GTK
    // complaints about widgets that were gone.
    if (wxWindow* chart = view ? view->GetChartWindow() : nullptr; chart && chart->IsShownOnScreen())
        chart->SetFocus();
}

void CChildFrame::UpdateChartMenuStates()
{
    wxMenuBar* bar = GetMenuBar();
    auto* view = wxDynamicCast(GetView(), CKelvaneView);
    if (!bar || !view)
        return;
    const int indicators = bar->FindMenu(kIndicatorsMenuTitle);
    if (indicators != wxNOT_FOUND)
        bar->EnableTop(indicators, view->GetMainCurveType() != PDCT_POINT_AND_FIGURE && !view->IsPortfolioChart());
    const CPriceDataList* list = GetPriceDataList();
    const int market = bar->FindMenu(kMarketIndicatorsMenuTitle);
    if (list && market != wxNOT_FOUND)
        bar->EnableTop(market, list->Size() > 0);
}

CChildFrame::~CChildFrame()
{
    // The recent-file list must not fill a menu that goes with this frame.
    wxMenuBar* bar = GetMenuBar();
    wxDocManager* manager = wxDocManager::GetDocumentManager();
    if (!bar || !manager)
        return;
    for (size_t i = 0; i < bar->GetMenuCount(); ++i)
        for (wxMenuItem* item : bar->GetMenu(i)->GetMenuItems())
            if (item->IsSubMenu())
                manager->FileHistoryRemoveMenu(item->GetSubMenu());
}

void CChildFrame::ActivateFrame()
{
    if (m_openMaximized || thePreferences.GetShowViewsInitiallyMaximized())
        Maximize(true);
    Show(true);
    Activate();
    // A chart already in front is not activated again.
    TakeKeyboard();
}
