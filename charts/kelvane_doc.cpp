/*
 * Holds the data behind a chart window and owns it: the curves, with the main one at index 0, its
 * open, high and low curves, the text annotations and the markers. Opening runs from
 * OnOpenDocument through OpenByName to the route for the kind of name, and the view is set up only
 * after that route has filled the document. Saving runs from Save or SaveAs through DoSave to
 * OnSaveDocument. Unsaved changes can also go to a kept copy, written by KeepUnsavedChanges and
 * offered at a later opening; once restored, it is deleted after a save or when the user declines
 * to save.
 */
#include "charts/kelvane_doc.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>

#include <wx/app.h>
#include <wx/image.h>
#include <wx/mstream.h>

#include "charts/chart_doc_name.h"
#include "charts/chart_notices.h"
#include "charts/curve_handover.h"
#include "charts/cust_doc_manager.h"
#include "charts/default_indicators.h"
#include "charts/kelvane_view.h"
#include "foundation/atomic_file.h"
#include "foundation/file_buffer.h"
#include "foundation/file_checks.h"
#include "foundation/folders.h"
#include "foundation/formatted_text.h"
#include "foundation/registry_helpers.h"
#include "foundation/ui/cp1252_text.h"
#include "foundation/ui/endable_message_box.h"
#include "foundation/ui/replace_question.h"
#include "pricedata/history_curves.h"
#include "pricedata/manual_input_data.h"
#include "pricedata/price_data_library.h"
#include "pricedata/price_data_list.h"
#include "shell/kept_changes.h"
#include "shell/preferences_dlg.h"
#include "shell/program_services.h"

// Gives the class its wxWidgets run-time type information, by which it can be created dynamically;
// this needs the default constructor.
wxIMPLEMENT_DYNAMIC_CLASS(CKelvaneDoc, wxDocument);

namespace {

// A price curve that opens as a chart's own (from a price file, from the manual
// data) is drawn as the database's are, in the price curve's colour.
void TakePriceCurveColour(CPDCurve* curve)
{
    if (curve)
        curve->SetColour(static_cast<uint32_t>(thePreferences.GetPriceCrvColour()), false);
}

// The format must hold one %s and no other conversion. The buffer then always suffices, as the
// text takes the place of the two characters of %s: "File does not exist %s" (22) with "a.cht" (5)
// gets 28 bytes and needs 25 and the final zero.
std::string Format(const char* format, const std::string& text)
{
    std::string out(std::strlen(format) + text.size() + 1, '\0');
    int n = std::snprintf(out.data(), out.size(), format, text.c_str());
    out.resize(n > 0 ? static_cast<size_t>(n) : 0);
    return out;
}

// Where the changes to charts without a file of their own are kept.
std::string UnsavedChartsFolder()
{
    // Empty when there is no user folder; the callers then neither look for a kept copy nor write
    // one there.
    const std::string user = KelvaneUserFolder();
    return user.empty() ? std::string() : user + "/Unsaved charts";
}

// A slash would turn part of the title into a folder: "A/B" becomes "A_B".
std::string ChartFileTitle(std::string title)
{
    std::replace(title.begin(), title.end(), '/', '_');
    return title.empty() ? "Chart" : title;
}

// The first file has no number: "ABC.cht", then "ABC (2).cht". FindKeptChartFile takes these names
// apart again, so the two must change together.
std::string NumberedChartFileName(const std::string& folder, const std::string& title, int n)
{
    return folder + "/" + title + (n > 1 ? " (" + std::to_string(n) + ")" : "") + ".cht";
}

// A chart file in the folder named after the chart, none already there overwritten.
std::string UnusedChartFileName(const std::string& folder, const std::string& title)
{
    const std::string name = ChartFileTitle(title);
    // The first gap is taken: beside "ABC.cht" and "ABC (3).cht" the new file is "ABC (2).cht".
    int n = 1;
    while (FileExists(NumberedChartFileName(folder, name, n).c_str()))
        ++n;
    return NumberedChartFileName(folder, name, n);
}

// The first copy kept for the chart of that title (the lowest number), or "".
std::string FindKeptChartFile(const std::string& folder, const std::string& title)
{
    const std::string name = ChartFileTitle(title);
    std::error_code error;
    int first = 0;
    // With the error code a folder that does not exist gives an empty loop instead of an
    // exception, and the result is "".
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        const std::string file = entry.path().filename().string();
        int n = 0;
        if (file == name + ".cht") {
            n = 1;
        } else if (file.starts_with(name + " (") && file.ends_with(").cht")) {
            // The 7 is the length of " (" and ").cht" together. For "ABC (12).cht", 12 characters
            // long, 12 - 3 - 7 leaves the 2 digits "12".
            const std::string digits = file.substr(name.size() + 2, file.size() - name.size() - 7);
            // Fewer than six digits keep std::stoi within range. The digit test turns away files
            // of other titles: "ABC (2) (3).cht" leaves "2) (3" here, as it belongs to "ABC (2)".
            if (!digits.empty() && digits.size() < 6 && digits.find_first_not_of("0123456789") == std::string::npos)
                n = std::stoi(digits);
        }
        if (n > 0 && (first == 0 || n < first))
            first = n;
    }
    return first ? NumberedChartFileName(folder, name, first) : std::string();
}

