/*
 * Keeps a closing and a comparison date and fills a sortable, coloured list of securities for
 * them. The constructor only chooses the starting dates; Create makes the controls, the first fill
 * and the position, so it has to succeed before anything touches the list or the date fields.
 * Refills go through RefreshList, which hands the computed rows to the list control; the control
 * owns them, draws from them on demand, and gives the row commands the selected one through
 * Selected. Escape and the close box both end in Destroy, which tells the owner through the
 * callback.
 */
#include "monitoring/code_list_dlg.h"

#include <algorithm>
#include <memory>

#include <wx/button.h>
#include <wx/dateevt.h>
#include <wx/menu.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include "database/database_host.h"
#include "database/information_reports.h"
#include "database/price_access.h"
#include "foundation/registry_helpers.h"
#include "foundation/ui/cp1252_text.h"
#include "foundation/ui/list_cell_width.h"
#include "foundation/ui/list_header_scroll.h"
#include "pricedata/cpdcurve.h"
#include "pricedata/price_data_library.h"
#include "pricedata/price_data_list.h"
#include "shell/colour_wx.h"
#include "shell/cust_date_time_ctrl.h"
#include "shell/preferences_dlg.h"
#include "shell/program_services.h"
#include "shell/settings_table.h"
#include "shell/shell_time_helpers.h"

namespace {

using CurvePtr = std::unique_ptr<CPDCurve, void (*)(CPDCurve*)>;

// Parent for the data windows opened from a row: the main window rather than this dialog, or null
// when there are no program services.
wxWindow* CodeListParent()
{
    ProgramServices* services = GetProgramServices();
    return services ? services->GetMainWindow() : nullptr;
}

} // namespace

CCustomListCodeList::CCustomListCodeList(wxWindow* parent, int id)
    : wxListCtrl(parent, id, wxDefaultPosition, wxSize(760, 420), wxLC_REPORT | wxLC_VIRTUAL | wxLC_SINGLE_SEL)
{
    SetBackgroundColour(ToWxColour(codelist::kBackgroundColour));
    KeepListHeaderWithRows(*this);
    // One attribute object serves the whole list: its background is set once here, and
    // OnGetItemAttr changes only the text colour.
    m_attr.SetBackgroundColour(ToWxColour(codelist::kBackgroundColour));
}

void CCustomListCodeList::AddColumns(int count, const char* const* titles)
{
    for (int c = 0; c < count; ++c)
        AppendColumn(titles[c], wxLIST_FORMAT_LEFT);
}

void CCustomListCodeList::SetRows(std::vector<CCodeListRow> rows)
{
    m_rows = std::move(rows);
    // Starts from 0 so that a refill with shorter codes can narrow the column again; an empty list
    // leaves it at 0.
    m_codeWidth = 0;
    for (const CCodeListRow& row : m_rows)
        m_codeWidth = std::max(m_codeWidth, ListCellWidth(*this, FromCp1252(row.code)));
    // The order outlives the rows, so a refill keeps the sorting the user chose. The count is set
    // last, when the rows that the virtual list will ask for are in place.
    m_order.Sort(m_rows);
    SetItemCount(static_cast<long>(m_rows.size()));
    Refresh();
}

void CCustomListCodeList::DeleteAllRows()
{
    SetRows({});
}

// Null for an index outside the rows, including the -1 that a search for the selection gives when
// there is none. The pointer goes into m_rows, so it must not be kept across SetRows or a sort.
const CCodeListRow* CCustomListCodeList::GetRow(long index) const
{
    return index >= 0 && index < static_cast<long>(m_rows.size()) ? &m_rows[static_cast<size_t>(index)] : nullptr;
}

void CCustomListCodeList::SortByColumn(int column)
{
    m_order.Click(column);
    m_order.Sort(m_rows);
    Refresh();
}

wxString CCustomListCodeList::OnGetItemText(long item, long column) const
{
    const CCodeListRow* row = GetRow(item);
    return row ? FromCp1252(codelist::CellText(*row, static_cast<int>(column))) : wxString();
}

