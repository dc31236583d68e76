/*
 * Turns a search text or a code into an address and hands it to the caller's browser callback. A
 * name search loads the parameter file, picks a host and path by country choice, checks both and
 * appends the encoded text. A quote page takes its host from the settings and needs no parameter
 * file. A refused search comes back as false with a reason in problem, which CodeLookupFailedText
 * can add to its message, while lines for the log gather separately in notes.
 */
#include "web/code_lookup.h"

#include <algorithm>
#include <cstring>
#include <optional>

#include "web/code_lookup_params.h"
#include "web/web_helpers.h"
#include "web/web_settings.h"

namespace {

constexpr size_t kMaxQuoteCode = 27;

// Returns false whatever happens, so a caller can store the reason and fail in one return
// statement. A null problem means the caller does not want the reason.
bool SetProblem(std::string* problem, const std::string& text)
{
    if (problem)
        *problem = text;
    return false;
}

// Characters a path may carry as they are: printable ASCII but blanks, quotes,
// angle brackets, '\\', '^', '`', braces, '|' and '#'.
bool IsPlainPath(const std::string& path)
{
    // The bytes are taken as unsigned char so that those above 127 compare as large values, not
    // negative ones. The test against ' ' comes first and also keeps NUL away from strchr, which
    // would find it as the list's own terminator.
    return std::all_of(path.begin(), path.end(), [](unsigned char c) {
        return c > ' ' && c < 127 && !std::strchr("\"<>\\^`{|}#", c);
    });
}

bool BuildSearchUrl(const std::optional<std::string>& host, const std::optional<std::string>& path,
    const char* searchText, std::string& url, size_t capacity, std::string* problem)
{
    // A path that is present but empty passes and leads to the host's root page; only an absent
    // one is refused.
    if (!host || host->empty() || !path)
        return SetProblem(problem, "The code look-up settings name no search page for this choice.");
    if (!IsPlainHostName(*host))
        return SetProblem(problem, "The code look-up settings name a host that is not a plain host name.");
    std::string tail = *path;
    // The slash after the host is added below, so leading ones go: "//find?q=" becomes "find?q=".
    // For a path of slashes alone the search gives npos and the whole text is erased.
    tail.erase(0, tail.find_first_not_of('/'));
    if (!IsPlainPath(tail))
        return SetProblem(problem, "The code look-up settings name a page path that is not a plain path.");
    std::string built = "http://" + *host + "/" + tail + FormEncode(searchText ? searchText : "");
    // Equality is refused too, which leaves room for a terminator: with a capacity of 512 the
    // longest address has 511 characters. url is assigned only after this test, so a failure
    // leaves the caller's string as it was.
    if (built.size() >= capacity)
        return SetProblem(problem, "The code look-up address would be too long.");
    url = std::move(built);
    return true;
}

bool LoadParams(CCodeLookupParams& params, const std::string& tempFolder, std::string* problem,
    std::vector<std::string>* notes)
{
    if (params.Load(tempFolder, notes))
        return true;
    return SetProblem(problem,
        std::string("The code look-up settings file ") + CCodeLookupParams::kFileName
            + " could not be fetched or read.");
}

} // namespace

bool BuildCodeLookupUrl(const char* searchText, std::string& url, size_t capacity, int choice,
    const std::string& tempFolder, std::string* problem, std::vector<std::string>* notes)
{
    // Tested before the settings are loaded, so an unknown choice costs no fetch.
    if (choice != kLookupChoiceUK && choice != kLookupChoiceOther)
        return SetProblem(problem, "There is no code look-up for this country choice.");
    CCodeLookupParams params;
    if (!LoadParams(params, tempFolder, problem, notes))
        return false;
    const CCodeLookupParams::Fields& f = params.GetFields();
    return choice == kLookupChoiceUK ? BuildSearchUrl(f.lookupHost0, f.lookupPath0, searchText, url, capacity, problem)
                                     : BuildSearchUrl(f.lookupHost1, f.lookupPath1, searchText, url, capacity, problem);
}

bool BuildFinanceSearchUrl(const char* searchText, std::string& url, size_t capacity, int,
    const std::string& tempFolder, std::string* problem, std::vector<std::string>* notes)
{
    CCodeLookupParams params;
    if (!LoadParams(params, tempFolder, problem, notes))
        return false;
    const CCodeLookupParams::Fields& f = params.GetFields();
    // Host and path count only as a pair; if either is absent, both come from the choice-1 fields,
    // never one from each.
    if (f.further[0] && f.further[1])
        return BuildSearchUrl(f.further[0], f.further[1], searchText, url, capacity, problem);
    return BuildSearchUrl(f.lookupHost1, f.lookupPath1, searchText, url, capacity, problem);
}

std::string BuildQuotePageUrl(const char* code, int choice)
{
    if (!code || !*code)
        return {};
    // The cut to 27 characters comes before the suffix test and before encoding, so it counts
    // characters of the code and not of its escapes.
    std::string symbol(code, std::min(std::strlen(code), kMaxQuoteCode));
    const bool uk = choice == kLookupChoiceUK;
    // The suffix is looked for anywhere in the code, not just at its end. For the UK choice "ABC"
    // goes through ToLondonDotL, while "ABC.L" and "abc.l" stay as they are.
    if (uk && symbol.find(".L") == std::string::npos && symbol.find(".l") == std::string::npos)
        symbol = ToLondonDotL(symbol.c_str());
    const std::string host = uk ? GetYahooUKQuoteHost() : GetYahooQuoteHost();
    if (!IsPlainHostName(host))
        return {};
    return "http://" + host + "/q?s=" + PercentEncode(symbol);
}

bool ShowCodeLookupPage(const CodeLookupContext& context, const char* searchText, int choice, std::string* problem)
{
    // An unreachable site ends the look-up before the parameter file is touched and leaves problem
    // unset, so the caller then shows the general message alone.
    if (context.siteReachable && !context.siteReachable())
        return false;
    std::string url;
    std::vector<std::string> notes;
    const bool built
        = BuildCodeLookupUrl(searchText, url, kLookupUrlCapacity, choice, context.tempFolder, problem, &notes);
    // Logged before the outcome is looked at, because the notes matter most when the address could
    // not be built.
    if (context.log)
        for (const std::string& note : notes)
            context.log(note);
    return built && context.showPage && context.showPage(url);
}

bool ShowQuotePage(const CodeLookupContext& context, const char* code, int choice)
{
    const std::string url = BuildQuotePageUrl(code, choice);
    return !url.empty() && context.showPage && context.showPage(url);
}

std::string CodeLookupFailedText(const std::string& problem)
{
    return problem.empty() ? kCodeLookupFailed : std::string(kCodeLookupFailed) + "\n\n" + problem;
}
