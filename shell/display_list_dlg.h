#pragma once
// A window of report lines to read, save to a text file or put on a chart as
// a note. It stays open beside the program's other windows and deletes itself
// when closed. A line's first column (the text before its first tab) is
// padded so the second columns line up, on screen and in the saved file.

#include <functional>
#include <string>
#include <vector>

#include <wx/dialog.h>

class wxListBox;
class wxStaticText;

class CDisplayListDlg : public wxDialog {
public:
    enum { kListId = 1000, kHeadingId = 1238, kSaveId = 1240, kAddToChartId = 1289 };

    // Given the lines' text (tabs as blanks, one line end between lines).
    using AddToChart = std::function<void(const std::string& text)>;

    explicit CDisplayListDlg(wxWindow* parent);

    // Set before Show.
    void SetHeading(const std::string& text) { m_heading = text; }
    // Empty lines are left out.
    void AddLine(const std::string& text);
    void HideAddToChart() { m_hideAddToChart = true; }
    void HideSaveToFile() { m_hideSaveToFile = true; }
    // What "Add to Chart" does; without one the button is hidden.
    void SetAddToChart(AddToChart addToChart) { m_addToChart = std::move(addToChart); }

    bool Show(bool show = true) override;

    // Writes the lines to the file; a failure is reported to the user and false returned.
    bool SaveToFile(const std::string& path);

    wxListBox* List() const { return m_list; }

private:
    void Fill();
    void OnSave(wxCommandEvent& event);

    wxListBox* m_list = nullptr;
    wxStaticText* m_headingText = nullptr;
    std::string m_heading;
    std::vector<std::string> m_lines;
    bool m_hideAddToChart = false;
    bool m_hideSaveToFile = false;
    bool m_filled = false;
    AddToChart m_addToChart;
};