std::string AppTitle()
{
    return wxTheApp ? ToCp1252(wxTheApp->GetAppDisplayName()) : "Kelvane";
}

} // namespace

CKelvaneDoc::CKelvaneDoc() = default;

CKelvaneDoc::~CKelvaneDoc() = default;

// Takes ownership only when it returns an index; on -1 the curve remains the caller's. A document
// without curves refuses, as its first curve comes in through SetOnlyCurve. Curves of fewer than
// two points are refused too, except the golden cross buys and sells, which may have one or none.
int CKelvaneDoc::AddCurve(CPDCurve* curve)
{
    if (!curve || m_curves.empty())
        return -1;
    PDCurveType type = curve->GetCurveType();
    if (curve->Size() <= 1 && type != PDCT_GOLDEN_CROSS_BUYS && type != PDCT_GOLDEN_CROSS_SELLS)
        return -1;
    m_curves.emplace_back(curve);
    return GetCurveCount() - 1;
}

CPDCurve* CKelvaneDoc::GetCurve(int index) const
{
    return index >= 0 && index < GetCurveCount() ? m_curves[static_cast<size_t>(index)].get() : nullptr;
}

// The curves behind it move down by one, so indices held elsewhere must be adjusted; removing
// index 0 makes the next curve the main one.
void CKelvaneDoc::RemoveCurve(int index)
{
    if (index >= 0 && index < GetCurveCount())
        m_curves.erase(m_curves.begin() + index);
}

// Destroys the curve at the index and takes ownership of the new one. With an index out of range
// the new curve is not taken over; the result is 0 either way.
int CKelvaneDoc::ReplaceCurve(CPDCurve* curve, int index)
{
    if (index >= 0 && index < GetCurveCount())
        m_curves[static_cast<size_t>(index)].reset(curve);
    return 0;
}

// Swaps rather than sorts: curves starting on days 300, 100 and 200 end up as 100, 300, 200. Empty
// curves are passed over, and of equal dates the lower index wins, so a main curve that is among
// the earliest stays. The open, high and low curves are not touched; ReloadAlignedOHLCurves
// fetches them for the curve now at index 0.
void CKelvaneDoc::MoveEarliestCurveFirst()
{
    int earliest = -1;
    int earliestDate = 0;
    for (int i = 0; i < GetCurveCount(); ++i) {
        const CPDCurve* c = GetCurve(i);
        if (!c || c->Size() == 0)
            continue;
        int date = c->GetDateInt(0);
        if (earliest < 0 || date < earliestDate) {
            earliest = i;
            earliestDate = date;
        }
    }
    if (earliest > 0)
        std::swap(m_curves[0], m_curves[static_cast<size_t>(earliest)]);
}

// The shared way in for annotations and markers: the document owns the item from here on and
// counts as modified. A null item gives -1 and changes nothing.
template <typename T> int CKelvaneDoc::AppendOwned(std::vector<std::unique_ptr<T>>& items, T* item)
{
    if (!item)
        return -1;
    items.emplace_back(item);
    Modify(true);
    return static_cast<int>(items.size()) - 1;
}

int CKelvaneDoc::AddTextAnnotation(CChartTextAnnotation* annotation)
{
    return AppendOwned(m_textAnnotations, annotation);
}

void CKelvaneDoc::RemoveTextAnnotation(int index)
{
    if (index >= 0 && index < GetTextAnnotationCount())
        m_textAnnotations.erase(m_textAnnotations.begin() + index);
}

