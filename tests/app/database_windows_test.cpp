// The database windows the main window opens around its data updates: the
// data suggestions that start the first download, and an open security
// selection refilled when an update refreshes the views.
#include <fstream>
#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/docview.h>
#include <wx/listctrl.h>
#include <wx/stattext.h>

#include "app/command_ids.h"
#include "app/main_frame.h"
#include "database/cata_suggest_dlg.h"
#include "database/select_companies_dlg.h"
#include "platform/clock.h"
#include "tests/database/fake_database_host.h"
#include "tests/database/fake_web_source.h"
#include "tests/pricedata/price_folder_fixture.h"
#include "tests/support/wx_pump.h"
#include "tests/support/wx_window_driving.h"

namespace {

class DatabaseWindowsTest : public PriceFolderTest {
protected:
    void SetUp() override
    {
        if (!wxTheApp)
            GTEST_SKIP() << "no display";
        PriceFolderTest::SetUp();
        UpdateShareDataFromLocalDataFiles(nullptr);
        m_assertHandler = wxSetAssertHandler(nullptr);
        m_frame = new CMainFrame(&m_manager, "Kelvane");
        platform::SetFixedNow(1710349200); // Wednesday 13 March 2024, in the afternoon
    }
    void TearDown() override
    {
        platform::SetFixedNow(std::nullopt);
        if (m_frame)
            testsupport::DestroyAndPump(m_frame);
        wxSetAssertHandler(m_assertHandler);
        PriceFolderTest::TearDown();
    }
    static bool Lists(wxListCtrl* list, const char* code)
    {
        for (int i = 0; i < list->GetItemCount(); ++i)
            if (list->GetItemText(i, 1) == code)
                return true;
        return false;
    }

    wxDocManager m_manager;
    CMainFrame* m_frame = nullptr;
    wxAssertHandler_t m_assertHandler = nullptr;
};

} // namespace

TEST_F(DatabaseWindowsTest, GetFreeDataAsksForTheFirstDownloadOfTheWorkingList)
{
    FakeDatabaseHost host;
    FakeWebSource source;
    std::ofstream(Path("CodeNameList.txt")) << "NEW,Newco\n";
    source.latest["NEW"] = 3.30;
    testsupport::WhenOpen<CataSuggestDlg>(
        [](CataSuggestDlg& shown) { testsupport::PressButton(shown, CataSuggestDlg::kGetFreeDataId); });
    ASSERT_TRUE(m_frame->ShowDataSuggestions());
    // What start-up does on that answer on a weekday: latest prices too.
    m_frame->RunWebUpdateGreyingDataBar(true);
    EXPECT_EQ(source.requests, std::vector<std::string>({ "history NEW", "latest NEW" }));
    EXPECT_DOUBLE_EQ(GetPriceDataList()->PriceInt("NEW", Day(13)), 3.30);
}

TEST_F(DatabaseWindowsTest, AWebUpdateAddsItsSecuritiesToTheOpenList)
{
    FakeDatabaseHost host;
    host.onRefresh = [this] { m_frame->RefreshAllViews(); };
    FakeWebSource source;
    std::ofstream(Path("CodeNameList.txt")) << "AAA,Alpha Holdings\nNEW,Newco\n";
    source.latest["AAA"] = 10.55;
    source.latest["NEW"] = 3.30;

    CSelectCompaniesDlg dialog(nullptr);
    dialog.Open();
    EXPECT_FALSE(Lists(dialog.List(), "NEW"));

    // The Data menu's update of the working list, as the user starts it.
    wxCommandEvent update(wxEVT_MENU, cmd::UpdateWorkingList);
    m_frame->ProcessWindowEvent(update);
    EXPECT_TRUE(host.Saw("refresh"));
    EXPECT_TRUE(Lists(dialog.List(), "NEW"));
    EXPECT_EQ(dialog.InfoLine()->GetLabel(), wxString::Format("%d companies listed", dialog.List()->GetItemCount()));
}

// The working list's update from the web that fetches the prices the database
// holds already is no update: nothing that follows one (the refresh of the
// views, the checks and their e-mails) runs after it.
TEST_F(DatabaseWindowsTest, AWebUpdateThatChangesNoPriceRunsNothingAfterIt)
{
    FakeDatabaseHost host;
    FakeWebSource source;
    std::ofstream(Path("CodeNameList.txt")) << "AAA,Alpha Holdings\n";
    const struct {
        const char* what;
        double price;
        bool refreshed;
    } cases[] = {
        { "a new latest price", 10.55, true },
        { "the same again", 10.55, false },
        { "a changed one", 10.60, true },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        host.events.clear();
        source.latest["AAA"] = c.price;
        wxCommandEvent update(wxEVT_MENU, cmd::UpdateWorkingList);
        m_frame->ProcessWindowEvent(update);
        EXPECT_EQ(host.Saw("refresh"), c.refreshed);
        EXPECT_DOUBLE_EQ(GetPriceDataList()->PriceInt("AAA", Day(13)), c.price);
    }
}
