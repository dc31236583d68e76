/*
 * Lists the chart windows and lets the user activate, close or tile the selected ones through the
 * CChartWindowSource. FillList builds the list box and m_windows together, so row i stands for
 * m_windows[i], and the actions turn rows into windows that way. UpdateButtons follows the
 * selection. The window pointers are borrowed, so the list has to be filled again after windows
 * are closed.
 */
#include "shell/window_list_dlg.h"

#include <wx/app.h>
#include <wx/button.h>
#include <wx/listbox.h>
#include <wx/sizer.h>

#include "shell/window_list_buttons.h"

CWindowListDlg::CWindowListDlg(wxWindow* parent, CChartWindowSource& source)
    : wxDialog(parent, wxID_ANY, "Window List")
    , m_source(source)
{
    m_list = new wxListBox(
        this, kListId, wxDefaultPosition, wxSize(320, 220), 0, nullptr, wxLB_EXTENDED | wxLB_HSCROLL);
    auto* buttons = new wxBoxSizer(wxVERTICAL);
    const struct {
        int id;
        const char* label;
        const char* tip;
    } kButtons[] = {
        { wxID_OK, "OK", "Close this list" },
        { kActivateId, "&Activate", "Bring the selected chart to the front" },
        { kCloseId, "&Close Window(s)", "Close the selected charts" },
        { kTileVerticallyId, "Tile &Vertically", "Show the selected charts side by side" },
        { kTileHorizontallyId, "Tile &Horizontally", "Show the selected charts one above the other" },
    };
    for (const auto& b : kButtons) {
        auto* button = new wxButton(this, b.id, b.label);
        button->SetToolTip(b.tip);
        buttons->Add(button, 0, wxEXPAND | wxBOTTOM, 6);
    }
    auto* sizer = new wxBoxSizer(wxHORIZONTAL);
    sizer->Add(m_list, 1, wxALL | wxEXPAND, 10);
    sizer->Add(buttons, 0, wxTOP | wxRIGHT | wxBOTTOM, 10);
    SetSizerAndFit(sizer);

    m_list->Bind(wxEVT_LISTBOX, [this](wxCommandEvent&) { UpdateButtons(); });
    m_list->Bind(wxEVT_LISTBOX_DCLICK, [this](wxCommandEvent& e) {
        // The row is checked before it is used as an index. A double-click closes the dialog
        // whatever the row, while the Activate button leaves it open.
        if (e.GetInt() >= 0 && e.GetInt() < static_cast<int>(m_windows.size()))
            m_source.ActivateChartWindow(m_windows[static_cast<size_t>(e.GetInt())]);
        EndModal(wxID_OK);
    });
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { Activate(); }, kActivateId);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { CloseSelected(); }, kCloseId);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { Tile(true); }, kTileVerticallyId);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { Tile(false); }, kTileHorizontallyId);
    // Without a Cancel button, Escape and the close box still mean Cancel.
    SetEscapeId(wxID_CANCEL);
    // The hook sees keys before the focused control does, so Escape works from within the list.
    // Other keys are skipped on, or the list would lose its keyboard control.
    Bind(wxEVT_CHAR_HOOK, [this](wxKeyEvent& e) {
        if (e.GetKeyCode() == WXK_ESCAPE)
            EndModal(wxID_CANCEL);
        else
            e.Skip();
    });
    Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent&) { EndModal(wxID_CANCEL); });

    FillList(true);
    // The starting state is set directly, not by UpdateButtons, so Activate and Close are enabled
    // even if no chart is active and no row selected. Activate then does nothing, and
    // CloseSelected just refills the list.
    FindWindow(kActivateId)->Enable();
    FindWindow(kCloseId)->Enable();
    FindWindow(kTileVerticallyId)->Disable();
    FindWindow(kTileHorizontallyId)->Disable();
}

void CWindowListDlg::FillList(bool selectActive)
{
    m_list->Clear();
    m_windows.clear();
    // A closed window may wait for the next idle time to go.
    for (wxWindow* window : m_source.GetChartWindows())
        if (!wxTheApp->IsScheduledForDestruction(window))
            m_windows.push_back(window);
    // With null, no row matches and the list starts without a selection. The same happens when the
    // active window is one of those left out above.
    wxWindow* active = selectActive ? m_source.GetActiveChartWindow() : nullptr;
    for (size_t i = 0; i < m_windows.size(); ++i) {
        // Rows are added in the order of m_windows; a sorting style on the list box would break
        // the match between the two.
        m_list->Append(m_windows[i]->GetLabel());
        if (m_windows[i] == active)
            m_list->SetSelection(static_cast<int>(i));
    }
}

void CWindowListDlg::UpdateButtons()
{
    wxArrayInt selections;
    const WindowListButtons on = WindowListButtonStates(m_list->GetSelections(selections));
    FindWindow(kActivateId)->Enable(on.activate);
    FindWindow(kCloseId)->Enable(on.close);
    // Tiling needs two or more selected rows and also the consent of the source, which is asked
    // anew at each change of selection.
    FindWindow(kTileVerticallyId)->Enable(on.tile && m_source.CanTileChartWindows());
    FindWindow(kTileHorizontallyId)->Enable(on.tile && m_source.CanTileChartWindows());
}

std::vector<wxWindow*> CWindowListDlg::SelectedWindows() const
{
    wxArrayInt selections;
    m_list->GetSelections(selections);
    std::vector<wxWindow*> windows;
    for (int row : selections)
        windows.push_back(m_windows[static_cast<size_t>(row)]);
    return windows;
}

void CWindowListDlg::Activate()
{
    const std::vector<wxWindow*> selected = SelectedWindows();
    // The count is tested here as well, because the button can be enabled with no row selected.
    if (selected.size() == 1)
        m_source.ActivateChartWindow(selected.front());
}

void CWindowListDlg::CloseSelected()
{
    // SelectedWindows returns its own vector, complete before the first Close, so closing a window
    // does not disturb the loop. A window that declines to close appears again after the refill.
    for (wxWindow* window : SelectedWindows())
        window->Close();
    // Nothing is selected after the refill, so the update that follows disables all four action
    // buttons until the user picks again. It must be called here, as refilling from code sends no
    // selection event.
    FillList(false);
    UpdateButtons();
}

void CWindowListDlg::Tile(bool sideBySide)
{
    const std::vector<wxWindow*> selected = SelectedWindows();
    // Repeats the conditions of the tile buttons, since the source's answer may have changed since
    // they were last updated.
    if (selected.size() >= 2 && m_source.CanTileChartWindows())
        m_source.TileChartWindows(selected, sideBySide);
}
