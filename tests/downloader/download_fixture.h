#pragma once
// A data folder with a working list, local stand-ins for the maker's server and the
// quote sources, a fixed clock and a host window that records what a run asks of it.

#include <gtest/gtest.h>

#include <ctime>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "downloader/download_log.h"
#include "downloader/download_parameters.h"
#include "downloader/download_run_host.h"
#include "downloader/downloader_folders.h"
#include "downloader/text_hooks.h"
#include "foundation/cdate.h"
#include "foundation/data_cache_mutex.h"
#include "platform/clock.h"
#include "tests/support/local_time.h"
#include "tests/support/temp_dir.h"
#include "tests/web/source_servers.h"

namespace downloadfixture {

struct FakeHost : CDownloadRunHost {
    std::vector<std::string> messages;
    std::vector<std::string> questions;
    std::vector<std::string> browserPages;
    bool answer = true;
    // Runs while a question is open, before it is answered.
    std::function<void()> whileAsked;
    bool unattended = false;
    bool updateAfterEndOfDay = false;
    bool updateAfterLatest = false;
    int handOvers = 0;

    void ShowMessage(const std::string& text) override { messages.push_back(text); }
    bool AskYesNo(const std::string& text) override
    {
        questions.push_back(text);
        if (whileAsked)
            whileAsked();
        return answer;
    }
    bool IsUnattended() const override { return unattended; }
    void OpenInBrowser(const std::string& url) override { browserPages.push_back(url); }
    bool UpdateMainProgramAfterEndOfDay() const override { return updateAfterEndOfDay; }
    bool UpdateMainProgramAfterLatest() const override { return updateAfterLatest; }
    void HandOverToMainProgram(bool) override { ++handOvers; }
};

// What the runs said through the text hooks.
struct HookRecord {
    std::vector<std::string> logLines;
    std::string status;
    std::string progress;
    // Called for each log line, while the run that wrote it is still working.
    std::function<void(const std::string&)> onLogLine;
};
inline HookRecord& Hooks()
{
    static HookRecord record;
    return record;
}

inline void InstallHooks()
{
    Hooks() = HookRecord();
    SetLogLineCallback([](const char* text) {
        Hooks().logLines.push_back(text);
        if (Hooks().onLogLine)
            Hooks().onLogLine(text);
    });
    SetStatusTextCallback([](const char* text) { Hooks().status = text; });
    SetProgressTextCallback([](const char* text) { Hooks().progress = text; });
}

inline int CountLinesWith(const std::string& part)
{
    int count = 0;
    for (const std::string& line : Hooks().logLines)
        count += line.find(part) != std::string::npos;
    return count;
}

// A run that must write nothing: the main program keeps the folder's "DataCacheMutex" past
// the run's wait, or the run is stopped while it waits.
struct DataCacheCase {
    const char* name;
    long waitMs;
    // The run is stopped when it logs a line beginning with this; none: not stopped.
    const char* stopAtLine;
    // The log line that says why nothing was written.
    const char* outcome;
};
inline std::vector<DataCacheCase> DataCacheCases(const char* stopAtLine, const char* stoppedOutcome)
{
    return {
        { "Kelvane keeps it past the wait", 300, nullptr, "Kelvane kept the price data busy" },
        // A wait far longer than the test takes: only the stop ends it early.
        { "stopped while waiting", 20000, stopAtLine, stoppedOutcome },
    };
}
// Sets the stop request as the running code logs the case's line.
inline void StopAtLine(const DataCacheCase& c)
{
    Hooks().logLines.clear();
    Hooks().onLogLine = [stopAtLine = c.stopAtLine](const std::string& line) {
        if (stopAtLine && line.rfind(stopAtLine, 0) == 0)
            StopRequested(true);
    };
}

// The history the stand-in source holds for a symbol: one close a weekday, so a
// reply covers exactly the days asked for.
inline std::string HistoryBetween(const CDate& from, const CDate& to, double close)
{
    std::string csv = "Date,Open,High,Low,Close,Volume,Adj Close\n";
    for (CDate day = to; day >= from; --day) {
        char sql[16] = {};
        day.SQLDateFormat(sql);
        csv += std::string(sql) + ",1,2,0.5," + std::to_string(close) + ",1000," + std::to_string(close)
            + "\n";
    }
    return csv;
}

class DownloadRunTest : public ::testing::Test {
protected:
    testsupport::TempDir dir;
    std::filesystem::path data;
    webfixtures::SourceServers servers;
    FakeHost host;
    std::map<std::string, std::pair<std::string, std::string>> historyAsked; // symbol: from, to
    std::map<std::string, CDate> historyStarts; // symbol: the source's first day, when it has one
    std::map<std::string, testsupport::FixtureReply>
        historyReplies; // symbol: an answer instead of its history

