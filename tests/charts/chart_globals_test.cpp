/*
 * Checks how charts deal with state kept outside them: the displayed charts noted in the settings,
 * and the running program, which is asked whether data is being updated and told to redraw. Store
 * and Stored reach the numbered settings entries directly, so the tests see exactly what
 * ForgetDisplayedChart leaves there.
 */
#include "charts/chart_globals.h"

#include <gtest/gtest.h>

#include <string>

#include <wx/docview.h>

#include "foundation/registry_helpers.h"
#include "shell/settings_table.h"
#include "tests/shell/fake_program_services.h"

namespace {

std::string Stored(int n)
{
    char name[32], text[512] = "";
    std::snprintf(name, sizeof name, "DisplayedShareChart%d", n);
    unsigned long size = sizeof text;
    GetRegValue(HKEY_CURRENT_USER, kKelvaneSettingsKey, name, text, &size);
    return text;
}

void Store(int n, const char* text)
{
    char name[32];
    std::snprintf(name, sizeof name, "DisplayedShareChart%d", n);
    SetRegValue(HKEY_CURRENT_USER, kKelvaneSettingsKey, name, text);
}

// The code is the text before the first comma: "AB" must pass over "ABC" in entry 0, clear entry 1
// and stop, leaving entry 3 although its code is AB too. A null code leaves entry 3 as it was.
TEST(ForgetDisplayedChart, ClearsOnlyTheFirstEntryOfExactlyThatCode)
{
    Store(0, "ABC,10,20,30,40,0,1");
    Store(1, "AB,10,20,30,40,0,1");
    Store(2, "");
    Store(3, "AB,11,21,31,41,0,1");
    ForgetDisplayedChart("AB");
    EXPECT_EQ(Stored(0), "ABC,10,20,30,40,0,1");
    EXPECT_EQ(Stored(1), "");
    EXPECT_EQ(Stored(3), "AB,11,21,31,41,0,1");
    ForgetDisplayedChart(nullptr);
    EXPECT_EQ(Stored(3), "AB,11,21,31,41,0,1");
}

// Outside the Kelvane program (here the tests' own application) no update is
// reported running, and asking for every chart to be redrawn reaches none of
// the documents open in this process.
TEST(ChartGlobals, OutsideTheProgramNothingIsUpdating)
{
    struct CountingView : wxView {
        int updates = 0;
        void OnDraw(wxDC*) override { }
        void OnUpdate(wxView*, wxObject*) override { ++updates; }
    };
    wxDocManager manager;
    auto* doc = new wxDocument;
    auto* view = new CountingView;
    // SetDocument also adds the view to the document's list of views, which is how UpdateAllViews
    // reaches it.
    view->SetDocument(doc);
    manager.AddDocument(doc);

    EXPECT_FALSE(IsDataUpdateInProgress());
    UpdateAllChartViews();
    EXPECT_EQ(view->updates, 0);
    doc->UpdateAllViews();
    EXPECT_EQ(view->updates, 1) << "the view does count the updates it is asked for";
}

TEST(ChartGlobals, InTheProgramTheUpdateStateAndTheViewsAreTheProgramsOwn)
{
    FakeProgramServices program;
    EXPECT_FALSE(IsDataUpdateInProgress());
    program.updateRunning = true;
    EXPECT_TRUE(IsDataUpdateInProgress());
    UpdateAllChartViews();
    // One entry in total: the two questions about the update leave no call behind.
    EXPECT_EQ(program.calls, std::vector<std::string> { "update views: " });
}

} // namespace
