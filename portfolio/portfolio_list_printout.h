#pragma once
// A printed portfolio list: its table in a font fitted to the page's width,
// as many rows a page as fit, the summary lines under the last page's rows
// and a footer on every page. The pages come from LayoutListPrint.

#include <string>
#include <vector>

#include <wx/print.h>

#include "portfolio/portfolio_list_export.h"
#include "portfolio/portfolio_print_layout.h"

class CPortfolioListPrintout : public wxPrintout {
public:
    // Only the first `columns` columns of the table are printed. The print
    // data gives the page's printable area, which holds the list; the printer
    // must print with this data or a copy of it, which shares the state of the run.
    CPortfolioListPrintout(PortfolioList list, ListTable table, size_t columns, std::vector<std::string> summary,
        std::string portfolioName, std::string today, int leftMargin, const wxPrintData& printData);

    void OnPreparePrinting() override;
    bool HasPage(int page) override { return page >= 1 && page <= static_cast<int>(m_layout.pages.size()); }
    void GetPageInfo(int* minPage, int* maxPage, int* pageFrom, int* pageTo) override;
    bool OnPrintPage(int page) override;
    const ListPrintLayout& Layout() const { return m_layout; }

private:
    // Column widths over the rows first to first + count - 1 (and the titles).
    std::vector<int> ColumnWidths(wxDC& dc, int first, int count) const;
    // The table's width in the DC's font, with its first two rows.
    int TableWidth(wxDC& dc) const;
    // The printable area in the printer's dots, with the DC's origin moved to its corner.
    wxSize StartPage(wxDC& dc);

    PortfolioList m_list;
    ListTable m_table;
    size_t m_columns;
    std::vector<std::string> m_summary;
    std::string m_portfolioName;
    std::string m_today;
    int m_leftMargin;
    wxPrintData m_printData;
    ListPrintLayout m_layout;
    int m_footerHeight = 0;
    double m_fontScale = 1.0; // the DC's font points to the printer's
};
