#pragma once
// The addresses the code look-up shows: a search page that finds a security's code
// (symbol) from its name, from the parameter file "cluparams.cfg", and the quote page
// of a code. Only http and https addresses are built.

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

// The country choices of the name search: 0 the UK page, 1 the other one.
inline constexpr int kLookupChoiceUK = 0;
inline constexpr int kLookupChoiceOther = 1;
// The longest address the look-up builds, its end included.
inline constexpr size_t kLookupUrlCapacity = 512;

inline constexpr const char* kCodeLookupCaption = "Code Lookup";
inline constexpr const char* kCodeLookupFailed
    = "Could not do a code (symbol) lookup.\nThis may be due to an internet connection not being available.";

// "http://{host}/{path}" of the choice's search page, followed by the form-encoded
// search text. False, with the reason in problem (when given), for another choice,
// a parameter file that is missing or cut short, an absent host or path, a host that
// is not a plain host name, a path with characters an address cannot carry, or an
// address not shorter than the capacity. The file is read from tempFolder, fetched
// there at most once per run, and again at once when the copy there does not read
// whole; the lines for the log that say so go to notes (when given).
bool BuildCodeLookupUrl(const char* searchText, std::string& url, size_t capacity, int choice,
    const std::string& tempFolder, std::string* problem = nullptr, std::vector<std::string>* notes = nullptr);
// The finance search page: the first two further texts of the parameter file as
// host and path, or the choice-1 search page when the file names none.
bool BuildFinanceSearchUrl(const char* searchText, std::string& url, size_t capacity, int unused,
    const std::string& tempFolder, std::string* problem = nullptr, std::vector<std::string>* notes = nullptr);

// The quote page "q?s={code}" of the code (at most 27 characters): for the UK
// choice on the UK quote host with ".L" added unless the code holds ".L" or ".l";
// otherwise on the quote host with the code as typed. Empty for an empty code or a
// host setting that is not a plain host name.
std::string BuildQuotePageUrl(const char* code, int choice);

// Where a program's look-up finds its file and shows its pages.
struct CodeLookupContext {
    std::string tempFolder;
    // Shows an address in the program's browser window; false when it could not.
    std::function<bool(const std::string& url)> showPage;
    // When given, the maker's site must answer before a name search.
    std::function<bool()> siteReachable {};
    // When given, takes the lines for the program's log (a damaged parameter file).
    std::function<void(const std::string& line)> log {};
};
// The search page for the text (BuildCodeLookupUrl) in the browser window; false,
// with the reason in problem when there is one, when it is not shown.
bool ShowCodeLookupPage(const CodeLookupContext& context, const char* searchText, int choice,
    std::string* problem = nullptr);
// The quote page of the code (BuildQuotePageUrl) in the browser window.
bool ShowQuotePage(const CodeLookupContext& context, const char* code, int choice);
// The failure message of a look-up, with the reason after it when there is one.
std::string CodeLookupFailedText(const std::string& problem);
