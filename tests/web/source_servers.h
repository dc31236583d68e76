#pragma once
// Local stand-ins for the maker's server and the four quote sources, for reader tests
// and benchmarks. Every host setting points at 127.0.0.1; nothing leaves this machine.

#include <atomic>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "foundation/registry_helpers.h"
#include "tests/support/fixture_server.h"
#include "tests/web/reader_fixtures.h"

namespace webfixtures {

// One quote source: quote pages and history files by symbol.
class QuoteSource {
    // Before the server, which must stop answering before they go.
    std::mutex m_mutex;
    std::atomic<bool> m_down { false };
    std::atomic<int> m_downStatus { 404 };
    std::map<std::string, std::string> m_pages;
    std::map<std::string, std::string> m_histories;

public:
    testsupport::FixtureServer server;

    QuoteSource()
    {
        server.Route(
            "/q", [this](const testsupport::FixtureRequest& r) { return Reply(m_pages, r.Param("s")); });
        server.Route("/table.csv",
            [this](const testsupport::FixtureRequest& r) { return Reply(m_histories, r.Param("s")); });
    }
    void Page(const std::string& symbol, const std::string& page) { Set(m_pages, symbol, page); }
    void History(const std::string& symbol, const std::string& csv) { Set(m_histories, symbol, csv); }
    // A source that is down answers every page and history with the status:
    // 404 (it knows no security), or a server error.
    void SetDown(bool down, int status = 404)
    {
        m_downStatus = status;
        m_down = down;
    }
    bool IsDown() const { return m_down; }
    int DownStatus() const { return m_downStatus; }
    int QuoteRequests() const { return server.Requests("/q"); }
    int HistoryRequests() const { return server.Requests("/table.csv"); }

private:
    void Set(std::map<std::string, std::string>& map, const std::string& symbol, const std::string& body)
    {
        std::lock_guard lock(m_mutex);
        map[symbol] = body;
    }
    testsupport::FixtureReply Reply(const std::map<std::string, std::string>& map, const std::string& symbol)
    {
        std::lock_guard lock(m_mutex);
        auto found = map.find(symbol);
        if (m_down)
            return testsupport::FixtureReply { .status = m_downStatus.load(), .body = "unknown symbol" };
        if (found == map.end())
            return testsupport::FixtureReply { .status = 404, .body = "unknown symbol" };
        return testsupport::FixtureReply { .body = found->second };
    }
};

// The maker's server with the three parameter files, each naming its own source.
struct SourceServers {
    testsupport::FixtureServer maker;
    QuoteSource yahoo, google, bloomberg, yahooUK;

    explicit SourceServers(bool publish = true)
    {
        const char* key = "Software\\Marrowgate\\Kelvane";
        SetRegValue(HKEY_CURRENT_USER, key, "ServerHostName", maker.Host().c_str());
        SetRegValue(HKEY_CURRENT_USER, key, "YahooUKQuoteHost", yahooUK.server.Host().c_str());
        SetRegValue(HKEY_CURRENT_USER, key, "YahooUKHistoryHost", yahooUK.server.Host().c_str());
        if (!publish)
            return;
        Publish("wrparamy03.cfg", Params(yahoo));
        Publish("wrparamg03.cfg", Params(google));
        Publish("wrparamb03.cfg", Params(bloomberg));
    }

    static CWebReaderParams Params(const QuoteSource& source)
    {
        return QuoteSourceParams(source.server.Host(), source.server.Host());
    }
    void Publish(const std::string& file, const CWebReaderParams& params)
    {
        std::string bytes;
        params.Serialize(bytes);
        maker.Serve("/params/" + file,
            testsupport::FixtureReply { .body = bytes, .contentType = "application/octet-stream" });
    }
};

// A data folder with the sub-folders the readers write to.
inline void MakeDataFolders(const std::filesystem::path& data)
{
    std::filesystem::create_directories(data / "temp");
    std::filesystem::create_directories(data / "update" / "pt");
}

} // namespace webfixtures