// A null annotation is ignored, so a slot is not emptied this way. When the index fits, the old
// annotation is destroyed and pointers to it become invalid.
int CKelvaneDoc::ReplaceTextAnnotation(CChartTextAnnotation* annotation, int index)
{
    if (annotation && index >= 0 && index < GetTextAnnotationCount())
        m_textAnnotations[static_cast<size_t>(index)].reset(annotation);
    return 0;
}

CChartTextAnnotation* CKelvaneDoc::GetTextAnnotation(int index) const
{
    return index >= 0 && index < GetTextAnnotationCount()
        ? m_textAnnotations[static_cast<size_t>(index)].get()
        : nullptr;
}

int CKelvaneDoc::AddMarker(CDateValueMarker* marker)
{
    return AppendOwned(m_markers, marker);
}

CDateValueMarker* CKelvaneDoc::GetMarker(int index) const
{
    return index >= 0 && index < GetMarkerCount() ? m_markers[static_cast<size_t>(index)].get() : nullptr;
}

// The pointers are lent, not handed over: they hold only until a curve is replaced or removed.
ChartSeries CKelvaneDoc::GetSeries() const
{
    ChartSeries series;
    for (const PDCurvePtr& c : m_curves)
        series.curves.push_back(c.get());
    series.open = m_openCurve.get();
    series.high = m_highCurve.get();
    series.low = m_lowCurve.get();
    return series;
}

bool CKelvaneDoc::LoadAlignedOHLCurves(const CPDCurve* curve)
{
    const CPriceDataList* prices = GetPriceDataList();
    if (!curve || curve->GetCurveType() != PDCT_PRICE || !prices)
        return false;
    // The old curves go only after the checks above; a refused curve, such as one that is no price
    // curve, leaves them in place.
    m_openCurve.reset();
    m_highCurve.reset();
    m_lowCurve.reset();
    CPDCurve *open = nullptr, *high = nullptr, *low = nullptr;
    // The three curves made here belong to the document from now on; one left null empties its
    // member.
    bool made = prices->GetAlignedOHLCurves(curve, 0, &open, &high, &low);
    m_openCurve.reset(open);
    m_highCurve.reset(high);
    m_lowCurve.reset(low);
    return made;
}

void CKelvaneDoc::ReloadAlignedOHLCurves()
{
    if (const CPDCurve* main = GetCurve(0))
        LoadAlignedOHLCurves(main);
}

// Takes ownership and drops all former curves, but not the open, high and low ones; these are up
// to the caller.
void CKelvaneDoc::SetOnlyCurve(CPDCurve* curve)
{
    m_curves.clear();
    m_curves.emplace_back(curve);
}

// The order matters: the curve must be at index 0 before others can join it, as AddCurve refuses
// an empty document, and the default indicators come last, when the opens, highs and lows are
// loaded.
int CKelvaneDoc::SetMainCurve(CPDCurve* curve)
{
    if (!curve)
        return 0;
    SetOnlyCurve(curve);
    LoadAlignedOHLCurves(curve);
    AddDefaultIndicators(this, GetFirstView());
    return 1;
}

int CKelvaneDoc::OpenCsvFile(const char* path)
{
    if (CKelvaneView* view = GetFirstView())
        view->ApplyPreferences();
    PDCurvePtr curve(NewPDCurve(35840, 0, PDCT_PRICE));
    if (!curve)
        return 0;
    // 0 means dated values were read and 1 that the file could not be opened; any other result
    // leads to a second attempt, as a price history.
    const int read = curve->ReadCSV(path, 0);
    if (read == 1) {
        GetChartNotices().MessageBox(Format("Could not open file %s", path), AppTitle(), false);
        return 0;
    }
    if (read != 0) {
        // Not dated values: a price history opens as a chart of its prices,
        // with their opens, highs and lows for the bars.
        HistoryCurves history;
        std::string why;
        CFileBuffer file;
        if (!file.LoadFile(path) || !ReadHistoryCurves({ file.GetData(), file.GetSize() }, &history, &why)) {
            GetChartNotices().MessageBox(
                FormattedText("Could not open file %s.\nIt holds neither dated values nor a price history (%s).",
                    path, why.empty() ? "empty" : why.c_str()),
                AppTitle(), false);
            return 0;
        }
        // The closing prices become the main curve, named after the file without folder and
        // extension: "/data/abc.csv" gives "abc".
        curve.reset(history.close.release());
        curve->SetName(std::filesystem::path(path).stem().string().c_str());
        m_openCurve.reset(history.open.release());
        m_highCurve.reset(history.high.release());
        m_lowCurve.reset(history.low.release());
    }
    TakePriceCurveColour(curve.get());
    // The colour is set before this, since release() leaves `curve` empty and the document as the
    // owner.
    SetOnlyCurve(curve.release());
    m_isFileChart = 1;
    return 1;
}

