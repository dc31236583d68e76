/*
 * Runs RunCloseSequence on a fake that gives scripted answers, then compares its result and the
 * exact order of the steps it took. The questions come first, and a refusal ends the run before
 * the downloader is told anything. The remaining steps run only when no question was refused, or
 * when the close may not be refused.
 */
#include "app/close_sequence.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Records the steps in the order they ran, answering the questions as told.
class FakeSteps : public CloseSteps {
public:
    FakeSteps(bool saveCharts, bool closeWatchList, bool closePortfolioManager)
        : m_saveCharts(saveCharts)
        , m_closeWatchList(closeWatchList)
        , m_closePortfolioManager(closePortfolioManager)
    {
    }
    bool SaveModifiedCharts() override { return Step("charts", m_saveCharts); }
    bool AskToCloseWatchList() override { return Step("watch-list", m_closeWatchList); }
    bool AskToClosePortfolioManager() override { return Step("portfolio", m_closePortfolioManager); }
    void TellDownloaderToQuit() override { Step("downloader-quit", true); }
    void SaveState() override { Step("state", true); }
    void CloseModelessWindows() override { Step("windows", true); }
    void WriteFilesAtClose() override { Step("files", true); }

    // Names of the steps run, separated by spaces, so one string comparison catches a missing,
    // extra or misplaced step.
    std::string steps;

private:
    bool Step(const char* name, bool result)
    {
        // The first name goes in without a space: "charts", then "charts watch-list".
        steps += steps.empty() ? name : std::string(" ") + name;
        return result;
    }
    bool m_saveCharts;
    bool m_closeWatchList;
    bool m_closePortfolioManager;
};

TEST(CloseSequenceTest, DownloaderIsOnlyToldToQuitOnceNoQuestionWasCancelled)
{
    // In the last case each answer is false, yet the close succeeds: with mayRefuse false no
    // question is even asked.
    const struct {
        const char* name;
        bool mayRefuse;
        bool saveCharts;
        bool closeWatchList;
        bool closePortfolioManager;
        bool closes;
        const char* steps;
    } cases[] = {
        { "all answered", true, true, true, true, true,
            "charts watch-list portfolio downloader-quit state windows files" },
        { "save question cancelled", true, false, true, true, false, "charts" },
        { "watch list kept open", true, true, false, true, false, "charts watch-list" },
        { "portfolio changes kept", true, true, true, false, false, "charts watch-list portfolio" },
        { "close that may not be refused", false, false, false, false, true, "downloader-quit state windows files" },
    };
    for (const auto& c : cases) {
        // A new fake for each case, since steps only ever grows.
        FakeSteps steps(c.saveCharts, c.closeWatchList, c.closePortfolioManager);
        EXPECT_EQ(RunCloseSequence(steps, c.mayRefuse), c.closes) << c.name;
        EXPECT_EQ(steps.steps, c.steps) << c.name;
    }
}

} // namespace
