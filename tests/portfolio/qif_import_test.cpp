#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include <wx/checkbox.h>
#include <wx/textctrl.h>

#include "database/downloader_folders.h"
#include "foundation/registry_helpers.h"
#include "platform/clock.h"
#include "portfolio/portfolio.h"
#include "portfolio/portfolio_import_config.h"
#include "portfolio/portfolio_import_config_dlg.h"
#include "portfolio/qif_import.h"
#include "shell/settings_table.h"
#include "tests/database/fake_database_host.h"
#include "tests/database/fake_web_source.h"
#include "tests/portfolio/portfolio_test_helpers.h"
#include "tests/pricedata/price_folder_fixture.h"
#include "tests/support/wx_screenshot.h"

namespace {

// Answers from a script and keeps what was said.
class ScriptedPrompts : public QIFImportPrompts {
public:
    std::string source;
    std::string destination;
    bool chooses = true;
    std::deque<bool> answers;
    std::map<std::string, std::string> codes;
    std::vector<std::string> said;

    bool ChooseFiles(std::string* s, std::string* d, bool* addCash) override
    {
        *s = source;
        *d = destination;
        *addCash = false;
        return chooses;
    }
    bool AskYesNo(const std::string& text) override
    {
        said.push_back("ask: " + text);
        bool answer = !answers.empty() && answers.front();
        if (!answers.empty())
            answers.pop_front();
        return answer;
    }
    void Tell(const std::string& text) override { said.push_back("tell: " + text); }
    bool AskCode(const std::string& name, std::string* code) override
    {
        said.push_back("code: " + name);
        auto it = codes.find(name);
        if (it == codes.end())
            return false;
        *code = it->second;
        return true;
    }
};

class QIFImportFlowTest : public PriceFolderTest {
protected:
    void SetUp() override
    {
        PriceFolderTest::SetUp();
        platform::SetFixedNow(1710349200); // Wednesday 13 March 2024
        prompts.source = std::string(std::getenv("KELVANE_TEST_DATA")) + "/qif/fund.qif";
        prompts.destination = Path("Fund.kvp").string();
        source.histories["AAA"] = "2024-03-11,0,0,0,10.00,0\n2024-03-12,0,0,0,10.40,0\n";
        source.latest["AAA"] = 10.55;
    }
    void TearDown() override
    {
        platform::SetFixedNow(std::nullopt);
        PriceFolderTest::TearDown();
    }

    FakeDatabaseHost host;
    FakeWebSource source;
    ScriptedPrompts prompts;
};

} // namespace

TEST_F(QIFImportFlowTest, CodesAreAskedForThenAddedToTheWorkingListAndPriced)
{
    prompts.answers = { true, true };
    prompts.codes["Alpha Holdings"] = "aaa";
    std::string destination;
    EXPECT_EQ(ImportQIFPortfolios(prompts, host.Owner(), &destination), 2);
    EXPECT_EQ(destination, prompts.destination);
    ASSERT_GE(prompts.said.size(), 4U);
    EXPECT_EQ(prompts.said[0], "tell: 2 Kelvane portfolio files were created during this QIF import.");
    EXPECT_EQ(prompts.said[1].rfind("ask: Portfolio Fund has missing codes (symbols).", 0), 0U);
    EXPECT_EQ(prompts.said[2], "code: Alpha Holdings");
    // Beta Mining of the second file gets no code: the user is asked again there, says no.
    EXPECT_TRUE(host.Saw("log: Unknown Investment action encountered, ReinvDiv "));

    CPortfolio fund;
    ASSERT_EQ(fund.Load(destination.c_str()), PortfolioLoad::Loaded);
    EXPECT_FALSE(fund.HasMissingCodes());
    EXPECT_STREQ(fund.GetRecord(0)->GetCode(), "AAA");
    char listPath[512];
    ASSERT_TRUE(GetWorkingCodeListPath(listPath, sizeof listPath));
    EXPECT_NE(FileBytes(listPath).find("AAA,Alpha Holdings"), std::string::npos);
    EXPECT_EQ(source.requests.front(), "history AAA");
    EXPECT_DOUBLE_EQ(List().PriceInt("AAA", Day(13)), 10.55);
}

