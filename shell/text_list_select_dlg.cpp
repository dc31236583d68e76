/*
 * Shows a list for picking several lines and keeps the values that belong to them. The constructor
 * pulls the lines from the fill function, storing the value of row i in m_values[i]. OnOk copies
 * the values of the selected rows to m_selected, which the getters read; before an accepted OK the
 * count is 0.
 */
#include "shell/text_list_select_dlg.h"

#include <wx/button.h>
#include <wx/listbox.h>
#include <wx/sizer.h>

#include "foundation/ui/cp1252_text.h"

CTextListSelectDlg::CTextListSelectDlg(wxWindow* parent, const std::string& title, const FillFunction& fill)
    : wxDialog(parent, wxID_ANY, title.empty() ? wxString("Dialog") : FromCp1252(title), wxDefaultPosition,
          wxDefaultSize, wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER)
{
    m_list = new wxListBox(this, kListId, wxDefaultPosition, wxSize(320, 240), 0, nullptr,
        wxLB_EXTENDED | wxLB_HSCROLL | wxLB_NEEDED_SB);
    std::string text;
    long value = 0;
    while (fill && fill(text, value)) {
        m_list->Append(FromCp1252(text));
        m_values.push_back(value);
        // Reset so that a fill function setting just one of the two does not pass on the previous
        // line's other half.
        text.clear();
        value = 0;
    }
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(m_list, 1, wxALL | wxEXPAND, 10);
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->Add(new wxButton(this, kSelectAllId, "Select &All"));
    buttons->AddStretchSpacer();
    buttons->Add(new wxButton(this, wxID_OK, "OK"), 0, wxRIGHT, 6);
    buttons->Add(new wxButton(this, wxID_CANCEL, "Cancel"));
    sizer->Add(buttons, 0, wxALL | wxEXPAND, 10);
    SetSizerAndFit(sizer);
    // Has to follow the creation of the buttons, because UpdateOk uses the OK button it finds
    // without a null test.
    UpdateOk();

    m_list->Bind(wxEVT_LISTBOX, [this](wxCommandEvent&) { UpdateOk(); });
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { ToggleSelectAll(); }, kSelectAllId);
    Bind(wxEVT_BUTTON, &CTextListSelectDlg::OnOk, this, wxID_OK);
}

long CTextListSelectDlg::GetSelectedItemData(int i) const
{
    return i >= 0 && i < GetSelectedCount() ? m_selected[static_cast<size_t>(i)] : 0;
}

void CTextListSelectDlg::ToggleSelectAll()
{
    wxArrayInt selections;
    // With 3 of 5 lines selected the counts differ and all 5 become selected; the next call finds
    // 5 of 5 and clears them.
    const bool all = m_list->GetSelections(selections) == static_cast<int>(m_list->GetCount());
    for (unsigned i = 0; i < m_list->GetCount(); ++i)
        m_list->SetSelection(static_cast<int>(i), !all);
    // Selecting from code sends no list event, so the OK button is updated here.
    UpdateOk();
}

void CTextListSelectDlg::UpdateOk()
{
    wxArrayInt selections;
    FindWindow(wxID_OK)->Enable(m_list->GetSelections(selections) > 0);
}

void CTextListSelectDlg::OnOk(wxCommandEvent& event)
{
    wxArrayInt selections;
    if (m_list->GetSelections(selections) == 0)
        return;
    // An OK in a second showing replaces the earlier picks.
    m_selected.clear();
    for (int row : selections)
        m_selected.push_back(m_values[static_cast<size_t>(row)]);
    event.Skip();
}