CKelvaneView* CKelvaneDoc::GetFirstView() const
{
    return wxDynamicCast(const_cast<CKelvaneDoc*>(this)->wxDocument::GetFirstView(), CKelvaneView);
}

bool CKelvaneDoc::OnOpenDocument(const wxString& wxName)
{
    ChartDocName name = ParseChartDocName(ToCp1252(wxName));
    if (!OpenByName(name))
        return false;
    // Only these two kinds are files on disk. A chart opened by any other kind of name gets no
    // path, so Save asks for one.
    if (name.kind == ChartDocNameKind::ChartFile || name.kind == ChartDocNameKind::PriceFile)
        SetPathName(name.text, true);
    // The view is initialised after the curves are there, and only then can it take fresh prices
    // into a restored chart.
    if (CKelvaneView* view = GetFirstView()) {
        view->OnInitialUpdate();
        if (m_pricesToRefresh)
            view->RefreshAfterDataUpdate();
    }
    m_pricesToRefresh = false;
    return true;
}

// Each route returns true only when the document has been filled, or, for an empty chart, its view
// prepared. Names of other files and invalid names are refused.
bool CKelvaneDoc::OpenByName(const ChartDocName& name)
{
    switch (name.kind) {
    case ChartDocNameKind::ChartFile:
    case ChartDocNameKind::PriceFile:
        return OpenFileChart(name.text, name.kind == ChartDocNameKind::ChartFile);
    case ChartDocNameKind::HandedCurve:
    case ChartDocNameKind::HandedMainCurve:
        return OpenHandedCurve(name.token, name.text, name.kind == ChartDocNameKind::HandedMainCurve);
    case ChartDocNameKind::ManualSecurity:
        return OpenManualSecurity(name.text);
    case ChartDocNameKind::EmptyChart:
        return OpenEmptyChart();
    case ChartDocNameKind::SecurityCode:
        return OpenSecurityCode(name.text);
    case ChartDocNameKind::OtherFile:
    case ChartDocNameKind::Invalid:
        break;
    }
    return false;
}

bool CKelvaneDoc::OpenFileChart(const std::string& path, bool chartFile)
{
    ChartNotices& notices = GetChartNotices();
    if (!FileExists(path.c_str())) {
        notices.StatusMessage(Format("File does not exist %s", path));
        return false;
    }
    if (!chartFile) {
        if (!OpenCsvFile(path.c_str()))
            return false;
        notices.StatusMessage("");
        return true;
    }
    // Before the read: a file replaced during it is taken as changed, never as read.
    m_readGuard.Remember(path);
    // True means the opening is settled, either with the kept copy restored or with a copy that
    // could not be read; only on false is the chart file itself read.
    if (bool restored = false; OfferKeptChanges("the chart", path, KeptChangesPath(path), &restored))
        return restored;
    int count = ReadChartFile(path.c_str());
    if (count > kAcceptedReadCount) {
        // Adding annotations or markers marks the document as modified, but a chart just read has
        // nothing to save.
        Modify(false);
        return true;
    }
    notices.MessageBox(Format(count == 1 ? "Could not open file %s.\nThe file does not contain the expected "
                                           "chart data."
                                         : "Could not open file %s",
                           path),
        AppTitle(), false);
    return false;
}

bool CKelvaneDoc::OpenHandedCurve(uint64_t token, const std::string& name, bool asMainChart)
{
    // Token 0, or one under which no curve waits, opens nothing. A curve that is taken belongs to
    // this document.
    CPDCurve* curve = token ? CurveHandover::Take(token) : nullptr;
    if (!curve)
        return false;
    // A name the curve already has wins over the one passed along.
    if (!name.empty() && curve->GetName()[0] == '\0')
        curve->SetName(name.c_str());
    // A main chart also gets the default indicators; otherwise the curve stands alone with its
    // opens, highs and lows.
    if (asMainChart)
        return SetMainCurve(curve) != 0;
    SetOnlyCurve(curve);
    LoadAlignedOHLCurves(curve);
    return true;
}

