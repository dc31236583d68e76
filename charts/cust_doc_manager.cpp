/*
 * Leads document names from the file dialogs, the security selection and the framework down one
 * path, OpenChartDocument, which cleans the name, looks for a document already open under it and
 * otherwise creates and reads a new one. A failed read takes the half-made document down again and
 * gives the commands back to the view that was in front. The manager's CreateDocument joins this
 * path unless wxDOC_NEW is set. The path itself creates through the chart template, not through
 * the manager, so the two do not call each other in a circle.
 */
#include "charts/cust_doc_manager.h"

#include <filesystem>

#include <wx/app.h>
#include <wx/filedlg.h>
#include <wx/filehistory.h>
#include <wx/frame.h>

#include "charts/chart_doc_name.h"
#include "charts/chart_notices.h"
#include "charts/child_frame.h"
#include "charts/kelvane_doc.h"
#include "charts/kelvane_view.h"
#include "database/price_access.h"
#include "database/select_companies_dlg.h"
#include "foundation/registry_helpers.h"
#include "foundation/ui/cp1252_text.h"
#include "pricedata/cpdcurve.h"
#include "shell/settings_table.h"

namespace {

// The folder kept in the settings is used when it can be read and is not empty, otherwise the
// user's home folder.
std::string StartFolder()
{
    char folder[512] = "";
    unsigned long size = sizeof folder;
    if (GetRegValue(HKEY_CURRENT_USER, kKelvaneSettingsKey, "DefaultSaveOpenChartDirectory", folder, &size)
            == ERROR_SUCCESS
        && folder[0] != '\0')
        return folder;
    return ToCp1252(wxGetHomeDir());
}

} // namespace

CCustDocManager::CCustDocManager()
    : wxDocManager(0, false)
{
    // Made here rather than by the base's constructor, which would not make this class's history.
    Initialize();
    // Handlers bound here are found before the base class's event table, and they do not skip the
    // event, so the base's own New and Open handling does not run as well.
    Bind(wxEVT_MENU, &CCustDocManager::OnFileNew, this, wxID_NEW);
    Bind(wxEVT_MENU, &CCustDocManager::OnFileOpen, this, wxID_OPEN);
}

// The base calls this from Initialize and owns the history it gets.
wxFileHistory* CCustDocManager::OnCreateFileHistory()
{
    return new wxFileHistory(kRecentFileCount, wxID_FILE1);
}

// Drops one leading quote, then everything from the last quote left in the name: "a.cht" in quotes
// followed by other text becomes a.cht. A lone quote becomes an empty name, which
// OpenChartDocument refuses.
std::string CleanDocumentName(const std::string& name)
{
    std::string clean = !name.empty() && name[0] == '"' ? name.substr(1) : name;
    size_t quote = clean.rfind('"');
    if (quote != std::string::npos)
        clean.erase(quote);
    return clean;
}

// The title "A/B: 5" becomes "AB 5". The cast to unsigned matters where char is signed: accented
// CP1252 letters would be negative there and be dropped along with the control characters.
std::string FileNameFromTitle(const std::string& title)
{
    std::string out;
    for (char c : title)
        if (c != '/' && c != '\\' && c != ':' && c != '*' && c != '?' && c != '"' && c != '<' && c != '>'
            && c != '|' && static_cast<unsigned char>(c) >= 32)
            out += c;
    return out;
}

namespace {

wxDocTemplate* ChartTemplate(wxDocManager& manager)
{
    for (wxDocTemplate* t : manager.GetTemplatesVector())
        if (t->GetDocClassInfo() == wxCLASSINFO(CKelvaneDoc))
            return t;
    return nullptr;
}

// The wanted name goes through FullChartPath first, and the comparison with the stored file names
// is exact.
wxDocument* FindOpenDocument(wxDocManager& manager, const std::string& name)
{
    std::string wanted = FullChartPath(name);
    for (wxDocument* doc : manager.GetDocumentsVector())
        if (ToCp1252(doc->GetFilename()) == wanted)
            return doc;
    return nullptr;
}

// The chart's window comes to the front, shown; the main window with it.
void ShowChartFrame(CKelvaneDoc* doc)
{
    CKelvaneView* view = doc ? doc->GetFirstView() : nullptr;
    auto* frame = view ? wxDynamicCast(view->GetFrame(), CChildFrame) : nullptr;
    if (!frame)
        return;
    frame->ActivateFrame();
    // A chart frame that is its own top-level window has already been activated and needs no
    // second raise.
    if (wxWindow* top = wxGetTopLevelParent(frame); top && top != frame)
        top->Raise();
}

// A chart whose opening failed may have been the current view meanwhile (its
// window made active while its box showed): its going leaves none, and every
// command and button of a chart greyed. The chart that was in front, when it is
// still open, takes them back.
void ReturnCommandsTo(wxDocManager& manager, wxView* inFront)
{
    if (!inFront || manager.GetCurrentView() == inFront)
        return;
    // inFront may have been destroyed in the meantime, so it is just compared with the views still
    // open and not dereferenced; Activate is called through the view found in the list.
    for (wxDocument* doc : manager.GetDocumentsVector())
        for (wxView* view : doc->GetViewsVector())
            if (view == inFront) {
                view->Activate(true);
                return;
            }
}

} // namespace

