#pragma once
// The virtual report list of the portfolio and watch-list windows: it keeps
// its rows (CReportRows), shades every other row as rows are added, gives each
// row its colours from the row colour map as it is drawn, and sizes columns
// by their titles. Texts are code page 1252 and converted only when shown.

#include <string>
#include <vector>

#include "shell/report_rows.h"
#include "shell/row_colour_list_ctrl.h"

class CReportListCtrl : public CRowColourListCtrl {
public:
    static constexpr ColourValue kAlternateRowColour = MakeColourValue(0xE1, 0xE1, 0xE1);
    // The most characters of a column title that exports and prints use.
    static constexpr size_t kMaxTitleLength = 58;

    CReportListCtrl(wxWindow* parent, int id);

    // Left-aligned columns, each as wide as its title (trailing blanks widen it) x 10 / 8.
    void AddColumns(const std::vector<std::string>& titles);
    // Appends a row, shading it when its index is even; its index.
    long AddRow(long itemData, std::vector<std::string> texts);
    void SetRowTexts(long row, long itemData, std::vector<std::string> texts);
    void DeleteAllRows();
    long GetRowCount() const { return m_rows.Count(); }
    const CReportRows& Rows() const { return m_rows; }
    long GetRowData(long row) const { return m_rows.Has(row) ? m_rows.At(row).itemData : 0; }
    const std::string& GetRowText(long row, long column) const { return m_rows.Text(row, column); }

    // The first selected row, -1 when none.
    long GetSelectedRow() const;
    void SelectRow(long row);
    void DeselectRow(long row);
    // The column's title without its trailing blanks, at most kMaxTitleLength characters.
    std::string GetColumnTitle(int column) const;
    // The column's width in characters of the list's font.
    void SetColumnWidthInChars(int column, int characters);
    // Every column's title and every row's texts, as exports take them.
    std::vector<std::string> ColumnTitles() const;

protected:
    wxString OnGetItemText(long row, long column) const override;
    // Sorts by the column clicked (ascending, then descending on a second click);
    // the selection is dropped, since it named a row index.
    void SortByColumn(int column, const CReportRows::Compare& compare, const CReportRows::Sortable& sortable);

private:
    void Reshow();

    CReportRows m_rows;
};