// Returns the shared m_attr, whose colour holds only until the next call; it is mutable because
// the base class makes this method const.
wxItemAttr* CCustomListCodeList::OnGetItemAttr(long item) const
{
    const CCodeListRow* row = GetRow(item);
    m_attr.SetTextColour(ToWxColour(row ? codelist::RowColour(*row) : codelist::kUnchangedColour));
    return &m_attr;
}

CCodeListDlg::CCodeListDlg(wxWindow* parent)
    : m_parent(parent)
{
    // Without a price list both dates stay empty, and RefreshList then shows a plain title and no
    // rows.
    const CPriceDataList* list = GetPriceDataList();
    if (list)
        codelist::StartDates(*list, thePreferences.ReadListSharesOnlyWithDataOnLatestAvailableDataDate() != 0,
            &m_closing, &m_comparison);
}

bool CCodeListDlg::Create()
{
    // The order matters: RefreshList needs the list that Build makes, and Place centres by the
    // size that Build's sizer has given the window.
    if (!wxDialog::Create(m_parent, wxID_ANY, "Detailed List", wxDefaultPosition, wxDefaultSize,
            wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER | wxMINIMIZE_BOX))
        return false;
    Build();
    RefreshList();
    Place();
    return true;
}

void CCodeListDlg::Build()
{
    m_closingPicker = new CCustDateTimeCtrl(this, kClosingId);
    m_comparisonPicker = new CCustDateTimeCtrl(this, kComparisonId);
    const CPriceDataList* data = GetPriceDataList();
    // Both fields get the same limits, the first and last day of data, or null limits when no
    // price list is loaded.
    for (CCustDateTimeCtrl* picker : { m_closingPicker, m_comparisonPicker })
        picker->SetRangeToDatabase(data ? data->EarliestDataDay() : nullptr, data ? data->LatestDataDay() : nullptr);
    m_closingPicker->SetDate(m_closing);
    m_comparisonPicker->SetDate(m_comparison);
    auto* dates = new wxBoxSizer(wxHORIZONTAL);
    dates->Add(new wxStaticText(this, wxID_ANY, "Closing date"), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 6);
    dates->Add(m_closingPicker, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 16);
    dates->Add(new wxStaticText(this, wxID_ANY, "Compared with"), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 6);
    dates->Add(m_comparisonPicker, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 16);
    dates->Add(new wxButton(this, kRefreshId, "&Refresh List"), 0, wxALIGN_CENTER_VERTICAL);
    m_list = new CCustomListCodeList(this, kListId);
    m_list->AddColumns(codelist::kColumns, codelist::kColumnTitles);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(dates, 0, wxALL, 8);
    sizer->Add(m_list, 1, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 8);
    SetSizerAndFit(sizer);
    SizeColumns();
    // The sizer has already been fitted, so the columns are sized once by hand above and from here
    // on with each size event. Skip lets the list control do its own resizing work as well.
    m_list->Bind(wxEVT_SIZE, [this](wxSizeEvent& event) {
        SizeColumns();
        event.Skip();
    });

    m_closingPicker->Bind(wxEVT_DATE_CHANGED, [this](wxDateEvent&) { OnClosingPicked(); });
    m_comparisonPicker->Bind(wxEVT_DATE_CHANGED, [this](wxDateEvent&) { OnComparisonPicked(); });
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
        // Both picks are taken into variables before the test; calling them inside the || would
        // leave the comparison date untaken whenever the closing date had changed.
        const bool closing = codelist::TakePickedDate(m_closingPicker->GetDate(), &m_closing);
        const bool comparison = codelist::TakePickedDate(m_comparisonPicker->GetDate(), &m_comparison);
        // Puts the dates in force back into the fields, so a refused pick, such as a Saturday,
        // does not stay on show.
        m_closingPicker->SetDate(m_closing);
        m_comparisonPicker->SetDate(m_comparison);
        if (closing || comparison)
            RefreshList();
    }, kRefreshId);
    m_list->Bind(wxEVT_LIST_COL_CLICK, [this](wxListEvent& event) { m_list->SortByColumn(event.GetColumn()); });
    m_list->Bind(wxEVT_LIST_ITEM_ACTIVATED, [this](wxListEvent&) { DisplayChart(); });
    m_list->Bind(wxEVT_LIST_ITEM_RIGHT_CLICK, [this](wxListEvent&) { ShowRowMenu(); });
    // Enter does nothing; Escape leaves without keeping the place, the close box keeps it.
    SetAffirmativeId(wxID_NONE);
    // Switches off the dialog's built-in Escape handling, which would otherwise act as a cancel
    // button or a close; the hook below decides instead.
    SetEscapeId(wxID_NONE);
    // The hook sees a key before the focused control does, so Escape works from the list and the
    // date fields alike. Other keys must be skipped on, or they would never reach those controls.
    Bind(wxEVT_CHAR_HOOK, [this](wxKeyEvent& event) {
        if (event.GetKeyCode() == WXK_ESCAPE)
            Cancel();
        else
            event.Skip();
    });
    Bind(wxEVT_CLOSE_WINDOW, &CCodeListDlg::OnClose, this);
}