CKelvaneDoc* OpenChartDocument(wxDocManager* manager, const std::string& rawName)
{
    std::string name = CleanDocumentName(rawName);
    if (!manager || name.empty())
        return nullptr;
    if (wxDocument* open = FindOpenDocument(*manager, name)) {
        GetChartNotices().MessageBox(
            "Warning, An attempt to open an already open document occurred", "Kelvane", false);
        // An open document of another class gives null here; ShowChartFrame accepts that, and the
        // caller gets null.
        auto* chart = wxDynamicCast(open, CKelvaneDoc);
        ShowChartFrame(chart);
        return chart;
    }
    wxDocTemplate* chart = ChartTemplate(*manager);
    if (!chart) {
        GetChartNotices().MessageBox("Failed to open document.", "Kelvane", false);
        return nullptr;
    }
    // Noted before the new document exists, because creating and showing its view can change the
    // current view.
    wxView* const inFront = manager->GetCurrentView();
    // The template's CreateDocument reads no file; the chart's data come with OnOpenDocument
    // below.
    auto* doc = wxDynamicCast(chart->CreateDocument(FromCp1252(name), 0), CKelvaneDoc);
    if (!doc)
        return nullptr;
    if (!doc->OnOpenDocument(FromCp1252(name))) {
        // A failed open closes its window without asking to save the half-read chart.
        doc->Modify(false);
        // The document is deleted together with its last view, so doc must not be used after this
        // call.
        doc->DeleteAllViews();
        ReturnCommandsTo(*manager, inFront);
        return nullptr;
    }
    ShowChartFrame(doc);
    return doc;
}

wxDocument* CCustDocManager::OpenDocumentFile(const std::string& name)
{
    return OpenChartDocument(this, name);
}

// An empty path gives null here, where the base class would ask for a file.
wxDocument* CCustDocManager::CreateDocument(const wxString& path, long flags)
{
    if (flags & wxDOC_NEW)
        return wxDocManager::CreateDocument(path, flags);
    return OpenDocumentFile(ToCp1252(path));
}

// Leaves *name as it was when the dialog is cancelled. When saving, "Plan" typed without an
// extension becomes Plan.bmp under the second filter and Plan.cht under the first.
bool CCustDocManager::DoPromptFileName(std::string* name, const wxString& title, bool open)
{
    wxString wildcard = open ? "Kelvane Files (*.cht)|*.cht;*.CHT|CSV Files (*.csv)|*.csv;*.CSV"
                             : "Kelvane Files (*.cht)|*.cht;*.CHT|BMP Files (*.bmp)|*.bmp;*.BMP";
    long style = open ? wxFD_OPEN | wxFD_FILE_MUST_EXIST : wxFD_SAVE | wxFD_OVERWRITE_PROMPT;
    wxFileDialog dialog(wxTheApp ? wxTheApp->GetTopWindow() : nullptr, title, FromCp1252(StartFolder()),
        FromCp1252(*name), wildcard, style);
    if (dialog.ShowModal() != wxID_OK)
        return false;
    std::string chosen = ToCp1252(dialog.GetPath());
    // The dialog leaves the extension to us: the chosen filter's, when none was typed.
    if (!open && std::filesystem::path(chosen).extension().empty())
        chosen += dialog.GetFilterIndex() == 1 ? ".bmp" : ".cht";
    *name = chosen;
    return true;
}

void CCustDocManager::OnFileNew(wxCommandEvent&)
{
    CSelectCompaniesDlg dialog(wxTheApp ? wxTheApp->GetTopWindow() : nullptr);
    if (dialog.ShowModal() != wxID_OK)
        return;
    // An entry not marked as manual data opens by its code. A manual one opens by its code behind
    // the ^^^^ prefix or, when it has no code, through the curve found by its name.
    for (int i = 0; i < dialog.GetSelectionCount(); ++i) {
        const char* code = dialog.GetSelectedCodeAt(i);
        const char* name = dialog.GetSelectedNameAt(i);
        if (dialog.IsSelectedManualDataAt(i) != 1) {
            if (!code || !*code)
                return;
            OpenDocumentFile(code);
        } else if (code && *code) {
            OpenDocumentFile(std::string("^^^^") + code);
        } else if (CPDCurve* curve = name ? GetCurveForName(name) : nullptr;
                   curve && !OpenCurveAsNewMainChart(curve, nullptr)) {
            // Reached when no chart came of the curve, which would otherwise be left without an
            // owner.
            CPDCurve::DeletePDCurve(curve);
        }
    }
}

void CCustDocManager::OnFileOpen(wxCommandEvent&)
{
    std::string name;
    if (DoPromptFileName(&name, "Open", true))
        OpenDocumentFile(name);
}

CKelvaneDoc* OpenChartByName(const std::string& name)
{
    return OpenChartDocument(wxDocManager::GetDocumentManager(), name);
}

bool PromptForChartFileName(CKelvaneDoc* doc, std::string* name)
{
    auto* manager = wxDynamicCast(wxDocManager::GetDocumentManager(), CCustDocManager);
    if (!manager)
        return false;
    // doc must not be null. The view's chart title is the first choice for the proposal; the
    // document's title stands in when there is no view or no title.
    CKelvaneView* view = doc->GetFirstView();
    const char* title = view ? view->GetChartTitle() : nullptr;
    *name = FileNameFromTitle(title ? title : ToCp1252(doc->GetTitle()));
    return manager->DoPromptFileName(name, "Save As", false);
}