TEST_F(QIFImportFlowTest, CancelledOrEmptyImportsWriteNothing)
{
    std::string destination;
    prompts.chooses = false;
    EXPECT_EQ(ImportQIFPortfolios(prompts, host.Owner(), &destination), 0);
    prompts.chooses = true;
    prompts.source = Path("none.qif").string();
    EXPECT_EQ(ImportQIFPortfolios(prompts, host.Owner(), &destination), 0);
    EXPECT_TRUE(destination.empty());
    EXPECT_TRUE(prompts.said.empty());
    EXPECT_FALSE(std::filesystem::exists(prompts.destination));
}

TEST_F(QIFImportFlowTest, ImportDialogShowsTheStoredChoicesAndChecksOk)
{
    SetRegValue(
        HKEY_CURRENT_USER, kKelvaneSettingsKey, PortfolioImportConfig::kSourceSetting, "/q/My Fund.qif");
    SetRegValueInt(HKEY_CURRENT_USER, kKelvaneSettingsKey, PortfolioImportConfig::kAddCashSetting, 1);
    PortfolioImportConfig config;
    config.Load();
    EXPECT_TRUE(config.AddCashRecords());
    EXPECT_EQ(config.Destination(), std::string(GetPortfolioDirectory()) + "/My Fund.kvp");
    EXPECT_EQ(config.CheckOk(), PortfolioImportConfig::OkCheck::Accept);
    config.SetDestination(m_dir.Write("Old.kvp", "old"));
    EXPECT_EQ(config.CheckOk(), PortfolioImportConfig::OkCheck::AskOverwrite);
    config.SetDestination("");
    EXPECT_EQ(config.CheckOk(), PortfolioImportConfig::OkCheck::NeedDestination);
    config.SetSource("");
    config.SetDestination("x.kvp");
    EXPECT_EQ(config.CheckOk(), PortfolioImportConfig::OkCheck::NeedSource);
    EXPECT_DOUBLE_EQ(PortfolioImportConfig::StopLossPercentage(), 10);

    SetRegValue(
        HKEY_CURRENT_USER, kKelvaneSettingsKey, PortfolioImportConfig::kSourceSetting, "/q/My Fund.qif");
    CPortfolioImportConfigDlg dialog(nullptr);
    auto* destination
        = static_cast<wxTextCtrl*>(dialog.FindWindow(CPortfolioImportConfigDlg::IDC_DESTINATION));
    auto* source = static_cast<wxTextCtrl*>(dialog.FindWindow(CPortfolioImportConfigDlg::IDC_SOURCE));
    auto* addCash = static_cast<wxCheckBox*>(dialog.FindWindow(CPortfolioImportConfigDlg::IDC_ADD_CASH));
    ASSERT_TRUE(destination && source && addCash);
    EXPECT_EQ(source->GetValue(), "/q/My Fund.qif");
    EXPECT_TRUE(addCash->GetValue());
    destination->SetValue("/p/Other.kvp");
    EXPECT_EQ(dialog.Config().Destination(), "/p/Other.kvp");
    dialog.Show();
    testsupport::TakeScreenshot(dialog, "qif_import_dialog");
    dialog.Hide();
}

TEST_F(QIFImportFlowTest, EachMissingNameIsAskedForOnce)
{
    CPortfolio p;
    p.AddRecord(MakeRecord(PMS_BUY, "", "01/03/2024", 10, 100, 1, "Alpha"));
    p.AddRecord(MakeRecord(PMS_SELL, "", "04/03/2024", 5, 110, 1, "Alpha"));
    p.AddRecord(MakeRecord(PMS_BUY, "", "01/03/2024", 10, 100, 2, "Beta"));
    p.AddRecord(MakeRecord(PMS_BUY, "", "02/03/2024", 10, 100, 3, "Beta"));
    ASSERT_EQ(p.Save(Path("Codes.kvp").c_str()), 0);
    prompts.codes["Alpha"] = "";
    prompts.codes["Beta"] = "bet";
    EXPECT_EQ(AskForMissingCodes(p, prompts), 0);
    EXPECT_EQ(prompts.said, (std::vector<std::string> { "code: Alpha", "code: Beta" }));
    EXPECT_STREQ(p.GetRecord(3)->GetCode(), "BET");
    EXPECT_TRUE(p.GetRecord(1)->IsMissingCode());
    CPortfolio saved;
    ASSERT_EQ(saved.Load(Path("Codes.kvp").c_str()), PortfolioLoad::Loaded);
    EXPECT_STREQ(saved.GetRecord(2)->GetCode(), "BET");
}
