/*
 * Finds a web page that both answers and names the security, then opens it in the program's
 * browser. ShowCompanyInformation drives the path: BuildCompanyInfoUrl reads the source's
 * parameter file, tries the code with a London suffix and then as given, and OpenWebBrowserWindow
 * shows the result. A failure at any of these points ends in one logged message. The checks make
 * network requests, so the caller waits for them.
 */
#include "app/company_information.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "database/program_functions.h"
#include "pricedata/price_data_library.h"
#include "shell/program_services.h"
#include "web/quote_page_check.h"
#include "web/web_post_connection.h"
#include "web/web_reader_params.h"
#include "web/web_settings.h"

namespace {

constexpr const char* kQuoteParameterFile = "wrparamy03.cfg";
constexpr std::size_t kMaxQuery = 120;
constexpr int kReachTimeoutSeconds = 3;

// Cuts the text to capacity - 1 characters and ends it with a null: "quote" into 5 bytes becomes
// "quot". A null or zero-sized target is left alone.
void CopyCut(const std::string& text, char* out, std::size_t capacity)
{
    if (!out || capacity == 0)
        return;
    const std::size_t length = std::min(text.size(), capacity - 1);
    std::memcpy(out, text.data(), length);
    out[length] = '\0';
}

// The address gets its own "/" after the host, so a path stored as "/q" must lose its slash or the
// address would hold two.
std::string WithoutLeadingSlash(const std::string& path)
{
    return !path.empty() && path.front() == '/' ? path.substr(1) : path;
}

bool EndsWithDot(const char* code)
{
    const std::size_t length = std::strlen(code);
    return length > 0 && code[length - 1] == '.';
}

} // namespace

bool SplitUrl(const char* url, char* host, std::size_t hostCapacity, char* path, std::size_t pathCapacity)
{
    const char* start = url ? std::strstr(url, "//") : nullptr;
    if (!start)
        return false;
    start += 2;
    const char* slash = std::strchr(start, '/');
    CopyCut(slash ? std::string(start, slash) : std::string(start), host, hostCapacity);
    CopyCut(slash ? std::string(slash + 1) : std::string(), path, pathCapacity);
    return true;
}

bool IsUrlReachable(const char* url)
{
    char host[256];
    char path[1024];
    if (!SplitUrl(url, host, sizeof host, path, sizeof path))
        return false;
    CWebPostConnection connection(host, "");
    connection.SetTimeouts(kReachTimeoutSeconds);
    return connection.Connect() && connection.RequestAndDiscard(path, "", CWebPostConnection::VerbGet);
}

bool BuildCompanyInfoUrl(const char* code, char* out, std::size_t capacity, const char* name)
{
    const char* temp = GetTempDirectory();
    if (!code || !out || capacity == 0 || !temp)
        return false;
    CWebReaderParams params;
    const std::string file = std::string(temp) + "/" + kQuoteParameterFile;
    std::string query;
    // Load must run first, since the getters and BuildCodeQuery depend on the parameters it reads.
    // The query is filled by the last test.
    if (!params.Load(file.c_str()) || params.GetQuoteHost().empty() || params.GetQuotePagePath().empty()
        || !params.BuildCodeQuery(code, query, kMaxQuery))
        return false;
    const std::string page = WithoutLeadingSlash(params.GetQuotePagePath()) + query;
    // A code that already ends in a dot gets just the letter: "ABC." becomes "ABC.l", and "ABC"
    // becomes "ABC.l" too. The suffix goes on the end of the finished address, which relies on the
    // query ending with the code.
    const std::string londonSuffix = EndsWithDot(code) ? "l" : ".l";
    const std::string londonCode = code + londonSuffix;
    std::string address = "http://" + params.GetQuoteHost() + "/" + page + londonSuffix;
    bool found
        = IsUrlReachable(address.c_str()) && QuotePageMentionsName(londonCode.c_str(), name, params, nullptr);
    if (found) {
        // The page was tested on the parameter file's host; the address handed out has the same
        // path and query on the UK quote host.
        address = "http://" + GetYahooUKQuoteHost() + "/" + page + londonSuffix;
    } else {
        address = "http://" + params.GetQuoteHost() + "/" + page;
        found = QuotePageMentionsName(code, name, params, nullptr) && IsUrlReachable(address.c_str());
    }
    // The terminating null needs a place too: a 512-byte buffer takes at most 511 characters. A
    // longer address fails and leaves out untouched.
    if (!found || address.size() >= capacity)
        return false;
    std::memcpy(out, address.c_str(), address.size() + 1);
    return true;
}

bool OpenWebBrowserWindow(bool flag, const char* address, wxWindow*)
{
    ProgramServices* services = GetProgramServices();
    return services && services->OpenWebBrowser(flag, address);
}

bool ShowCompanyInformation(const char* code, const char* name, wxWindow* parent)
{
    char address[512];
    // The order matters: a null or empty code stops before any network request, and address is
    // read only after it has been filled.
    const bool opened = code && *code && BuildCompanyInfoUrl(code, address, sizeof address, name)
        && OpenWebBrowserWindow(true, address, parent);
    if (!opened) {
        char text[700];
        // Null names and codes are replaced by empty text, because %s must not be given null. A
        // text beyond the buffer is cut.
        std::snprintf(text, sizeof text,
            "Unable to get further information for %s (%s), this may be due to no internet connection being "
            "available.",
            name ? name : "", code ? code : "");
        LogUserMessage(text);
    }
    return opened;
}