// The manual data keeps its own curve; the chart needs a copy, because it will own and colour it.
CPDCurve* CKelvaneDoc::CopyManualCurve(const CPDCurve& curve)
{
    CPDCurve* copy = curve.CopyCurve();
    TakePriceCurveColour(copy);
    return copy;
}

bool CKelvaneDoc::OpenManualSecurity(const std::string& text)
{
    const CManualInputData* manual = GetManualInputData();
    if (!manual || text.empty())
        return false;
    // The code goes before the name: a text that is one security's code and another's name opens
    // the first.
    const CPDCurve* found = manual->GetCurveByCode(text.c_str());
    if (!found)
        found = manual->GetCurveByName(text.c_str());
    return found && SetMainCurve(CopyManualCurve(*found)) != 0;
}

bool CKelvaneDoc::OpenEmptyChart()
{
    CKelvaneView* view = GetFirstView();
    if (!view)
        return false;
    view->SetEmptyChart(true);
    view->ApplyPreferences();
    return true;
}

// The result tells whether the opening is settled, `restored` whether it succeeded. False, for no
// copy or any answer but Restore, lets the caller open the chart in the usual way.
bool CKelvaneDoc::OfferKeptChanges(
    const std::string& what, const std::string& shown, const std::string& kept, bool* restored)
{
    if (kept.empty() || !FileExists(kept.c_str())
        || AskAboutKeptChanges(GetDocumentWindow(), what, shown, kept, "Unsaved Chart Changes",
               [](const std::string& line) { GetChartNotices().LogLine(line); })
            != KeptChangesChoice::Restore)
        return false;
    // Read alone: on a failure the chart would hold a part of the copy.
    *restored = ReadChartFile(kept.c_str()) > kAcceptedReadCount;
    if (!*restored) {
        GetChartNotices().MessageBox(Format("The changes kept in %s cannot be read.", kept), AppTitle(), true);
        return true;
    }
    // Remembered so that KeepUnsavedChanges writes to this same file and DropKeptCopy can delete
    // it. The chart counts as modified, as the restored changes are not yet in a file the user
    // chose.
    m_keptCopy = kept;
    GetChartNotices().LogLine("The changes kept in " + kept + " are restored");
    Modify(true);
    return true;
}

// Called once the changes are saved or given up; a copy left behind would be offered again at the
// next opening.
void CKelvaneDoc::DropKeptCopy()
{
    if (!m_keptCopy.empty())
        std::remove(m_keptCopy.c_str());
    m_keptCopy.clear();
}

bool CKelvaneDoc::OpenSecurityCode(const std::string& code)
{
    const CPriceDataList* prices = GetPriceDataList();
    if (!prices)
        return false;
    const std::string folder = UnsavedChartsFolder();
    bool restored = false;
    // Set before any curve is loaded, as KeepUnsavedChanges names its copy by this code and
    // FindKeptChartFile looks for it by the same code.
    m_securityCode = code;
    if (!folder.empty()
        && OfferKeptChanges("the chart of the security", code, FindKeptChartFile(folder, code), &restored)) {
        // Still a chart of the database: it takes the database's prices when shown.
        m_isFileChart = 0;
        m_pricesToRefresh = restored;
        return restored;
    }
    // The database goes first; the manual data is asked only when it has no curve for the code.
    CPDCurve* curve = prices->GetCurve(code.c_str(), true);
    if (!curve) {
        const CManualInputData* manual = GetManualInputData();
        const CPDCurve* found = manual ? manual->GetCurveByCode(code.c_str()) : nullptr;
        if (found)
            curve = CopyManualCurve(*found);
    }
    if (curve)
        return SetMainCurve(curve) != 0;
    // The message blames too few days of data, which fits only when the price list holds
    // something.
    if (prices->Size() > 0)
        GetChartNotices().LogLine(Format("Could not open chart for %s, probably because there are not enough "
                                         "days of data for this security yet.",
            code));
    return false;
}