    void SetUp() override
    {
        data = dir.Path() / "data";
        webfixtures::MakeDataFolders(data);
        std::filesystem::create_directories(data / "update" / "nt");
        std::filesystem::create_directories(data / "wl");
        WriteWorkingList("VOD,Vodafone\nBARC,Barclays\nTSCO,Tesco\n");
        const char* key = "Software\\Marrowgate\\Kelvane";
        SetRegValue(HKEY_CURRENT_USER, key, "MainDataDirectory", data.string().c_str());
        SetRegValueInt(HKEY_CURRENT_USER, key, "SimulateUSAInstall", 1);
        // Wednesday 14 January 2009, noon: the market is open.
        SetClock(2009, 1, 14, 12, 0);
        PublishDownloadParameters("");
        servers.yahoo.server.Route("/table.csv", [this](const testsupport::FixtureRequest& r) {
            CDate from, to;
            from.SetFromComponents(std::stoi(r.Param("b")), std::stoi(r.Param("a")), std::stoi(r.Param("c")));
            to.SetFromComponents(std::stoi(r.Param("e")), std::stoi(r.Param("d")), std::stoi(r.Param("f")));
            historyAsked[r.Param("s")] = { from.CharDateInStandardFormat(), to.CharDateInStandardFormat() };
            if (auto canned = historyReplies.find(r.Param("s")); canned != historyReplies.end())
                return canned->second;
            auto first = historyStarts.find(r.Param("s"));
            if (first != historyStarts.end() && from < first->second)
                from = first->second;
            return testsupport::FixtureReply { .body = HistoryBetween(from, to, 100) };
        });
        for (const char* code : { "VOD", "BARC", "TSCO" })
            Quote(code, "16:35");
        InstallHooks();
        StopRequested(false, true);
        ResetDownloadParameters();
    }
    void TearDown() override
    {
        SetLogLineCallback(nullptr);
        SetStatusTextCallback(nullptr);
        SetProgressTextCallback(nullptr);
        platform::SetFixedNow(std::nullopt);
    }

    void SetClock(int year, int month, int day, int hour, int minute)
    {
        platform::SetFixedNow(testsupport::LocalSeconds(year, month, day, hour, minute));
    }
    void WriteWorkingList(const std::string& text) { dir.Write("data/wl/CodeNameList.txt", text); }
    void PublishDownloadParameters(const std::string& userMessage)
    {
        CWebReaderParams params = webfixtures::SourceServers::Params(servers.yahoo);
        params.MutableFields().userMessage = userMessage;
        servers.Publish("dlparams06.cfg", params);
    }
    void Quote(const std::string& symbol, const std::string& time, const std::string& price = "99.50")
    {
        auto params = webfixtures::SourceServers::Params(servers.yahoo);
        servers.yahoo.Page(symbol, webfixtures::QuotePage(params, symbol + " plc", price, time, "1,000"));
    }
    std::string Path(const std::string& relative) const { return (data / relative).string(); }
    // The data folder's "DataCacheMutex", as the main program on the folder takes it.
    std::unique_ptr<platform::NamedMutex> DataCache() const { return OpenDataCacheMutex(data.string()); }
    bool Exists(const std::string& relative) const { return std::filesystem::exists(data / relative); }
    std::string Read(const std::string& relative) const { return dir.Read("data/" + relative); }
    // The log file of the last run: runs of one minute each write their own.
    std::string RunLog() const
    {
        const std::filesystem::path path = GetDownloadLog().GetPath();
        return Read("temp/" + path.filename().string());
    }
};

} // namespace downloadfixture
