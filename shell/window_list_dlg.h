#pragma once
// The list of open chart windows: activate one, close some, or tile two or
// more side by side or one above the other where the windows can be tiled.

#include <vector>

#include <wx/dialog.h>

#include "foundation/dlg_showing_indicator.h"

class wxListBox;

// The chart windows as the main window knows them, and what it does with them.
class CChartWindowSource {
public:
    virtual ~CChartWindowSource() = default;
    // In the main window's order; each window's title is its list line.
    virtual std::vector<wxWindow*> GetChartWindows() const = 0;
    virtual wxWindow* GetActiveChartWindow() const = 0;
    virtual void ActivateChartWindow(wxWindow* window) = 0;
    // False where chart windows are tabs that cannot share the area.
    virtual bool CanTileChartWindows() const = 0;
    // Shares the main window's chart area among the windows, then activates each in turn.
    virtual void TileChartWindows(const std::vector<wxWindow*>& windows, bool sideBySide) = 0;
};

class CWindowListDlg : public wxDialog {
public:
    enum { kListId = 1000, kActivateId = 1339, kCloseId = 1340, kTileVerticallyId = 1341, kTileHorizontallyId };

    CWindowListDlg(wxWindow* parent, CChartWindowSource& source);

    // Lists the chart windows again; with selectActive the active one is selected.
    void FillList(bool selectActive);
    void UpdateButtons();
    wxListBox* List() const { return m_list; }

private:
    std::vector<wxWindow*> SelectedWindows() const;
    void Activate();
    void CloseSelected();
    void Tile(bool sideBySide);

    CDlgShowingIndicator m_showing;
    CChartWindowSource& m_source;
    wxListBox* m_list = nullptr;
    std::vector<wxWindow*> m_windows;
};