// Over the list's width less a vertical scroll bar's, which GTK lays over the
// rows' right end once they outnumber the lines shown, without narrowing the
// client area.
void CCodeListDlg::SizeColumns()
{
    const int width
        = m_list->GetClientSize().GetWidth() - wxSystemSettings::GetMetric(wxSYS_VSCROLL_X, m_list);
    // For example, a width of 900 with short codes gives the code column 50 and the name 200, and
    // the other seven share 650. A longer code widens the first column at the name's expense.
    const std::array<int, codelist::kColumns> widths = codelist::ColumnWidths(width, m_list->GetCodeWidth());
    for (int c = 0; c < codelist::kColumns; ++c)
        m_list->SetColumnWidth(c, widths[static_cast<size_t>(c)]);
}

void CCodeListDlg::Place()
{
    int left = 0, top = 0;
    // A return of 0 means the value was read. The stored left edge alone decides whether a place
    // is known; a missing top leaves 0.
    if (GetRegValueInt(HKEY_CURRENT_USER, kKelvaneSettingsKey, kLeftSetting, &left) == 0) {
        GetRegValueInt(HKEY_CURRENT_USER, kKelvaneSettingsKey, kTopSetting, &top);
        Move(left, top);
        return;
    }
    const wxRect area = m_parent ? m_parent->GetScreenRect() : wxRect();
    // Centres over the parent: a parent at 100 and 1000 wide with a dialog of 800 gives 100 + 200
    // / 2 = 200. A dialog wider than its parent can give a negative x, which becomes 40.
    const int x = area.GetLeft() + (area.GetWidth() - GetSize().GetWidth()) / 2;
    Move(x < 0 ? 40 : x, area.GetTop() + (area.GetHeight() - GetSize().GetHeight()) / 2);
}

void CCodeListDlg::RefreshList()
{
    SetTitle(m_closing.Valid() ? "Detailed List - " + FormatUserDate(m_closing) : std::string("Detailed List"));
    const CPriceDataList* data = GetPriceDataList();
    if (!data) {
        m_list->DeleteAllRows();
        return;
    }
    // The preference and the averages are read anew for each fill, so changed settings show at the
    // next refresh.
    m_list->SetRows(codelist::Rows(*data, m_closing, m_comparison,
        thePreferences.ReadListSharesOnlyWithDataOnLatestAvailableDataDate() != 0,
        CodeListAverages::FromSettings()));
    // The new rows may have changed the width the code column needs.
    SizeColumns();
}

