/*
 * Runs a QIF import from the choice of files to the updated prices. The file names come through a
 * QIFImportPrompts, ConvertQIFToPortfolios does the reading with callbacks for logging, progress
 * and overwriting, and the outcome is logged and shown. Each saved file is then loaded again to
 * ask for its missing codes. That step has to come first, because an import reaches the working
 * list and the price update only with a portfolio that has a Buy with a code. The callbacks hold
 * the prompts, the log and the progress window by reference, so these must outlive the conversion.
 */
#include "portfolio/qif_import.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <memory>
#include <set>
#include <system_error>

#include <wx/msgdlg.h>

#include "database/database_host.h"
#include "database/downloader_folders.h"
#include "database/name_code_dlg.h"
#include "database/program_functions.h"
#include "foundation/name_table.h"
#include "foundation/progress_meter.h"
#include "foundation/ui/cp1252_text.h"
#include "foundation/ui/endable_message_box.h"
#include "portfolio/portfolio.h"
#include "portfolio/portfolio_import_config_dlg.h"
#include "portfolio/portfolio_web_update.h"
#include "portfolio/qif_converter.h"
#include "portfolio/qif_import_log.h"
#include "web/maker_server.h"

namespace {

constexpr const char* kCaption = "Import QIF File to Kelvane Portfolio";
constexpr long kMakerSiteTimeoutMs = 12000;
// Files from this size up are read behind a progress window with Cancel.
constexpr std::uintmax_t kProgressBytes = 1 << 20;

// The format must hold exactly one %s. The result is cut at 1023 characters, so a very long path
// shortens the message instead of overrunning the buffer.
std::string Format(const char* format, const std::string& value)
{
    char text[1024];
    std::snprintf(text, sizeof text, format, value.c_str());
    return text;
}

std::string Format(const char* format, int value)
{
    char text[256];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

// Answers the import's questions with windows over the parent. The outputs are written only after
// OK, so a cancel leaves the caller's variables as they were.
class WxPrompts : public QIFImportPrompts {
public:
    explicit WxPrompts(wxWindow* parent)
        : m_parent(parent)
    {
    }

    bool ChooseFiles(std::string* source, std::string* destination, bool* addCash) override
    {
        CPortfolioImportConfigDlg dialog(m_parent);
        if (dialog.ShowModal() != wxID_OK)
            return false;
        *source = dialog.Config().Source();
        *destination = dialog.Config().Destination();
        *addCash = dialog.Config().AddCashRecords();
        return true;
    }
    bool AskYesNo(const std::string& text) override
    {
        return EndableMessageBox(FromCp1252(text), kCaption, wxYES_NO | wxICON_QUESTION, m_parent) == wxYES;
    }
    void Tell(const std::string& text) override
    {
        EndableMessageBox(FromCp1252(text), kCaption, wxOK | wxICON_INFORMATION, m_parent);
    }
    bool AskCode(const std::string& name, std::string* code) override
    {
        CNameCodeDlg dialog(m_parent);
        dialog.SetCaption("Specify the Code (Symbol) for the Name");
        dialog.SetPrompt(Format("Specify the code for %s:", name).c_str());
        dialog.SetSecurityName(name.c_str(), true);
        dialog.SetShowSuggestions(true);
        // The site is checked before the dialog is shown, so an unreachable one can delay its
        // opening; the suggestions are then disabled.
        dialog.SetSuggestionsDisabled(!IsMakerSiteReachable(kMakerSiteTimeoutMs));
        if (dialog.ShowModal() != wxID_OK)
            return false;
        *code = dialog.GetCode();
        return true;
    }

private:
    wxWindow* m_parent;
};

// Asks for the missing codes until none is missing or the user declines.
void FillMissingCodes(CPortfolio& portfolio, QIFImportPrompts& prompts)
{
    const char* question = "Portfolio %s has missing codes (symbols).\nThe codes (symbols) are required to "
                           "obtain data for the security.\nDo you want to input the missing codes now?";
    // A cancel or an empty answer inside AskForMissingCodes does not end this loop: while codes
    // are missing the user is asked again, with the second wording, until he declines.
    while (portfolio.HasMissingCodes() && prompts.AskYesNo(Format(question, portfolio.GetPortfolioName()))) {
        AskForMissingCodes(portfolio, prompts);
        question = "Portfolio %s still has missing codes (symbols).\nThe codes (symbols) are required to "
                   "obtain data for the security.\nDo you want to input the missing codes now?";
    }
}

} // namespace

int AskForMissingCodes(CPortfolio& portfolio, QIFImportPrompts& prompts)
{
    // Each name is asked for once: an empty answer passes over all its records.
    std::set<std::string> asked;
    for (int i = 0; i < portfolio.GetRecordCount(); ++i) {
        const CPMSRecord* record = portfolio.GetRecord(i);
        // The missing test comes first, so only names without a code enter the set. For a second
        // record of the same name insert reports false and the record is passed over.
        if (!record->IsMissingCode() || !asked.insert(record->GetName()).second)
            continue;
        std::string code;
        // A cancel ends only the questions; the codes entered so far are still saved below.
        if (!prompts.AskCode(record->GetName(), &code))
            break;
        // The lambda takes unsigned char because toupper is undefined for negative char values.
        // "abc" is stored as "ABC".
        std::transform(code.begin(), code.end(), code.begin(),
            [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
        portfolio.SetCodeForName(record->GetName(), code.c_str());
    }
    return portfolio.SaveToCurrentFile();
}

// False covers several outcomes: no path for the list, nothing changed, or a list that could not
// be saved.
bool AddPortfolioCodesToWorkingList(const CPortfolio& portfolio)
{
    char path[512];
    if (!GetWorkingCodeListPath(path, sizeof path))
        return false;
    CNameTable list;
    list.LoadCodeNameText(path);
    bool changed = false;
    for (int i = 0; i < portfolio.GetRecordCount(); ++i) {
        const CPMSRecord* r = portfolio.GetRecord(i);
        if (!r->IsBuy() || r->IsMissingCode() || r->GetName()[0] == '\0')
            continue;
        int id = list.AddOrUpdate(r->GetCode(), r->GetName());
        // On -1 the table is enlarged by 64 places and the entry is tried once more; if that fails
        // too, the record is passed over and the others go on.
        if (id == -1 && list.Resize(list.GetNumRecs() + 64))
            id = list.AddOrUpdate(r->GetCode(), r->GetName());
        changed = changed || id > 0;
    }
    return changed && list.SaveCodeNameText(path) > 0;
}

int ImportQIFPortfolios(QIFImportPrompts& prompts, wxWindow* owner, std::string* destination)
{
    std::string source;
    std::string target;
    bool addCash = false;
    if (!prompts.ChooseFiles(&source, &target, &addCash))
        return 0;
    QIFImportLog log(
        QIFImportLog::PathFor(target), [](const std::string& line) { LogUserMessage(line.c_str()); });
    QIFImportOptions options;
    options.stopLossPercentage = PortfolioImportConfig::StopLossPercentage();
    options.addCashRecords = addCash;
    options.log = [&log](const std::string& line, bool skip) { log.Add(line, skip); };
    options.mayOverwrite = [&prompts](const std::string& file) {
        return prompts.AskYesNo(
            Format("The destination file already exists (%s)\nDo you want to overwrite it?", file));
    };
    std::unique_ptr<DatabaseProgressWindow> progress;
    std::error_code error;
    // The overload with an error code does not throw: when the size cannot be read, the conversion
    // simply runs without a progress window.
    if (const std::uintmax_t size = std::filesystem::file_size(source, error);
        !error && size >= kProgressBytes) {
        progress = GetDatabaseHost().OpenProgress(owner, { kCaption, "Reading " + source, 100, true });
        options.progress = [&progress](std::uint64_t read, std::uint64_t total) {
            // 524288 of 2097152 bytes gives 25. A total of 0 gives 0 instead of a division by
            // zero.
            const int percent
                = total > 0 ? static_cast<int>(std::min<std::uint64_t>(read * 100 / total, 100)) : 0;
            // The meter's 0 means go on, which the converter expects as true.
            return ProgressMeterCallback(&progress->Meter(), percent, false, nullptr) == 0;
        };
    }
    QIFImportResult result = ConvertQIFToPortfolios(source, target, options);
    // Releases the progress window before the message boxes below open.
    progress.reset();

    const std::string summary = "QIF import of " + source + ": " + CountOfRecords(result.imported) + " imported, "
        + std::to_string(result.skipped) + " skipped" + (result.cancelled ? ", then cancelled." : ".");
    // The log is finished before the messages are built, since they name its path only when the
    // file was put in place.
    const bool logWritten = log.Finish(summary);
    LogUserMessage((summary + (logWritten ? " The full list is in " + log.Path() : std::string())).c_str());
    if (result.skipped > 0 || result.failed > 0 || result.cancelled)
        prompts.Tell(QIFImportSummary(result, log, logWritten));
    const int count = static_cast<int>(result.files.size());
    // After a cancel the sections already saved are kept and counted, but no codes are asked for
    // and no prices fetched. Without a file the destination stays untouched.
    if (count == 0 || result.cancelled) {
        if (count > 0)
            *destination = result.files.front();
        return count;
    }
    if (count > 1)
        prompts.Tell(Format("%d Kelvane portfolio files were created during this QIF import.", count));
    *destination = result.files.front();
    for (const std::string& file : result.files) {
        CPortfolio portfolio;
        // A file that does not load is left out of these steps but stays in the returned count.
        if (portfolio.Load(file.c_str()) != PortfolioLoad::Loaded)
            continue;
        FillMissingCodes(portfolio, prompts);
        if (portfolio.GetNumberOfBuysWithCode() > 0) {
            AddPortfolioCodesToWorkingList(portfolio);
            UpdatePortfolioPrices(owner, portfolio);
        }
    }
    return count;
}

int ImportQIFPortfolios(wxWindow* parent, std::string& destination)
{
    WxPrompts prompts(parent);
    return ImportQIFPortfolios(prompts, parent, &destination);
}
