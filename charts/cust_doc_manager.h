#pragma once
// The main program's document manager: opens charts by any document name (the
// special names arrive unchanged), warns about a chart file opened twice, and
// shows the chart file dialogs.

#include <string>

#include <wx/docview.h>

class CKelvaneDoc;

class CCustDocManager : public wxDocManager {
public:
    // File > Recent File keeps this many chart files, newest first.
    static constexpr int kRecentFileCount = 16;

    CCustDocManager();

    // Null for an empty name or a chart that could not be opened.
    wxDocument* OpenDocumentFile(const std::string& name);
    // The framework's own openings (a recent file among them) go the same way.
    wxDocument* CreateDocument(const wxString& path, long flags = 0) override;
    wxFileHistory* OnCreateFileHistory() override;
    // The chart file dialog; `name` holds the proposal and receives the choice.
    bool DoPromptFileName(std::string* name, const wxString& title, bool open);

private:
    // Charts of the securities chosen in the security selection.
    void OnFileNew(wxCommandEvent& event);
    void OnFileOpen(wxCommandEvent& event);
};

// Opens a chart by any document name with the manager's chart template: a name
// already open activates that chart (after a warning) and returns it; a chart
// that fails to open leaves no window. Any wxDocManager will do.
CKelvaneDoc* OpenChartDocument(wxDocManager* manager, const std::string& name);
// The same through the application's document manager.
CKelvaneDoc* OpenChartByName(const std::string& name);
// Asks for the file name to save a chart under; false when cancelled.
bool PromptForChartFileName(CKelvaneDoc* doc, std::string* name);
// The name cleaned of double quotes as the shell passes it.
std::string CleanDocumentName(const std::string& name);
// A file name proposed from a chart title: no characters a file name may not hold.
std::string FileNameFromTitle(const std::string& title);