void CKelvaneDoc::SetPathName(const std::string& name, bool addToRecent)
{
    bool isPath = IsChartDocFilePath(name);
    std::string path = FullChartPath(name);
    // A file shows its name without the folder, so "/charts/abc.cht" is titled "abc.cht"; any
    // other name is shown whole.
    SetTitle(FromCp1252(isPath ? std::filesystem::path(path).filename().string() : name));
    SetFilename(FromCp1252(path), true);
    // Only chart and price files enter the recent list. It is the program's own list where there
    // is one, else the document manager's.
    bool listed = HasExtensionNoCase(path, ".cht") || HasExtensionNoCase(path, ".csv");
    if (!addToRecent || !listed)
        return;
    if (ProgramServices* services = GetProgramServices())
        services->AddToRecentFileList(path.c_str());
    else if (GetDocumentManager())
        GetDocumentManager()->AddFileToHistory(FromCp1252(path));
}

void CKelvaneDoc::SetChartName(const std::string& title)
{
    // The title alone does not reach the windows; OnChangeFilename tells the views to show it.
    SetTitle(FromCp1252(title));
    OnChangeFilename(true);
}

std::string CKelvaneDoc::GetPathName() const
{
    return ToCp1252(GetFilename());
}

bool CKelvaneDoc::OnSaveDocument(const wxString& wxPath)
{
    // A chart without curves counts as saved although no file is written, so an empty chart does
    // not hold up closing.
    if (m_curves.empty())
        return true;
    std::string path = ToCp1252(wxPath);
    // A picture is no saved chart: this path leaves the modified flag and the kept copy as they
    // are.
    if (HasExtensionNoCase(path, ".bmp"))
        return SaveBitmap(path);
    int error = WriteChartFile(path.c_str());
    if (error != 0) {
        GetChartNotices().MessageBox(
            Format("Cannot save the file %s.\n", path) + std::strerror(error), "Error Saving File", true);
        return false;
    }
    std::string folder = std::filesystem::path(path).parent_path().string();
    SetRegValue(HKEY_CURRENT_USER, kKelvaneSettingsKey, "DefaultSaveOpenChartDirectory", folder.c_str());
    // Only after a successful write. The guard must learn the new state of the file, or the next
    // save would take this write for a change made by someone else.
    Modify(false);
    m_readGuard.Remember(path);
    DropKeptCopy();
    return true;
}

bool CKelvaneDoc::SaveBitmap(const std::string& path)
{
    CKelvaneView* view = GetFirstView();
    if (!view)
        return false;
    wxSize size = view->GetClientSize();
    if (size.x <= 0 || size.y <= 0)
        return false;
    wxBitmap bitmap(size);
    {
        // The inner block ends the drawing context before the bitmap is converted; until then the
        // bitmap is still selected into it.
        wxMemoryDC dc(bitmap);
        view->OnDraw(&dc);
    }
    // Made whole in memory first, so that only the write itself can fail, and
    // then only before the old file is replaced.
    wxMemoryOutputStream image;
    if (!bitmap.ConvertToImage().SaveFile(image, wxBITMAP_TYPE_BMP))
        return false;
    std::string bytes(image.GetLength(), '\0');
    image.CopyTo(bytes.data(), bytes.size());
    if (!WriteFileAtomically(path, bytes)) {
        // Copied at once, since the calls that build the message may change errno.
        const int error = errno;
        GetChartNotices().MessageBox(
            Format("Error saving the file %s.\n", path) + std::strerror(error), "Error Saving File", true);
        return false;
    }
    return true;
}

// A null name asks the user for one; cancelling any of the questions returns false with nothing
// written.
bool CKelvaneDoc::DoSave(const char* name, bool replace)
{
    std::string chosen;
    if (name) {
        chosen = name;
    } else if (!PromptForChartFileName(this, &chosen)) {
        return false;
    }
    // Asks before overwriting a file that has changed since this chart read or wrote it.
    if (m_readGuard.ChangedSinceRead(chosen)) {
        switch (AskReplaceSaveAsOrCancel(
            GetDocumentWindow(), FromCp1252(ChangedOnDiskText("The chart file", chosen)), "Save Chart")) {
        case ReplaceChoice::Replace:
            break;
        case ReplaceChoice::SaveAs:
            if (!PromptForChartFileName(this, &chosen))
                return false;
            break;
        case ReplaceChoice::Cancel:
            return false;
        }
    }
    bool saved;
    {
        wxBusyCursor wait;
        saved = OnSaveDocument(FromCp1252(chosen));
    }
    if (!saved)
        return false;
    // After a save as a picture the chart keeps its former name and path, so the next Save does
    // not go to the .bmp.
    if (replace && !HasExtensionNoCase(chosen, ".bmp")) {
        SetPathName(chosen, true);
        m_isFileChart = 1;
    }
    return true;
}

