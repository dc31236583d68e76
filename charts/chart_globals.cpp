#include "charts/chart_globals.h"

#include <cstdio>

#include "app/displayed_chart_list.h"
#include "app/kelvane_app.h"
#include "app/main_frame.h"
#include "app/settings_table.h"
#include "foundation/registry_helpers.h"

void ForgetDisplayedChart(const char* code)
{
    if (!code)
        return;
    for (int n = 0; n < DisplayedChartList::kMaxCharts; ++n) {
        char name[32];
        std::snprintf(name, sizeof name, "DisplayedShareChart%-d", n);
        char text[512] = "";
        unsigned long size = sizeof text;
        if (GetRegValue(HKEY_CURRENT_USER, kKelvaneSettingsKey, name, text, &size) != ERROR_SUCCESS)
            continue;
        auto entry = DisplayedChartList::Parse(text);
        if (entry && entry->key == code) {
            SetRegValue(HKEY_CURRENT_USER, kKelvaneSettingsKey, name, "");
            return;
        }
    }
}

bool IsDataUpdateInProgress()
{
    CKelvaneApp* app = GetKelvaneApp();
    CMainFrame* frame = app ? app->GetMainFrame() : nullptr;
    return frame && frame->IsUpdateRunning();
}

void UpdateAllChartViews()
{
    if (CKelvaneApp* app = GetKelvaneApp())
        app->UpdateAllDocumentViews();
}
