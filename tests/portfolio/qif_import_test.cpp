/*
 * Runs the whole QIF import as a user would meet it: choosing files, converting, reading the
 * summary box, giving missing codes and fetching prices. ScriptedPrompts stands for the user,
 * FakeDatabaseHost records log lines and progress windows, and FakeWebSource answers the price
 * requests. A test fills the scripts, calls ImportQIFPortfolios or AskForMissingCodes, then
 * compares what was said, in order, with the files left on disk. The settings dialog and the
 * wording of the summary are checked on their own.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <filesystem>
#include <string>
#include <vector>

#include <wx/checkbox.h>
#include <wx/textctrl.h>

#include "database/downloader_folders.h"
#include "foundation/progress_meter.h"
#include "foundation/registry_helpers.h"
#include "platform/clock.h"
#include "portfolio/portfolio.h"
#include "portfolio/portfolio_import_config.h"
#include "portfolio/portfolio_import_config_dlg.h"
#include "portfolio/qif_converter.h"
#include "portfolio/qif_import.h"
#include "portfolio/qif_import_log.h"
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
    // Used up from the front, one for each question; once it is empty, further questions are
    // answered no.
    std::deque<bool> answers;
    // Codes given by security name. A name that is absent means the user gives none; an entry with
    // an empty text means the question is confirmed with nothing typed.
    std::map<std::string, std::string> codes;
    // One list for questions, messages and code requests, with a prefix for the kind, so that a
    // test can check their order as well as their text.
    std::vector<std::string> said;

    bool ChooseFiles(std::string* s, std::string* d, bool* addCash) override
    {
        *s = source;
        *d = destination;
        *addCash = false;
        return chooses;
    }
    // The question is recorded before it is answered, so one that falls back to no still shows in
    // said.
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
        // The base fixture comes first because Path and the folders are used below; TearDown goes
        // the other way round.
        PriceFolderTest::SetUp();
        platform::SetFixedNow(1710349200); // Wednesday 13 March 2024
        prompts.source = std::string(std::getenv("KELVANE_TEST_DATA")) + "/qif/fund.qif";
        prompts.destination = Path("Fund.kvp").string();
        // The history ends on 12 March, one day before the fixed clock. The 10.55 expected for the
        // 13th therefore has to come from the latest price.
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
    // Two questions get a yes and later ones a no, which keeps the import from waiting for more
    // codes than the script has.
    prompts.answers = { true, true };
    // Given in small letters on purpose: the portfolio and the code list must hold AAA.
    prompts.codes["Alpha Holdings"] = "aaa";
    std::string destination;
    // Returns the number of portfolio files created and hands back the path of the first, the one
    // to open.
    EXPECT_EQ(ImportQIFPortfolios(prompts, host.Owner(), &destination), 2);
    EXPECT_EQ(destination, prompts.destination);
    ASSERT_GE(prompts.said.size(), 5U);
    // The ReinvDiv record was skipped: the box says so before anything else.
    EXPECT_EQ(
        prompts.said[0].rfind("tell: 5 records were imported and 1 skipped.\n\nThe reasons:\nLine 36: ", 0),
        0U);
    EXPECT_EQ(prompts.said[1], "tell: 2 Kelvane portfolio files were created during this QIF import.");
    EXPECT_EQ(prompts.said[2].rfind("ask: Portfolio Fund has missing codes (symbols).", 0), 0U);
    EXPECT_EQ(prompts.said[3], "code: Alpha Holdings");
    // Beta Mining of the second file gets no code: the user is asked again there, says no.
    EXPECT_TRUE(host.Saw("log: Unknown Investment action encountered, ReinvDiv "));

    CPortfolio fund;
    ASSERT_EQ(fund.Load(destination.c_str()), PortfolioLoad::Loaded);
    EXPECT_FALSE(fund.HasMissingCodes());
    EXPECT_STREQ(fund.GetRecord(0)->GetCode(), "AAA");
    char listPath[512];
    ASSERT_TRUE(GetWorkingCodeListPath(listPath, sizeof listPath));
    // A code typed during the import is also added to the working list, together with its name.
    EXPECT_NE(FileBytes(listPath).find("AAA,Alpha Holdings"), std::string::npos);
    // The new security has no prices yet, so its history is the first thing requested.
    EXPECT_EQ(source.requests.front(), "history AAA");
    EXPECT_DOUBLE_EQ(List().PriceInt("AAA", Day(13)), 10.55);
}

TEST_F(QIFImportFlowTest, CancelledOrEmptyImportsWriteNothing)
{
    std::string destination;
    prompts.chooses = false;
    EXPECT_EQ(ImportQIFPortfolios(prompts, host.Owner(), &destination), 0);
    prompts.chooses = true;
    // A source that does not exist ends like a cancelled choice: 0 files, no message and
    // destination left untouched.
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
    // Only the source is set here; the destination is suggested from it, with the file name kept,
    // .kvp in place of .qif and the portfolio directory in front.
    EXPECT_EQ(config.Destination(), std::string(GetPortfolioDirectory()) + "/My Fund.kvp");
    EXPECT_EQ(config.CheckOk(), PortfolioImportConfig::OkCheck::Accept);
    // The file must really exist for this answer, as the check looks on the disk.
    config.SetDestination(m_dir.Write("Old.kvp", "old"));
    EXPECT_EQ(config.CheckOk(), PortfolioImportConfig::OkCheck::AskOverwrite);
    config.SetDestination("");
    EXPECT_EQ(config.CheckOk(), PortfolioImportConfig::OkCheck::NeedDestination);
    // Without a source file there is no name to suggest.
    config.SetSource("");
    EXPECT_EQ(config.Destination(), "");
    // With both fields empty the destination is reported first; NeedSource appears only once a
    // destination is given.
    EXPECT_EQ(config.CheckOk(), PortfolioImportConfig::OkCheck::NeedDestination);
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
    // FindWindow returns null for an id the dialog lacks, so the pointers are checked before use.
    ASSERT_TRUE(destination && source && addCash);
    EXPECT_EQ(source->GetValue(), "/q/My Fund.qif");
    EXPECT_TRUE(addCash->GetValue());
    // SetValue sends the text event that typing would, which is how the dialog's config learns of
    // the new path; ChangeValue would not send it.
    destination->SetValue("/p/Other.kvp");
    EXPECT_EQ(dialog.Config().Destination(), "/p/Other.kvp");
    dialog.Show();
    testsupport::TakeScreenshot(dialog, "qif_import_dialog");
    dialog.Hide();
}

// A file of month-first dates, as some programs export: every record is refused.
std::string MonthFirstQIF(int records, const std::string& memo = "")
{
    std::string text = "!Type:Invst\n";
    for (int i = 0; i < records; ++i)
        text += "D01/16/95\nNBuy\nYSecurity " + std::to_string(i) + "\nQ10\nI1.5\nM" + memo + "\n^\n";
    return text;
}

TEST_F(QIFImportFlowTest, SkippedRecordsEndInABoxWithTheFirstReasonsAndTheLogFile)
{
    prompts.source = m_dir.Write("sample.qif", MonthFirstQIF(28));
    std::string destination;
    // Nothing imported: no portfolio file is written or opened, the box says why.
    EXPECT_EQ(ImportQIFPortfolios(prompts, host.Owner(), &destination), 0);
    EXPECT_TRUE(destination.empty());
    EXPECT_FALSE(std::filesystem::exists(prompts.destination));
    // The log is named after the destination and lies beside it, even though no portfolio file is
    // written.
    const std::string logFile = Path("Fund_import.log").string();
    ASSERT_EQ(prompts.said.size(), 1U);
    const std::string& box = prompts.said[0];
    EXPECT_EQ(box.rfind("tell: 0 records were imported and 28 skipped.\n\nThe first reasons:\n"
                        "Line 2: A Buy of Security 0 has no date that can be read (\"01/16/95\") and was not "
                        "imported.\nLine 9: A Buy of Security 1 ",
                  0),
        0U)
        << box;
    // The box stops after five reasons, Security 0 to 4, so that it stays readable however many
    // records are refused.
    EXPECT_NE(box.find("Line 30: A Buy of Security 4 "), std::string::npos);
    EXPECT_EQ(box.find("Security 5 "), std::string::npos);
    // 22 is the length of the fixed text before the path, its two line breaks included.
    EXPECT_EQ(box.substr(box.size() - logFile.size() - 22), "\n\nThe full list is in " + logFile);

    // The message window got the first lines, a pointer to the file and the summary.
    std::vector<std::string> logged;
    for (const std::string& event : host.events)
        if (event.rfind("log: ", 0) == 0)
            logged.push_back(event.substr(5));
    // The two extra lines are the pointer to the file and the closing summary. The window
    // therefore gets reasons 0 to 19 at indexes 0 to 19, then these two.
    ASSERT_EQ(logged.size(), QIFImportLog::kScreenLines + 2U);
    EXPECT_EQ(logged[19].rfind("Line 135: A Buy of Security 19 ", 0), 0U);
    EXPECT_EQ(logged[20], "The further messages of this QIF import are in " + logFile);
    EXPECT_EQ(logged[21],
        "QIF import of " + prompts.source + ": 0 records imported, 28 skipped. The full list is in "
            + logFile);
    // The file holds every reason and the summary.
    const std::string full = FileBytes(logFile);
    EXPECT_NE(full.find("Line 191: A Buy of Security 27 "), std::string::npos);
    // The last 34 characters, line break included. Unlike the line in the message window, the
    // summary in the file does not point to the file itself.
    EXPECT_EQ(full.substr(full.size() - 34), ": 0 records imported, 28 skipped.\n");
}

TEST_F(QIFImportFlowTest, CancelInTheProgressWindowStopsALargeImport)
{
    // Over the size from which a progress window shows.
    prompts.source = m_dir.Write("large.qif", MonthFirstQIF(12000, std::string(80, 'm')));
    // Plays a progress window whose user cancels when the bar reaches 50. The other calls do
    // nothing, as only the bar's position matters here.
    struct CancelHalfWay : ProgressMeterView {
        CProgressMeter* meter = nullptr;
        int highest = 0;
        void ShowCaption(const std::string&) override { }
        void ShowMessage(const std::string&) override { }
        void ShowNote(const std::string&) override { }
        void ShowPercent(const std::string&) override { }
        void EnablePercent(bool) override { }
        void ShowBar(int, int position) override
        {
            // Kept so that the test can tell how far the import went on after the request.
            highest = std::max(highest, position);
            if (position >= 50)
                meter->RequestCancel();
        }
        void Pump() override { }
    } cancel;
    // The meter is created inside the import, so the view can only be attached from this hook. The
    // pointer is set before Attach so that ShowBar has it from its first call.
    host.onProgressOpened = [&cancel](CProgressMeter& meter) {
        cancel.meter = &meter;
        meter.Attach(&cancel);
    };
    std::string destination;
    EXPECT_EQ(ImportQIFPortfolios(prompts, host.Owner(), &destination), 0);
    ASSERT_EQ(host.progressSpecs.size(), 1U);
    EXPECT_EQ(host.progressSpecs[0].caption, "Import QIF File to Kelvane Portfolio");
    // The window must be closed again on the cancelled path too.
    EXPECT_EQ(host.progressOpen, 0);
    EXPECT_GE(cancel.highest, 50);
    // A bar that reached 100 would mean that the file was read to its end in spite of the request.
    EXPECT_LT(cancel.highest, 100);
    ASSERT_FALSE(prompts.said.empty());
    EXPECT_EQ(
        prompts.said[0].rfind("tell: The QIF import was cancelled. 0 records were imported and ", 0), 0U);
    EXPECT_FALSE(std::filesystem::exists(prompts.destination));
}

TEST_F(QIFImportFlowTest, EachMissingNameIsAskedForOnce)
{
    CPortfolio p;
    p.AddRecord(MakeRecord(PMS_BUY, "", "01/03/2024", 10, 100, 1, "Alpha"));
    p.AddRecord(MakeRecord(PMS_SELL, "", "04/03/2024", 5, 110, 1, "Alpha"));
    p.AddRecord(MakeRecord(PMS_BUY, "", "01/03/2024", 10, 100, 2, "Beta"));
    p.AddRecord(MakeRecord(PMS_BUY, "", "02/03/2024", 10, 100, 3, "Beta"));
    // Gives the portfolio a file, the one in which the codes are expected to be saved below.
    ASSERT_EQ(p.Save(Path("Codes.kvp").c_str()), 0);
    // An empty code is accepted as an answer but changes nothing: Alpha's records still lack one
    // and Alpha is not asked for again.
    prompts.codes["Alpha"] = "";
    prompts.codes["Beta"] = "bet";
    EXPECT_EQ(AskForMissingCodes(p, prompts), 0);
    // Four records lack a code but share two names, so there are two questions, and the answer for
    // Beta reaches both of its records.
    EXPECT_EQ(prompts.said, (std::vector<std::string> { "code: Alpha", "code: Beta" }));
    EXPECT_STREQ(p.GetRecord(3)->GetCode(), "BET");
    EXPECT_TRUE(p.GetRecord(1)->IsMissingCode());
    CPortfolio saved;
    ASSERT_EQ(saved.Load(Path("Codes.kvp").c_str()), PortfolioLoad::Loaded);
    EXPECT_STREQ(saved.GetRecord(2)->GetCode(), "BET");
}

TEST(QIFImportSummaryTest, CountsAreSaidInTheSingularForOne)
{
    // Verb and noun follow each count on its own, and 0 takes the plural. The sentence about files
    // appears only when at least one was not written.
    const struct {
        int imported, skipped, failed;
        const char* said;
    } cases[] = {
        { 1, 0, 0, "1 record was imported and 0 skipped." },
        { 0, 1, 1, "0 records were imported and 1 skipped.\n1 portfolio file of this import was not written." },
        { 2, 3, 2, "2 records were imported and 3 skipped.\n2 portfolio files of this import were not written." },
    };
    for (const auto& c : cases) {
        QIFImportResult result;
        result.imported = c.imported;
        result.skipped = c.skipped;
        result.failed = c.failed;
        // Nothing is added to this log, so the summary has no reasons to list and names no log
        // file.
        const QIFImportLog log("unwritten.log", [](const std::string&) {});
        EXPECT_EQ(QIFImportSummary(result, log, false), c.said);
    }
    EXPECT_EQ(CountOfRecords(1), "1 record");
    EXPECT_EQ(CountOfRecords(21), "21 records");
}