// A chart from "abc.csv" is a file chart too, but its extension sends it to the question for a
// name, so the price file is not overwritten. The same happens when the chart file has since been
// deleted.
bool CKelvaneDoc::Save()
{
    std::string path = GetPathName();
    // Only a chart that came from a chart file is saved back to it; any other
    // chart is given a file name by the user, never one made from its title.
    if (IsFileChart() && HasExtensionNoCase(path, ".cht") && FileExists(path.c_str()))
        return DoSave(path.c_str(), true);
    return DoSave(nullptr, true);
}

bool CKelvaneDoc::SaveAs()
{
    return DoSave(nullptr, true);
}

// False stops the closing: on Cancel, and also when Yes leads to a save that fails or is
// cancelled. No clears the modified flag and deletes the restored copy, so that the changes are
// not offered again.
bool CKelvaneDoc::OnSaveModified()
{
    if (!IsModified())
        return true;
    const wxString question = wxString::Format("Do you want to save changes to %s?", GetUserReadableName());
    switch (EndableMessageBox(question, wxTheApp ? wxTheApp->GetAppDisplayName() : wxString("Kelvane"),
        wxYES_NO | wxCANCEL | wxICON_QUESTION, GetDocumentWindow())) {
    case wxYES:
        return Save();
    case wxNO:
        Modify(false);
        DropKeptCopy();
        return true;
    default:
        return false;
    }
}

// Returns true also when there is nothing to keep. The target is the copy the chart was restored
// from, else the copy that goes with its chart file, else a new file in the folder for unsaved
// charts.
bool CKelvaneDoc::KeepUnsavedChanges()
{
    if (!IsModified() || m_curves.empty())
        return true;
    const std::string path = GetPathName();
    const std::string name = ToCp1252(GetUserReadableName());
    // A chart restored from kept changes brings that copy up to date, not another.
    std::string kept = m_keptCopy;
    if (kept.empty() && IsFileChart() && HasExtensionNoCase(path, ".cht")) {
        kept = KeptChangesPath(path);
    } else if (kept.empty()) {
        const std::string folder = UnsavedChartsFolder();
        if (folder.empty())
            return false;
        MakeDirectory(folder.c_str());
        // A security's chart by its code, where its next opening looks.
        kept = UnusedChartFileName(folder, m_securityCode.empty() ? name : m_securityCode);
    }
    if (const int error = WriteChartFile(kept.c_str()); error != 0) {
        GetChartNotices().LogLine("Cannot keep the changes to the chart " + name + " in " + kept + ": "
            + std::strerror(error));
        return false;
    }
    // The changes are now in the copy, so closing no longer asks about them. After a failed write
    // the flag stays set.
    Modify(false);
    GetChartNotices().LogLine("The changes to the chart " + name + " are kept in " + kept);
    return true;
}

bool CKelvaneDoc::OnCloseDocument()
{
    // A busy view refuses the closing, and the document stays open with its status panes
    // untouched.
    if (CKelvaneView* view = GetFirstView(); view && view->IsBusy())
        return false;
    if (ProgramServices* services = GetProgramServices())
        services->ClearStatusPanes();
    return wxDocument::OnCloseDocument();
}

namespace {

// Document names are text, so the curve waits in CurveHandover under a token, and the name made
// from it leads OpenHandedCurve to it. The token is withdrawn afterwards whether or not the
// opening succeeded, so that it cannot be used later.
CKelvaneDoc* OpenHanded(CPDCurve* curve, const char* name, bool asMainChart)
{
    if (!curve)
        return nullptr;
    uint64_t token = CurveHandover::Register(curve);
    CKelvaneDoc* doc = OpenChartByName(MakeHandedCurveName(asMainChart, token, name));
    CurveHandover::Withdraw(token);
    // The document was opened under the name carrying the token; the chart shows the given name
    // instead, or the curve's own when none is given.
    if (doc)
        doc->SetChartName(name ? name : curve->GetName());
    return doc;
}

} // namespace

// Opens the curve without the default indicators; OpenCurveAsNewMainChart adds them.
CKelvaneDoc* OpenCurveInNewChart(CPDCurve* curve, const char* name)
{
    return OpenHanded(curve, name, false);
}

CKelvaneDoc* OpenCurveAsNewMainChart(CPDCurve* curve, const char* name)
{
    return OpenHanded(curve, name, true);
}