void CCodeListDlg::OnClosingPicked()
{
    // A refused or unchanged pick costs no refill; the field just goes back to the date in force.
    if (codelist::TakePickedDate(m_closingPicker->GetDate(), &m_closing))
        RefreshList();
    else
        m_closingPicker->SetDate(m_closing);
}

void CCodeListDlg::OnComparisonPicked()
{
    if (codelist::TakePickedDate(m_comparisonPicker->GetDate(), &m_comparison))
        RefreshList();
    else
        m_comparisonPicker->SetDate(m_comparison);
}

const CCodeListRow* CCodeListDlg::Selected() const
{
    return m_list->GetRow(m_list->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED));
}

void CCodeListDlg::DisplayChart()
{
    const CCodeListRow* row = Selected();
    if (ProgramServices* services = GetProgramServices(); row && services)
        services->OpenDocumentFile(row->code.c_str());
}

void CCodeListDlg::ShowClosingPriceData()
{
    const CCodeListRow* row = Selected();
    // The curve belongs to this method and is released through DeletePDCurve once the window call
    // returns; with no selection it is null and nothing opens.
    CurvePtr curve(row ? GetDatabaseCurve(row->code.c_str()) : nullptr, CPDCurve::DeletePDCurve);
    if (curve)
        ShowCurveDataList(CodeListParent(), curve.get(), true);
}

void CCodeListDlg::ShowFurtherDetails()
{
    const CCodeListRow* row = Selected();
    CurvePtr curve(row ? GetDatabaseCurve(row->code.c_str()) : nullptr, CPDCurve::DeletePDCurve);
    // The range passed is the whole curve, from its first to its last date.
    if (curve)
        ShowDisplayedRangeInformation(CodeListParent(), nullptr, curve.get(), curve->StartDate(), curve->EndDate());
}

void CCodeListDlg::ShowFurtherInformation()
{
    if (const CCodeListRow* row = Selected())
        GetDatabaseHost().ShowCompanyInformation(row->code.c_str(), row->name.c_str(), m_list);
}

void CCodeListDlg::FillRowMenu(wxMenu& menu)
{
    menu.Append(kDisplayChartId, "&Display Chart");
    menu.Append(kClosingPriceDataId, "Show Closing Price Data");
    menu.Append(kFurtherDetailsId, "Show &Further Details");
    menu.Append(kFurtherInformationId, "Further Information...");
}

void CCodeListDlg::RunRowCommand(int id)
{
    switch (id) {
    case kDisplayChartId:
        DisplayChart();
        break;
    case kClosingPriceDataId:
        ShowClosingPriceData();
        break;
    case kFurtherDetailsId:
        ShowFurtherDetails();
        break;
    case kFurtherInformationId:
        ShowFurtherInformation();
        break;
    // Also reached when the menu is dismissed without a choice, as the popup then returns
    // wxID_NONE.
    default:
        break;
    }
}

void CCodeListDlg::ShowRowMenu()
{
    if (!Selected())
        return;
    wxMenu menu;
    FillRowMenu(menu);
    RunRowCommand(GetPopupMenuSelectionFromUser(menu));
}

void CCodeListDlg::Cancel()
{
    Destroy();
}

// The corner is read while the window still exists. Only this way out stores it, so after Escape
// the next window opens at the place stored before.
void CCodeListDlg::OnClose(wxCloseEvent&)
{
    const wxPoint corner = GetPosition();
    SetRegValueInt(HKEY_CURRENT_USER, kKelvaneSettingsKey, kLeftSetting, corner.x);
    SetRegValueInt(HKEY_CURRENT_USER, kKelvaneSettingsKey, kTopSetting, corner.y);
    Destroy();
}

bool CCodeListDlg::Destroy()
{
    // The callback is moved out and the member cleared before the call, so it runs once even if it
    // leads back into Destroy. The explicit null is needed because a moved-from std::function has
    // no guaranteed state.
    if (auto closed = std::move(m_closed)) {
        m_closed = nullptr;
        closed();
    }
    return wxDialog::Destroy();
}
