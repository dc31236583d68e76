/*
 * Shows the rows of a warning list in a table that can be sorted, and hands the selected row to
 * callbacks set by the window's owner. The constructor builds the controls and fills the table;
 * the callbacks come later through the setters, and an empty one is simply not called. Each table
 * item carries the index of its row in the warning list as item data, and m_order holds those
 * indexes in the order shown, so a row's key is found whatever the sorting. The dialog refers to
 * the warning list without copying it, so the list must outlive the dialog.
 */
#include "monitoring/warnings_dlg.h"

#include <algorithm>
#include <vector>

#include <wx/button.h>
#include <wx/listctrl.h>
#include <wx/menu.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include "database/database_host.h"
#include "foundation/ui/cp1252_text.h"
#include "foundation/ui/list_header_scroll.h"
#include "monitoring/warning_list.h"
#include "shell/colour_wx.h"
#include "shell/preferences_dlg.h"
#include "shell/row_colour_list_ctrl.h"

namespace {

// The tab-separated fields: blanks after a tab skipped, trailing blanks cut.
std::vector<std::string> Fields(const std::string& row)
{
    std::vector<std::string> fields;
    size_t start = 0;
    while (true) {
        const size_t tab = row.find('\t', start);
        std::string field = row.substr(start, tab == std::string::npos ? std::string::npos : tab - start);
        // A field of blanks alone becomes empty: the search gives npos, which min turns into the
        // field's size here and which + 1 turns into 0 below. A row of "ABC ", a tab and "  12.5"
        // gives "ABC" and "12.5".
        field.erase(0, std::min(field.find_first_not_of(' '), field.size()));
        field.erase(field.find_last_not_of(' ') + 1);
        fields.push_back(field);
        if (tab == std::string::npos)
            return fields;
        start = tab + 1;
    }
}

} // namespace

CWarningsDlg::CWarningsDlg(wxWindow* parent, const CWarningList& list)
    : CAutoDismissDlgClass(parent, wxID_ANY, list.GetCaption(), wxDefaultPosition, wxDefaultSize,
          wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER)
    , m_rows(list)
{
    auto* heading = new wxStaticText(this, wxID_ANY, LabelFromCp1252(list.GetHeading()));
    heading->SetForegroundColour(wxColour(255, 0, 0));
    m_list = new wxListCtrl(this, kListId, wxDefaultPosition, wxSize(-1, 180), wxLC_REPORT | wxLC_SINGLE_SEL);
    KeepListHeaderWithRows(*m_list);
    m_listButton = new wxButton(this, kListButtonId, "Open &Portfolio");
    m_rowButton = new wxButton(this, kRowButtonId, "Open &Chart");
    auto* email = m_emailButton = new wxButton(this, kEmailSetupButtonId,
        list.GetCaption() == "Alerts" ? "Setup &Email Alerts" : "Stop-loss &Emails");
    auto* close = new wxButton(this, wxID_CANCEL, "Close");
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->Add(m_listButton, 0, wxRIGHT, 4);
    buttons->Add(m_rowButton, 0, wxRIGHT, 4);
    buttons->Add(email, 0);
    buttons->AddStretchSpacer();
    buttons->Add(close, 0);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(heading, 0, wxALL, 8);
    sizer->Add(m_list, 1, wxEXPAND | wxLEFT | wxRIGHT, 8);
    std::string summary;
    for (const std::string& line : list.GetSummaryLines())
        summary += (summary.empty() ? "" : "\n") + line;
    if (!summary.empty())
        sizer->Add(
            new wxStaticText(this, wxID_ANY, LabelFromCp1252(summary)), 0, wxLEFT | wxRIGHT | wxTOP, 8);
    sizer->Add(buttons, 0, wxEXPAND | wxALL, 8);
    SetSizer(sizer);
    FillList();
    // Must follow FillList, which sets the list's minimum width from its columns; the window's
    // smallest size is worked out from that.
    sizer->SetSizeHints(this);
    UpdateButtons();

    m_list->Bind(wxEVT_LIST_ITEM_SELECTED, [this](wxListEvent&) { UpdateButtons(); });
    m_list->Bind(wxEVT_LIST_ITEM_DESELECTED, [this](wxListEvent&) { UpdateButtons(); });
    m_list->Bind(wxEVT_LIST_ITEM_ACTIVATED, [this](wxListEvent&) { CallWithSelection(m_rowCallback); });
    m_listButton->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
        // With nothing selected CallWithSelection would return without a call, so this case calls
        // the callback itself, with an empty text and key.
        if (m_listWithoutSelection && m_listCallback && m_list->GetSelectedItemCount() == 0)
            m_listCallback(std::string(), std::string());
        else
            CallWithSelection(m_listCallback);
    });
    m_rowButton->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { CallWithSelection(m_rowCallback); });
    m_list->Bind(wxEVT_LIST_ITEM_RIGHT_CLICK, [this](wxListEvent&) { ShowRowMenu(); });
    m_list->Bind(wxEVT_LIST_COL_CLICK, [this](wxListEvent& event) { SortByColumn(event.GetColumn()); });
    email->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
        GetDatabaseHost().OpenPreferencesAtPage(this, CPreferencesDlg::GetAlertsPageIndex());
    });
    CentreOnParent();
}

// A null caption keeps the present label. The buttons are updated because withoutSelection decides
// whether the list button is enabled while no row is selected.
void CWarningsDlg::SetListButton(Callback callback, const char* caption, bool withoutSelection)
{
    m_listCallback = std::move(callback);
    m_listWithoutSelection = withoutSelection;
    if (caption)
        m_listButton->SetLabel(caption);
    UpdateButtons();
}

