#pragma once
// "cluparams.cfg" files for the code look-up tests, and a maker's server that serves one.

#include <cstdint>
#include <optional>
#include <string>

#include "foundation/registry_helpers.h"
#include "tests/support/fixture_server.h"

namespace testsupport {

// One text field: its length byte, then the text and its NUL; absent is a zero byte.
inline std::string LookupText(const std::optional<std::string>& text)
{
    if (!text)
        return std::string(1, '\0');
    return static_cast<char>(text->size() + 1) + *text + '\0';
}

struct LookupFile {
    std::optional<std::string> host0 = "uk.search.test";
    std::optional<std::string> path0 = "lookup?s=";
    std::optional<std::string> host1 = "search.test";
    std::optional<std::string> path1 = "/find?q=";
    std::optional<std::string> further0 {};
    std::optional<std::string> further1 {};

    std::string Bytes() const
    {
        std::string bytes = "CLU1";
        bytes += '\1' + LookupText(host0) + LookupText(path0);
        bytes += '\1' + LookupText(host1) + LookupText(path1);
        bytes += std::string(sizeof(int32_t), '\0');
        bytes += LookupText(further0) + LookupText(further1);
        for (int i = 2; i < 10; ++i)
            bytes += LookupText(std::nullopt);
        return bytes;
    }
};

// The maker's server for the test: the "ServerHostName" setting points at it.
struct LookupServer {
    FixtureServer server;
    LookupServer()
    {
        SetRegValue(HKEY_CURRENT_USER, "Software\\Marrowgate\\Kelvane", "ServerHostName", server.Host().c_str());
    }
    void Publish(const LookupFile& file) { server.Serve("/params/cluparams.cfg", 200, file.Bytes()); }
};

// A search site with one results page, "/lookup", and the maker's server,
// reachable, whose look-up file sends the first country's searches there.
struct CodeSearchSite {
    FixtureServer pages;
    LookupServer maker;
    CodeSearchSite()
    {
        pages.Serve("/lookup", 200, "<html><head><title>Results</title></head><body>Tesco PLC: TSCO</body></html>");
        maker.server.Serve("/", 200, "home");
        LookupFile file;
        file.host0 = pages.Host();
        maker.Publish(file);
    }
    // Whether a search asked for the page with that path and query.
    bool Searched(const std::string& target) const
    {
        for (const FixtureRequest& request : pages.Log())
            if (request.target == target)
                return true;
        return false;
    }
};

} // namespace testsupport
