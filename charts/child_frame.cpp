#include "charts/child_frame.h"

#include <wx/menu.h>

#include "charts/chart_menus.h"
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
}