void CWarningsDlg::SetRowButton(Callback callback, const char* caption)
{
    m_rowCallback = std::move(callback);
    if (caption)
        m_rowButton->SetLabel(caption);
}

// The sizer gives a hidden button no room, so the new layout closes the gap it leaves.
void CWarningsDlg::HideEmailSetupButton()
{
    m_emailButton->Hide();
    m_emailButton->Disable();
    Layout();
}

// Positions count from 0 in the order shown, and the item data leads back to the warning list:
// after sorting into 2, 0, 1, position 0 gives the key of row 2.
const std::string& CWarningsDlg::GetShownRowKey(int position) const
{
    return m_rows.GetRowKey(static_cast<int>(m_list->GetItemData(position)));
}

void CWarningsDlg::SortByColumn(int column)
{
    if (!m_rowOrder)
        return;
    // An empty result, or one whose length is not the row count, leaves the table as it is. The
    // order has to name each row index once, since FillList looks the rows up by these numbers.
    std::vector<int> order = m_rowOrder(column);
    if (order.size() != static_cast<size_t>(m_rows.GetRowCount()))
        return;
    m_order = std::move(order);
    FillList();
    // Refilling removes the items and with them the selection, so the buttons have to follow.
    UpdateButtons();
}

// As many columns as the first row has fields, each as wide as its widest text.
void CWarningsDlg::FillList()
{
    m_list->ClearAll();
    // The first fill finds m_order empty and sets the list's own order: 0, 1, 2 and so on. After a
    // sort the sizes agree and the sorted order is kept.
    if (m_order.size() != static_cast<size_t>(m_rows.GetRowCount())) {
        m_order.resize(static_cast<size_t>(m_rows.GetRowCount()));
        for (int r = 0; r < m_rows.GetRowCount(); ++r)
            m_order[static_cast<size_t>(r)] = r;
    }
    // Without rows, or without a tab in the first row, the table is left with no columns and no
    // items.
    if (m_rows.GetRowCount() == 0 || m_rows.GetRowText(0).find('\t') == std::string::npos)
        return;
    const size_t columns = Fields(m_rows.GetRowText(0)).size();
    const std::vector<std::string> headers = Fields(m_rows.GetColumnHeaderText());
    const int margin = m_list->GetTextExtent(m_rows.NarrowColumnMargins() ? "MM" : "MMMM").x;
    std::vector<int> widths(columns, 0);
    // Fields past the first row's number of columns are ignored, in the header as in the rows; a
    // shorter row just widens fewer columns.
    const auto widen = [&](const std::vector<std::string>& fields) {
        for (size_t c = 0; c < columns && c < fields.size(); ++c)
            widths[c] = std::max(widths[c], m_list->GetTextExtent(FromCp1252(fields[c])).x + margin);
    };
    widen(headers);
    for (int r = 0; r < m_rows.GetRowCount(); ++r)
        widen(Fields(m_rows.GetRowText(r)));
    // The 10 pixels are spare width beside the columns: widths of 80 and 120 ask for a list of
    // 210.
    int total = 10;
    for (size_t c = 0; c < columns; ++c) {
        m_list->AppendColumn(c < headers.size() ? FromCp1252(headers[c]) : wxString(), wxLIST_FORMAT_LEFT,
            widths[c]);
        total += widths[c];
    }
    for (int r = 0; r < m_rows.GetRowCount(); ++r) {
        const int row = m_order[static_cast<size_t>(r)];
        const std::vector<std::string> fields = Fields(m_rows.GetRowText(row));
        const long item = m_list->InsertItem(r, FromCp1252(fields[0]));
        for (size_t c = 1; c < columns && c < fields.size(); ++c)
            m_list->SetItem(item, static_cast<long>(c), FromCp1252(fields[c]));
        m_list->SetItemData(item, row);
        // The shading goes by the position shown, not by the row's index, so the stripes still
        // alternate after a sort.
        if (r % 2 == 0)
            m_list->SetItemBackgroundColour(item, ToWxColour(CRowColourListCtrl::kAlternateRowColour));
    }
    m_list->SetMinSize(wxSize(total, -1));
}

void CWarningsDlg::UpdateButtons()
{
    const bool selected = m_list->GetSelectedItemCount() > 0;
    m_listButton->Enable(selected || m_listWithoutSelection);
    m_rowButton->Enable(selected);
}

void CWarningsDlg::ShowRowMenu()
{
    if (m_list->GetSelectedItemCount() == 0)
        return;
    wxMenu menu;
    // The entries take the buttons' present labels, so captions given to the setters appear here
    // as well. A menu closed without a choice returns an id that matches neither.
    menu.Append(kListButtonId, m_listButton->GetLabel());
    menu.Append(kRowButtonId, m_rowButton->GetLabel());
    const int chosen = GetPopupMenuSelectionFromUser(menu);
    if (chosen == kListButtonId)
        CallWithSelection(m_listCallback);
    else if (chosen == kRowButtonId)
        CallWithSelection(m_rowCallback);
}

void CWarningsDlg::CallWithSelection(const Callback& callback)
{
    const long item = m_list->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED);
    if (item < 0 || !callback)
        return;
    std::string text;
    // The text is read back from the cells, so it has the trimmed fields in column order, with a
    // tab after the last one too.
    for (int c = 0; c < m_list->GetColumnCount(); ++c)
        text += m_list->GetItemText(item, c).utf8_string() + "\t";
    callback(text, m_rows.GetRowKey(static_cast<int>(m_list->GetItemData(item))));
}
